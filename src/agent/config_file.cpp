/*
 * Decodes YAML configuration text into a Config. DecodeConfig loads the text with yaml-cpp and
 * turns a syntax exception into one located message. It uses DocumentProbe to tell empty text from
 * a null document, and otherwise hands a mapping to Decoder. Decoder stores the mode, key and port
 * fields and collects every type error, which Outcome joins into one message.
 */
#include "agent/config_file.h"

#include <yaml-cpp/eventhandler.h>
#include <yaml-cpp/yaml.h>

#include <sstream>
#include <string>
#include <vector>

#include "agent/yaml_int.h"

namespace orvane::agent {
namespace {

// Tags as yaml-cpp reports them: plain scalars carry the non-specific "?" until resolved.
constexpr std::string_view kPlainTag = "?";
constexpr std::string_view kIntTag = "tag:yaml.org,2002:int";
constexpr std::string_view kFloatTag = "tag:yaml.org,2002:float";
constexpr std::string_view kNullTag = "tag:yaml.org,2002:null";

std::string Located(const YAML::Mark& mark, std::string_view text) {
  std::string located = "yaml: ";
  if (!mark.is_null()) {
    located += "line " + std::to_string(mark.line + 1) + ", column " +
               std::to_string(mark.column + 1) + ": ";
  }
  return located.append(text);
}

// It is called only for nodes that are neither null nor scalar, so any node that is not a map is
// reported as a sequence.
std::string CollectionKind(const YAML::Node& node) {
  return node.IsMap() ? "a mapping" : "a sequence";
}

// Tells whether the text holds a document at all: an empty or comments-only file has none,
// while a lone "---" or "~" is a document whose content is null.
class DocumentProbe : public YAML::EventHandler {
 public:
  // HandleNextDocument returns false when the stream holds no document; every event is ignored,
  // because only that return value matters.
  static bool HasDocument(const std::string& text) {
    std::istringstream in(text);
    YAML::Parser parser(in);
    DocumentProbe probe;
    return parser.HandleNextDocument(probe);
  }

  void OnDocumentStart(const YAML::Mark&) override {}
  void OnDocumentEnd() override {}
  void OnNull(const YAML::Mark&, YAML::anchor_t) override {}
  void OnAlias(const YAML::Mark&, YAML::anchor_t) override {}
  void OnScalar(const YAML::Mark&, const std::string&, YAML::anchor_t,
                const std::string&) override {}
  void OnSequenceStart(const YAML::Mark&, const std::string&, YAML::anchor_t,
                       YAML::EmitterStyle::value) override {}
  void OnSequenceEnd() override {}
  void OnMapStart(const YAML::Mark&, const std::string&, YAML::anchor_t,
                  YAML::EmitterStyle::value) override {}
  void OnMapEnd() override {}
};

class Decoder {
 public:
  explicit Decoder(Config& config) : config_(config) {}

  // The three names are tested with no else, so a later duplicate overwrites an earlier one;
  // non-scalar keys and unknown names are skipped.
  void Mapping(const YAML::Node& root) {
    for (const auto& pair : root) {
      if (!pair.first.IsScalar()) continue;
      const std::string& name = pair.first.Scalar();
      if (name == "mode") Integer(pair.second, name, config_.Mode);
      if (name == "key") Text(pair.second, name, config_.Key);
      if (name == "port") Integer(pair.second, name, config_.Port);
    }
  }

  void TypeError(const YAML::Node& node, std::string_view what) {
    errors_.push_back(Located(node.Mark(), what));
  }

  // With no errors the result is success; otherwise the messages are joined one per line, in the
  // order found.
  Result<void> Outcome() const {
    if (errors_.empty()) return {};
    std::string message;
    for (const std::string& error : errors_) {
      if (!message.empty()) message += '\n';
      message += error;
    }
    return Error{message};
  }

 private:
  // A null node or a null-tagged scalar stores 0. Plain, int- or float-tagged scalars go through
  // ResolveYamlInt32, and its error text becomes the reason. Every other case records an error and
  // leaves the field unchanged.
  void Integer(const YAML::Node& value, std::string_view name, std::int32_t& field) {
    if (value.IsNull()) {
      field = 0;
      return;
    }
    std::string found;
    if (!value.IsScalar()) {
      found = CollectionKind(value);
    } else if (value.Tag() == kNullTag) {
      field = 0;
      return;
    } else if (value.Tag() == kPlainTag || value.Tag() == kIntTag || value.Tag() == kFloatTag) {
      Result<std::int32_t> number = ResolveYamlInt32(value.Scalar());
      if (number) {
        field = *number;
        return;
      }
      found = number.error().message;
    } else {
      found = "a quoted or tagged text";
    }
    // For example, port: [1] gives "port: cannot store a sequence in a signed 32-bit integer".
    TypeError(value, std::string(name) + ": cannot store " + found + " in a signed 32-bit integer");
  }

  // Any scalar is taken as written; its text is the secret itself, so the message names only
  // the kind of value found.
  void Text(const YAML::Node& value, std::string_view name, std::string& field) {
    // Null clears the text, while a collection records an error and keeps the old value.
    if (value.IsNull()) {
      field.clear();
    } else if (value.IsScalar()) {
      field = value.Scalar();
    } else {
      TypeError(value,
                std::string(name) + ": cannot store " + CollectionKind(value) + " in a text");
    }
  }

  Config& config_;
  std::vector<std::string> errors_;
};

}  // namespace

Result<void> DecodeConfig(std::string_view text, Config& config) {
  // The text is copied once because both YAML::Load and DocumentProbe take a std::string.
  const std::string document(text);
  YAML::Node root;
  try {
    root = YAML::Load(document);
  } catch (const YAML::Exception& e) {
    // Some reasons append a piece of the offending text after ": "; it may be the key's.
    return Error{Located(e.mark, e.msg.substr(0, e.msg.find(": ")))};
  }

  if (root.IsNull()) {
    // Only a document whose content is null resets the fields, to 0, empty and 0, so the port
    // becomes 0 and not 8080; text with no document leaves config as it was.
    if (DocumentProbe::HasDocument(document)) config = Config{0, "", 0};
    return {};
  }
  Decoder decoder(config);
  if (root.IsMap()) {
    decoder.Mapping(root);
  } else {
    // A root that is a scalar or a sequence gives this single error and stores nothing.
    decoder.TypeError(root, "the configuration must be a mapping, not " +
                                std::string(root.IsScalar() ? "a scalar" : "a sequence"));
  }
  return decoder.Outcome();
}

}  // namespace orvane::agent
