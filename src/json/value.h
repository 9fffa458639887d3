#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace orvane::json {

class Value;

// An object whose members are written in ascending byte order of their keys.
using Map = std::map<std::string, Value>;
using Array = std::vector<Value>;

// An object whose members are written in the order they were added (a record's declared
// field order).
struct Record {
  std::vector<std::pair<std::string, Value>> members;

  Record& Add(std::string key, Value value);
};

class Value {
 public:
  using Variant = std::variant<std::nullptr_t, bool, std::int64_t, std::uint64_t, double,
                               std::string, Array, Map, Record>;

  Value() : v_(nullptr) {}
  Value(std::nullptr_t) : v_(nullptr) {}
  Value(bool b) : v_(b) {}
  Value(int i) : v_(static_cast<std::int64_t>(i)) {}
  Value(std::int64_t i) : v_(i) {}
  Value(std::uint64_t u) : v_(u) {}
  Value(double d) : v_(d) {}
  Value(const char* s) : v_(std::string(s)) {}
  Value(std::string s) : v_(std::move(s)) {}
  Value(Array a) : v_(std::move(a)) {}
  Value(Map m) : v_(std::move(m)) {}
  Value(Record r) : v_(std::move(r)) {}

  const Variant& variant() const { return v_; }
  Variant& variant() { return v_; }

  template <typename T>
  T& get() {
    return std::get<T>(v_);
  }
  template <typename T>
  const T& get() const {
    return std::get<T>(v_);
  }

 private:
  Variant v_;
};

inline Record& Record::Add(std::string key, Value value) {
  members.emplace_back(std::move(key), std::move(value));
  return *this;
}

}  // namespace orvane::json
