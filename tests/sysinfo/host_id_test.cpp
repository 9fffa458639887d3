/*
 * Tests how the host id is chosen from product_uuid, machine-id and boot_id contents, and
 * ReadHostId, which reads those files under HOST_SYS, HOST_ETC and HOST_PROC.
 */
#include "sysinfo/host_id.h"

#include <gtest/gtest.h>

#include "support/test_support.h"

namespace orvane::sysinfo {
namespace {

using orvane::testing::ScopedEnv;
using orvane::testing::TempDir;

struct Case {
  const char* label;
  std::optional<std::string> product_uuid;
  std::optional<std::string> machine_id;
  std::optional<std::string> boot_id;
  const char* expected;
};

TEST(HostIdFromTest, FirstUsableSourceWins) {
  const std::string machine_id = "0123456789ABCDEF0123456789abcdef\n";
  const Case cases[] = {
      {"product uuid in lower case", "4C4C4544-0042-4B10\nrest\n", machine_id, "b\n",
       "4c4c4544-0042-4b10"},
      {"empty product uuid", "\n", machine_id, std::nullopt,
       "01234567-89AB-CDEF-0123-456789abcdef"},
      {"unreadable product uuid", std::nullopt, machine_id, std::nullopt,
       "01234567-89AB-CDEF-0123-456789abcdef"},
      {"33-byte machine id", std::nullopt, "0123456789abcdef0123456789abcdef0\n", "5D3E0F7A-1B2C\n",
       "5d3e0f7a-1b2c"},
      {"machine id without line feed", std::nullopt, "0123456789abcdef0123456789abcdef", "B\n",
       "b"},
      {"nothing usable", std::nullopt, "short\n", "\n", ""},
      {"nothing readable", std::nullopt, std::nullopt, std::nullopt, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HostIdFrom(c.product_uuid, c.machine_id, c.boot_id), c.expected) << c.label;
  }
}

TEST(ReadHostIdTest, ReadsTheRelocatedDirectories) {
  TempDir root;
  // This machine id is 33 bytes, so the boot id is used until a product UUID exists.
  root.Write("etc/machine-id", "0123456789abcdef0123456789abcdef0\n");
  root.Write("proc/sys/kernel/random/boot_id", "ABC-DEF\n");
  ScopedEnv sys("HOST_SYS", root.path() + "/sys");
  ScopedEnv etc("HOST_ETC", root.path() + "/etc");
  ScopedEnv proc("HOST_PROC", root.path() + "/proc");
  EXPECT_EQ(ReadHostId(), "abc-def");
  // Each call reads the files again, so the new product UUID takes over at once.
  root.Write("sys/class/dmi/id/product_uuid", "UUID-1\n");
  EXPECT_EQ(ReadHostId(), "uuid-1");
}

}  // namespace
}  // namespace orvane::sysinfo
