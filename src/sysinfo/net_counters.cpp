/*
 * Parses the kernel's per-interface traffic table into NicCounters. InterfaceCounters reads the
 * file, and the reading fails on a read error or on any number that does not parse.
 */
#include "sysinfo/net_counters.h"

#include "sysinfo/host_paths.h"
#include "sysinfo/numbers.h"
#include "sysinfo/text_file.h"

namespace orvane::sysinfo {

Result<std::vector<NicCounters>> ParseNetDev(std::string_view text) {
  std::vector<NicCounters> nics;
  std::vector<std::string_view> lines = CompleteLines(text);
  // The first two lines are column headings.
  for (size_t i = 2; i < lines.size(); ++i) {
    std::string_view line = lines[i];
    // The last colon splits the name from the counters, so the name keeps any earlier colons; a
    // line without a name is skipped.
    size_t colon = line.rfind(':');
    if (colon == std::string_view::npos) continue;
    std::string_view name = TrimBlanks(line.substr(0, colon));
    if (name.empty()) continue;
    std::vector<std::string_view> fields = SplitFields(line.substr(colon + 1));
    // A line cut short by the kernel or a fixture carries no usable counters.
    if (fields.size() < 13) continue;
    NicCounters nic;
    nic.name = std::string(name);
    std::uint64_t* columns[] = {&nic.bytesRecv, &nic.packetsRecv, &nic.errin,       &nic.dropin,
                                &nic.fifoin,    &nic.bytesSent,   &nic.packetsSent, &nic.errout,
                                &nic.dropout,   &nic.fifoout};
    // Receive counters sit in fields 0-4 and send counters in fields 8-12; fields 5-7 are not
    // stored. Each index matches the pointer at the same place in columns.
    const size_t positions[] = {0, 1, 2, 3, 4, 8, 9, 10, 11, 12};
    for (size_t k = 0; k < std::size(columns); ++k) {
      auto value = ParseUint64(fields[positions[k]]);
      if (!value) return value.error();
      *columns[k] = *value;
    }
    nics.push_back(std::move(nic));
  }
  return nics;
}

Result<std::vector<NicCounters>> InterfaceCounters() {
  auto text = ReadTextFile(HostProc("net/dev"));
  if (!text) return text.error();
  return ParseNetDev(*text);
}

}  // namespace orvane::sysinfo
