/*
 * Picks a host identifier from up to three sources in order of preference, using only the first
 * complete line of each text. ReadHostId reads the three files through the relocatable path
 * helpers, passing unreadable ones as nullopt, and HostIdFrom applies the order.
 */
#include "sysinfo/host_id.h"

#include "sysinfo/file_probe.h"
#include "sysinfo/host_paths.h"
#include "sysinfo/split_text.h"
#include "sysinfo/text_file.h"

namespace orvane::sysinfo {
namespace {

std::string_view FirstLine(const std::optional<std::string>& text) {
  if (!text) return {};
  auto lines = CompleteLines(*text);
  return lines.empty() ? std::string_view() : lines.front();
}

}  // namespace

std::string HostIdFrom(const std::optional<std::string>& product_uuid,
                       const std::optional<std::string>& machine_id,
                       const std::optional<std::string>& boot_id) {
  // Any non-empty UUID line wins, whatever its form.
  if (auto uuid = FirstLine(product_uuid); !uuid.empty()) return LowerAscii(uuid);
  // Only a 32-character machine id is used, and it keeps its case. Its 32 characters are regrouped
  // 8-4-4-4-12 with four hyphens. An id of any other length falls through to the boot id.
  if (auto id = FirstLine(machine_id); id.size() == 32) {
    std::string grouped;
    grouped.append(id.substr(0, 8)).append("-").append(id.substr(8, 4)).append("-");
    grouped.append(id.substr(12, 4)).append("-").append(id.substr(16, 4)).append("-");
    grouped.append(id.substr(20, 12));
    return grouped;
  }
  if (auto id = FirstLine(boot_id); !id.empty()) return LowerAscii(id);
  return {};
}

std::string ReadHostId() {
  return HostIdFrom(TextIfReadable(HostSys("class/dmi/id/product_uuid")),
                    TextIfReadable(HostEtc("machine-id")),
                    TextIfReadable(HostProc("sys/kernel/random/boot_id")));
}

}  // namespace orvane::sysinfo
