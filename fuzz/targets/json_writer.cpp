#include <cstdint>
#include <cstring>
#include <string>

#include "json/value.h"
#include "json/writer.h"

// The first 8 bytes are a double, the rest a string; both go into one document.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  double number = 0;
  if (size >= sizeof number) {
    std::memcpy(&number, data, sizeof number);
    data += sizeof number;
    size -= sizeof number;
  }
  std::string text(reinterpret_cast<const char*>(data), size);
  orvane::json::Map doc;
  doc.emplace(text, orvane::json::Array{number, text});
  auto written = orvane::json::Write(doc);
  if (written) {
    for (unsigned char c : *written) {
      if (c < 0x20) __builtin_trap();
    }
  }
  return 0;
}
