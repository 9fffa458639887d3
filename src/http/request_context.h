#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "http/url_decoding.h"
#include "json/value.h"

namespace orvane::http {

class RequestContext;

// A handler takes the request's context and returns nothing; a chain runs them in order.
using Handler = std::function<void(RequestContext&)>;
using HandlerChain = std::vector<Handler>;

using HeaderFields = std::vector<std::pair<std::string, std::string>>;

struct Request {
  std::string method;
  std::string target;     // as sent: path and query
  std::string path;       // percent-decoded
  std::string raw_query;  // after '?', undecoded
  std::string version;    // "HTTP/1.1"
  HeaderFields headers;   // in order received, values without surrounding blanks
};

// The response as handlers build it. The status stays changeable until the first body byte
// is written or the chain ends.
struct Response {
  int status = 200;
  HeaderFields headers;
  std::string body;
  bool sent = false;  // status line and headers are committed
};

class RequestContext {
 public:
  // Position past the end of any chain; a chain holds at most 62 handlers.
  static constexpr std::int8_t kStopped = 63;

  RequestContext(Request request, const HandlerChain* chain)
      : request_(std::move(request)), chain_(chain) {}

  const Request& request() const { return request_; }

  // First value of a request header, name compared without regard to case; "" when absent.
  std::string Header(std::string_view name) const;
  // First value of a query parameter after decoding; "" when absent.
  std::string Query(std::string_view name);

  // Runs the handlers behind the current one; returns when they are done.
  void Next();
  // No handler behind the current one runs, also when an outer handler resumes its loop.
  void Stop() { position_ = kStopped; }
  bool stopped() const { return position_ >= kStopped; }

  void SetStatus(int status);
  int status() const { return response_.status; }
  void SetHeader(std::string_view name, std::string value);
  const std::string* ResponseHeader(std::string_view name) const;
  // Commits the status and headers; later status changes have no effect.
  void SendHeaders() { response_.sent = true; }
  void WriteBody(std::string_view bytes);
  bool sent() const { return response_.sent; }

  // Renders `value` as the JSON body with `status`. An encoding failure is a Fault for the
  // recovery layer; nothing of the body has gone out then.
  void JSON(int status, const json::Value& value);

  Response& response() { return response_; }
  std::vector<std::string>& errors() { return errors_; }

 private:
  Request request_;
  const HandlerChain* chain_;
  std::int8_t position_ = -1;
  std::optional<QueryParams> query_cache_;
  Response response_;
  std::vector<std::string> errors_;
};

}  // namespace orvane::http
