#pragma once

#include <optional>
#include <string>

namespace orvane::sysinfo {

// The first usable identifier: the DMI product UUID (lower case), the machine id in
// 8-4-4-4-12 form, or the boot id (lower case); empty when none is usable. Each argument is
// the text of its file, nullopt when it cannot be read.
std::string HostIdFrom(const std::optional<std::string>& product_uuid,
                       const std::optional<std::string>& machine_id,
                       const std::optional<std::string>& boot_id);

// From HOST_SYS/class/dmi/id/product_uuid, HOST_ETC/machine-id and
// HOST_PROC/sys/kernel/random/boot_id.
std::string ReadHostId();

}  // namespace orvane::sysinfo
