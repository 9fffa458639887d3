// The status document as docs/api.md describes it, compared with a live answer of the agent, so
// that the documentation cannot drift from what clients receive.
//
// Convention of docs/api.md, in its section "## The status document": a heading "### `PATH`"
// (or several paths separated by commas) names an object of the answer, where `[]` stands for
// each element of an array and `<name>` for each key of an object keyed by names. The table
// below it lists the object's keys in backticks in its first column, in the order the agent
// writes them, and their JSON kind in its second column.

#include <gtest/gtest.h>

#include <boost/json/src.hpp>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "support/test_support.h"

namespace orvane::testing {
namespace {

namespace json = boost::json;

struct Entry {
  std::string key;
  std::string kind;
};
using Documented = std::map<std::string, std::vector<Entry>>;

const char kSection[] = "## The status document";
const char kEachName[] = ".<name>";

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string Trimmed(const std::string& text) {
  size_t begin = text.find_first_not_of(' ');
  size_t end = text.find_last_not_of(' ');
  return begin == std::string::npos ? std::string() : text.substr(begin, end - begin + 1);
}

Documented ParseDocumentedObjects(const std::string& markdown) {
  static const std::regex kHeading("^### (.*)$");
  static const std::regex kPath("`([^`]+)`");
  static const std::regex kRow("^\\| `([^`]+)` \\|([^|]*)\\|");
  Documented documented;
  std::vector<std::string> paths;
  bool inside = false;
  std::istringstream lines(markdown);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.rfind("## ", 0) == 0) {
      inside = line == kSection;
      paths.clear();
      continue;
    }
    if (!inside) continue;
    std::smatch match;
    if (std::regex_match(line, match, kHeading)) {
      paths.clear();
      std::string heading = match[1];
      for (std::sregex_iterator it(heading.begin(), heading.end(), kPath), end; it != end; ++it) {
        paths.push_back((*it)[1]);
      }
    } else if (std::regex_search(line, match, kRow)) {
      for (const std::string& path : paths) {
        documented[path].push_back({match[1], Trimmed(match[2])});
      }
    }
  }
  return documented;
}

bool HasKind(const json::value& value, const std::string& kind) {
  if (kind == "integer") return value.is_uint64() || value.is_int64();
  if (kind == "number") return value.is_number();
  if (kind == "string") return value.is_string();
  if (kind == "boolean") return value.is_bool();
  if (kind == "object") return value.is_object();
  if (kind == "array") return value.is_array();
  return false;
}

// Walks the answer, checking every object against its table and noting what it has seen.
class Comparison {
 public:
  explicit Comparison(const Documented& documented) : documented_(documented) {}

  void Walk(const json::value& value, const std::string& path) {
    if (value.is_array()) {
      if (value.as_array().empty()) empty_arrays_.insert(path);
      for (const json::value& element : value.as_array()) Walk(element, path + "[]");
      return;
    }
    if (!value.is_object()) return;
    const json::object& object = value.as_object();
    if (documented_.count(path + kEachName) != 0) {
      for (const auto& member : object) Walk(member.value(), path + kEachName);
      return;
    }
    auto table = documented_.find(path);
    if (table == documented_.end()) {
      ADD_FAILURE() << "the object " << path << " is not documented";
      return;
    }
    seen_.insert(path);
    std::vector<std::string> written, listed;
    for (const auto& member : object) written.emplace_back(member.key());
    for (const Entry& entry : table->second) listed.push_back(entry.key);
    EXPECT_EQ(written, listed) << "keys of " << path << ", as written and as documented";
    for (const Entry& entry : table->second) {
      const json::value* member = object.if_contains(entry.key);
      if (member == nullptr) continue;
      EXPECT_TRUE(HasKind(*member, entry.kind))
          << path << "." << entry.key << " is documented as " << entry.kind << " but is "
          << json::serialize(*member);
      Walk(*member, path + "." + entry.key);
    }
  }

  // Documented objects that the answer never reached. Elements of an empty array are excused.
  std::vector<std::string> Unvisited() const {
    std::vector<std::string> missing;
    for (const auto& [path, entries] : documented_) {
      if (seen_.count(path) != 0) continue;
      if (path.ends_with("[]") && empty_arrays_.count(path.substr(0, path.size() - 2)) != 0) {
        continue;
      }
      missing.push_back(path);
    }
    return missing;
  }

 private:
  const Documented& documented_;
  std::set<std::string> seen_;
  std::set<std::string> empty_arrays_;
};

TEST(Docs, StatusDocumentTablesMatchALiveAnswer) {
  Documented documented = ParseDocumentedObjects(ReadFile(FixturePath("../../docs/api.md")));
  ASSERT_GE(documented.size(), 10u) << "docs/api.md lost its object tables";

  AgentProcess agent;
  ASSERT_TRUE(agent.started());
  auto response = HttpGet(agent.port(), "/stat");
  ASSERT_TRUE(response);
  ASSERT_EQ(response->status, 200) << response->body;
  json::value answer = json::parse(response->body);
  ASSERT_TRUE(answer.at("success").as_bool());

  Comparison comparison(documented);
  comparison.Walk(answer.at("data"), "data");
  EXPECT_EQ(comparison.Unvisited(), std::vector<std::string>{});
}

}  // namespace
}  // namespace orvane::testing
