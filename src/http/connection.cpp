/*
 * Runs one TCP connection as a coroutine loop over Beast. Each pass reads a request within the
 * header and body limits, converts it into the router's Request, serves it on the I/O thread, or
 * on the worker pool when the route's blocks_when predicate returns true, and writes the built
 * Response back. A failed read other than a clean close gets a plain-text 400, 413 or 431 and ends
 * the connection. A failed write also ends it, and only a failure meaning the peer is gone is
 * recorded and reported. Afterwards the socket is shut down for sending and closed, with both
 * errors ignored.
 */
#include "http/connection.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <memory>
#include <optional>

#include "http/error_text.h"
#include "http/recovery.h"
#include "http/request_target.h"

namespace orvane::http {
namespace asio = boost::asio;
namespace beast = boost::beast;
namespace bhttp = beast::http;
using asio::ip::tcp;

namespace {

using BeastRequest = bhttp::request<bhttp::string_body>;
using BeastResponse = bhttp::response<bhttp::string_body>;

// Only spaces and tabs are stripped, at both ends.
std::string Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return std::string(text);
}

Request ToRequest(const BeastRequest& beast_request, const RequestTarget& target) {
  Request request;
  request.method = std::string(beast_request.method_string());
  request.target = std::string(beast_request.target());
  request.path = target.path;
  request.raw_query = target.raw_query;
  // Any version other than 10 is labelled HTTP/1.1.
  request.version = beast_request.version() == 10 ? "HTTP/1.0" : "HTTP/1.1";
  for (const auto& field : beast_request) {
    request.headers.emplace_back(std::string(field.name_string()), Trimmed(field.value()));
  }
  return request;
}

BeastResponse ToBeastResponse(Response& response, unsigned version, bool keep_alive,
                              bool head_only) {
  BeastResponse out(static_cast<bhttp::status>(response.status), version);
  for (auto& [name, value] : response.headers) out.set(name, value);
  out.keep_alive(keep_alive);
  // Content-Length is the full body size even for HEAD, where the body itself is left out, so HEAD
  // reports what GET would send.
  out.content_length(response.body.size());
  if (!head_only) out.body() = std::move(response.body);
  return out;
}

BeastResponse PlainError(bhttp::status status, unsigned version) {
  BeastResponse out(status, version);
  out.set(bhttp::field::content_type, "text/plain; charset=utf-8");
  out.keep_alive(false);
  // The body is the standard reason phrase, for example "Bad Request" for 400, and the connection
  // is marked to close.
  out.body() = std::string(bhttp::obsolete_reason(status));
  out.prepare_payload();
  return out;
}

// Runs `job` on the worker pool and resumes the awaiting coroutine on its own executor. A plain
// initiating function, not a coroutine, so the job is never copied into a coroutine frame.
template <typename Job>
auto RunOnPool(WorkerPool& pool, Job job) {
  // The completion handler is move-only, so it is parked in a shared_ptr that the copyable pool
  // job carries.
  return asio::async_initiate<const asio::use_awaitable_t<>&, void()>(
      [&pool](auto handler, Job job) {
        // The pool takes copyable jobs; the handler itself moves on to the I/O thread, so
        // nothing of it is touched on the pool thread after the coroutine resumes.
        auto parked = std::make_shared<decltype(handler)>(std::move(handler));
        pool.Submit([job = std::move(job), parked] {
          job();
          auto executor = asio::get_associated_executor(*parked);
          // Posting to the handler's own executor resumes the coroutine on the I/O side, not on
          // the pool thread that ran the job.
          asio::post(executor, [resume = std::move(*parked)]() mutable { std::move(resume)(); });
        });
      },
      asio::use_awaitable, std::move(job));
}

}  // namespace

asio::awaitable<void> ServeConnection(tcp::socket socket, std::string peers, const Router& router,
                                      WorkerPool& pool, const ServerLimits& limits) {
  beast::flat_buffer buffer;
  for (;;) {
    // Each request needs a fresh parser, while the buffer lives across passes because it may
    // already hold bytes of the next pipelined request.
    std::optional<bhttp::request_parser<bhttp::string_body>> parser(std::in_place);
    parser->header_limit(limits.header_bytes);
    parser->body_limit(limits.body_bytes);
    auto [read_error, read_bytes] =
        co_await bhttp::async_read(socket, buffer, *parser, asio::as_tuple(asio::use_awaitable));
    // These errors count as the client closing, and nothing is written back.
    if (read_error == bhttp::error::end_of_stream || read_error == asio::error::eof ||
        read_error == asio::error::connection_reset) {
      break;
    }
    if (read_error) {
      auto status = read_error == bhttp::error::header_limit
                        ? bhttp::status::request_header_fields_too_large
                    : read_error == bhttp::error::body_limit ? bhttp::status::payload_too_large
                                                             : bhttp::status::bad_request;
      // When a read fails the request's version is unknown, so the answer uses HTTP/1.1.
      auto answer = PlainError(status, 11);
      co_await bhttp::async_write(socket, answer, asio::as_tuple(asio::use_awaitable));
      break;
    }
    BeastRequest beast_request = parser->release();
    parser.reset();
    auto target = ParseRequestTarget(beast_request.target());
    if (!target) {
      auto answer = PlainError(bhttp::status::bad_request, beast_request.version());
      co_await bhttp::async_write(socket, answer, asio::as_tuple(asio::use_awaitable));
      break;
    }

    RouteMatch match = router.Match(beast_request.method_string(), target->path);
    // The context lives on the heap so its address stays fixed while the coroutine is suspended.
    // The pool job holds it by reference, which stays valid because this frame waits for the job
    // to finish.
    auto ctx = std::make_unique<RequestContext>(ToRequest(beast_request, *target), match.chain);
    bool keep_alive = beast_request.keep_alive();
    bool head_only = beast_request.method() == bhttp::verb::head;
    unsigned version = beast_request.version();
    // Every field needed later has been copied out, so the request and its body are released
    // before serving.
    beast_request = {};
    if (match.blocks_when != nullptr && match.blocks_when(*ctx)) {
      co_await RunOnPool(pool, [&router, &match, &ctx] { router.Serve(match, *ctx); });
    } else {
      router.Serve(match, *ctx);
    }

    auto answer = ToBeastResponse(ctx->response(), version, keep_alive, head_only);
    bhttp::response_serializer<bhttp::string_body> serializer(answer);
    // Split mode makes the serializer stop after the header, which is all a HEAD answer sends.
    if (head_only) serializer.split(true);
    boost::system::error_code write_error;
    if (head_only) {
      std::tie(write_error, std::ignore) = co_await bhttp::async_write_header(
          socket, serializer, asio::as_tuple(asio::use_awaitable));
    } else {
      std::tie(write_error, std::ignore) =
          co_await bhttp::async_write(socket, serializer, asio::as_tuple(asio::use_awaitable));
    }
    if (write_error) {
      // Built as "write tcp LOCAL->REMOTE: write: TEXT" with the system's errno wording, so
      // IsBrokenConnection's substring test applies to it.
      std::string message = "write tcp " + peers + ": write: " + ErrorText(write_error);
      if (IsBrokenConnection(message)) {
        ctx->errors().push_back(message);
        ReportBrokenConnection(*ctx, message);
      }
      break;
    }
    // One response, then close, when the request did not ask to keep the connection alive.
    if (!keep_alive) break;
  }
  boost::system::error_code ignored;
  socket.shutdown(tcp::socket::shutdown_send, ignored);
  socket.close(ignored);
}

}  // namespace orvane::http
