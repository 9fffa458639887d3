/*
 * Parses the kernel's meminfo text into MeminfoValues, mapping each recognized key to a record
 * member or an auxiliary field. ParseMeminfo splits each complete line at its single colon and
 * asks TargetOf where the value goes and at what scale. MeminfoValue strips the kB unit, and the
 * scaled number is stored. Lines with unknown keys are ignored. After all lines, SReclaimable is
 * added into cached.
 */
#include "sysinfo/meminfo.h"

#include <string>

#include "sysinfo/numbers.h"
#include "sysinfo/text_file.h"

namespace orvane::sysinfo {
namespace {

using Field = std::uint64_t VirtualMemoryRecord::*;

// Pairs a meminfo key with the record member it fills.
struct RecordLine {
  std::string_view key;
  Field field;
};

// Lines given in kB; the two huge page counts are handled apart because they are counts.
constexpr RecordLine kKilobyteLines[] = {
    {"MemTotal", &VirtualMemoryRecord::total},
    {"MemAvailable", &VirtualMemoryRecord::available},
    {"MemFree", &VirtualMemoryRecord::free},
    {"Active", &VirtualMemoryRecord::active},
    {"Inactive", &VirtualMemoryRecord::inactive},
    {"Buffers", &VirtualMemoryRecord::buffers},
    {"Cached", &VirtualMemoryRecord::cached},
    {"Writeback", &VirtualMemoryRecord::writeback},
    {"Dirty", &VirtualMemoryRecord::dirty},
    {"WritebackTmp", &VirtualMemoryRecord::writebacktmp},
    {"Shmem", &VirtualMemoryRecord::shared},
    {"Slab", &VirtualMemoryRecord::slab},
    {"SReclaimable", &VirtualMemoryRecord::sreclaimable},
    {"SUnreclaim", &VirtualMemoryRecord::sunreclaim},
    {"PageTables", &VirtualMemoryRecord::pagetables},
    {"SwapCached", &VirtualMemoryRecord::swapcached},
    {"CommitLimit", &VirtualMemoryRecord::commitlimit},
    {"Committed_AS", &VirtualMemoryRecord::committedas},
    {"HighTotal", &VirtualMemoryRecord::hightotal},
    {"HighFree", &VirtualMemoryRecord::highfree},
    {"LowTotal", &VirtualMemoryRecord::lowtotal},
    {"LowFree", &VirtualMemoryRecord::lowfree},
    {"SwapTotal", &VirtualMemoryRecord::swaptotal},
    {"SwapFree", &VirtualMemoryRecord::swapfree},
    {"Mapped", &VirtualMemoryRecord::mapped},
    {"VmallocTotal", &VirtualMemoryRecord::vmalloctotal},
    {"VmallocUsed", &VirtualMemoryRecord::vmallocused},
    {"VmallocChunk", &VirtualMemoryRecord::vmallocchunk},
    {"Hugepagesize", &VirtualMemoryRecord::hugepagesize},
};

// Stored unscaled, since these are numbers of huge pages.
constexpr RecordLine kPageCountLines[] = {
    {"HugePages_Total", &VirtualMemoryRecord::hugepagestotal},
    {"HugePages_Free", &VirtualMemoryRecord::hugepagesfree},
};

// Parsed so that a malformed value fails the query like any other, though only the two
// file-backed figures are used.
constexpr std::string_view kUnwrittenLines[] = {"Active(anon)", "Inactive(anon)", "Unevictable"};

// Every " kB" is removed after trimming, so "  16384 kB" becomes "16384". A value without the unit
// passes through unchanged.
std::string MeminfoValue(std::string_view raw) {
  std::string value(TrimBlanks(raw));
  constexpr std::string_view kUnit = " kB";
  // The search resumes at the erase point, so back-to-back units are caught too.
  for (size_t at = value.find(kUnit); at != std::string::npos; at = value.find(kUnit, at)) {
    value.erase(at, kUnit.size());
  }
  return value;
}

// Where the value of a recognized line goes and its unit; nullopt for lines not read.
struct Target {
  std::uint64_t* slot;
  std::uint64_t scale;
};

// scratch is a throwaway slot for lines that are parsed only to be validated.
std::optional<Target> TargetOf(MeminfoValues& values, std::string_view key,
                               std::uint64_t& scratch) {
  for (const auto& line : kKilobyteLines) {
    // kB lines are scaled by 1024, so "MemTotal: 2048 kB" stores 2097152 bytes.
    if (key == line.key) return Target{&(values.record.*line.field), 1024};
  }
  for (const auto& line : kPageCountLines) {
    if (key == line.key) return Target{&(values.record.*line.field), 1};
  }
  // Emplacing marks the optional as present even when the value is zero.
  if (key == "Active(file)") return Target{&values.active_file.emplace(), 1024};
  if (key == "Inactive(file)") return Target{&values.inactive_file.emplace(), 1024};
  for (std::string_view unwritten : kUnwrittenLines) {
    if (key == unwritten) return Target{&scratch, 1};
  }
  return std::nullopt;
}

}  // namespace

Result<MeminfoValues> ParseMeminfo(std::string_view text) {
  MeminfoValues values;
  std::uint64_t scratch = 0;
  for (std::string_view line : CompleteLines(text)) {
    size_t colon = line.find(':');
    // Lines with no colon or more than one are skipped, not treated as errors.
    if (colon == std::string_view::npos || line.find(':', colon + 1) != std::string_view::npos) {
      continue;
    }
    std::string_view key = TrimBlanks(line.substr(0, colon));
    auto target = TargetOf(values, key, scratch);
    // Unknown keys are skipped before their value is parsed, so a malformed value there never
    // fails the call. A repeated known key overwrites the earlier value.
    if (!target) continue;
    auto number = ParseUint64(MeminfoValue(line.substr(colon + 1)));
    // A recognized key with a non-numeric value, such as "MemFree: x", ends the parse with that
    // error.
    if (!number) return number.error();
    *target->slot = *number * target->scale;
    // These flags let the caller tell a missing line from a real zero.
    if (key == "MemAvailable") values.has_available = true;
    if (key == "SReclaimable") values.has_sreclaimable = true;
  }
  // Done once after the loop, so the order of the Cached and SReclaimable lines does not matter.
  // When SReclaimable is absent, this adds zero.
  values.record.cached += values.record.sreclaimable;
  return values;
}

}  // namespace orvane::sysinfo
