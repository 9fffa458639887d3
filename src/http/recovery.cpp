/*
 * Turns failures into reports on standard error. Recovery wraps the rest of the chain: a Fault
 * keeps the stack it carries, any other exception gets a stack captured in the catch, and each
 * failure ends as a 500 with the chain stopped. Broken-connection reports print the request head
 * with the query's key values, the key header and Authorization masked. Both reports open with two
 * blank lines and a red timestamp and close with the colour reset.
 */
#include "http/recovery.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <exception>

#include "util/console.h"
#include "util/fault.h"

namespace orvane::http {
namespace {

constexpr const char* kRed = "\x1b[31m";
constexpr const char* kReset = "\x1b[0m";

std::string LocalTime(const char* format) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char buffer[64];
  std::strftime(buffer, sizeof buffer, format, &local);
  return buffer;
}

std::string Masked(const std::string& value) {
  // An empty value stays empty, so the report shows whether a key was given but never its length.
  return value.empty() ? "" : "******";
}

// The raw query with the values of `key` replaced by their masked form.
std::string MaskQueryKey(const std::string& raw_query) {
  std::string out;
  size_t start = 0;
  // The `<=` also visits the piece after a trailing '&' and an empty query, so "" stays "" and
  // "a&" stays "a&".
  while (start <= raw_query.size()) {
    size_t end = raw_query.find('&', start);
    if (end == std::string::npos) end = raw_query.size();
    std::string piece = raw_query.substr(start, end - start);
    size_t eq = piece.find('=');
    auto name = PercentDecode(piece.substr(0, eq), true);
    // The name is compared after decoding, so "k%65y=..." is masked too. A piece without '=' is
    // kept as it is.
    if (name && *name == "key" && eq != std::string::npos) {
      auto value = PercentDecode(piece.substr(eq + 1), true);
      // When the value cannot be decoded, its raw text decides whether the mask is empty.
      piece = piece.substr(0, eq + 1) + Masked(value.value_or(piece.substr(eq + 1)));
    }
    if (start != 0) out += '&';
    out += piece;
    start = end + 1;
  }
  return out;
}

std::string RequestHead(const Request& request) {
  std::string target = request.target;
  if (size_t question = target.find('?'); question != std::string::npos) {
    // Only the query part is masked; the path is copied unchanged.
    target = target.substr(0, question + 1) + MaskQueryKey(target.substr(question + 1));
  }
  std::string head = request.method + " " + target + " " + request.version + "\r\n";
  for (const auto& [name, value] : request.headers) {
    if (::strcasecmp(name.c_str(), "Authorization") == 0) {
      // An Authorization value becomes a single star, even when it is empty.
      head += name + ": *\r\n";
    } else if (::strcasecmp(name.c_str(), "key") == 0) {
      head += name + ": " + Masked(value) + "\r\n";
    } else {
      head += name + ": " + value + "\r\n";
    }
  }
  return head + "\r\n";
}

std::string ReportStart() {
  return std::string("\n\n") + kRed + LocalTime("%Y/%m/%d %H:%M:%S") + " ";
}

void FailRequest(RequestContext& ctx, const std::string& message, const StackAddresses& stack) {
  WriteStderr(PanicReport(message, stack));
  // When headers are already committed, their status stays; otherwise 500 is set and committed so
  // no later code changes it.
  if (!ctx.sent()) {
    ctx.SetStatus(500);
    ctx.SendHeaders();
  }
  // Stop also ends the loops of any Next calls further out.
  ctx.Stop();
}

}  // namespace

std::string PanicReport(const std::string& message, const StackAddresses& stack) {
  // The report carries two timestamps: the red prefix and the one on the recovery line, in
  // different formats.
  return ReportStart() + "[Recovery] " + LocalTime("%Y/%m/%d - %H:%M:%S") + " panic recovered:\n" +
         message + "\n" + DescribeStack(stack) + kReset + "\n";
}

std::string BrokenConnectionReport(const RequestContext& ctx, const std::string& message) {
  return ReportStart() + message + "\n" + RequestHead(ctx.request()) + kReset + "\n";
}

bool IsBrokenConnection(const std::string& message) {
  std::string lower = message;
  // The text is lower-cased first, so any capitalisation of the two phrases matches.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower.find("broken pipe") != std::string::npos ||
         lower.find("connection reset by peer") != std::string::npos;
}

void ReportBrokenConnection(const RequestContext& ctx, const std::string& message) {
  WriteStderr(BrokenConnectionReport(ctx, message));
}

void Recovery(RequestContext& ctx) {
  try {
    ctx.Next();
  } catch (const Fault& fault) {
    FailRequest(ctx, fault.what(), fault.stack());
  } catch (const std::exception& failure) {
    FailRequest(ctx, failure.what(), CaptureStack());
  } catch (...) {
    // A thrown value that is not a std::exception still gets a report and a 500.
    FailRequest(ctx, "unknown failure", CaptureStack());
  }
}

}  // namespace orvane::http
