/*
 * Opens a listening TCP socket, accepts connections in a coroutine, and hands each connection to
 * ServeConnection along with a text naming both of its ends. Serve builds one io_context, which
 * the accept loop and every connection share. It also makes a WorkerPool with a 30-second idle
 * limit for blocking chains, then runs the context on several threads. The accept loop writes its
 * failure reason into a string that Serve owns. When the loop ends, its completion handler stops
 * the context, the threads return, and Serve reports that string.
 */
#include "http/server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "http/connection.h"
#include "http/error_text.h"
#include "http/worker_pool.h"

namespace orvane::http {
namespace asio = boost::asio;
using asio::ip::tcp;

namespace {

// ORs FD_CLOEXEC into the existing descriptor flags rather than replacing them, so child processes
// started later do not inherit the listening socket.
void SetCloseOnExec(int fd) {
  ::fcntl(fd, F_SETFD, ::fcntl(fd, F_GETFD) | FD_CLOEXEC);
}

Result<tcp::acceptor> OpenAcceptor(asio::io_context& io, int port) {
  std::string address = "listen tcp :" + std::to_string(port);
  // The range check runs before any socket exists, and port 0 passes it. Every error starts with
  // the address text, so port 8080 gives "listen tcp :8080: bind: ...".
  if (port < 0 || port > 65535) return Error{address + ": invalid port"};
  auto port_number = static_cast<unsigned short>(port);
  boost::system::error_code ec;
  tcp::acceptor acceptor(io);
  // One dual-stack socket on [::] serves IPv4 too; hosts without IPv6 get 0.0.0.0.
  acceptor.open(tcp::v6(), ec);
  // Either a failed IPv6 open or a failure to clear v6_only leaves ec set, and both lead to the
  // IPv4 fallback below.
  if (!ec) acceptor.set_option(asio::ip::v6_only(false), ec);
  tcp::endpoint endpoint(tcp::v6(), port_number);
  if (ec) {
    // The error is cleared and any half-configured IPv6 socket is closed first, so only the IPv4
    // open decides the socket error.
    ec.clear();
    if (acceptor.is_open()) acceptor.close(ec);
    acceptor.open(tcp::v4(), ec);
    endpoint = tcp::endpoint(tcp::v4(), port_number);
  }
  if (ec) return Error{address + ": socket: " + ErrorText(ec)};
  SetCloseOnExec(acceptor.native_handle());
  acceptor.set_option(tcp::acceptor::reuse_address(true), ec);
  // The reuse_address result shares ec with bind and is overwritten here, so only bind's outcome
  // is checked.
  acceptor.bind(endpoint, ec);
  if (ec) return Error{address + ": bind: " + ErrorText(ec)};
  acceptor.listen(asio::socket_base::max_listen_connections, ec);
  if (ec) return Error{address + ": listen: " + ErrorText(ec)};
  return acceptor;
}

std::string AddressText(const sockaddr_storage& storage) {
  char host[INET6_ADDRSTRLEN] = "?";
  unsigned port = 0;
  if (storage.ss_family == AF_INET6) {
    const auto& in6 = reinterpret_cast<const sockaddr_in6&>(storage);
    port = ntohs(in6.sin6_port);
    if (IN6_IS_ADDR_V4MAPPED(&in6.sin6_addr)) {
      ::inet_ntop(AF_INET, &in6.sin6_addr.s6_addr[12], host, sizeof host);
      return std::string(host) + ":" + std::to_string(port);
    }
    ::inet_ntop(AF_INET6, &in6.sin6_addr, host, sizeof host);
    return "[" + std::string(host) + "]:" + std::to_string(port);
  }
  const auto& in4 = reinterpret_cast<const sockaddr_in&>(storage);
  ::inet_ntop(AF_INET, &in4.sin_addr, host, sizeof host);
  return std::string(host) + ":" + std::to_string(ntohs(in4.sin_port));
}

// "LOCAL->REMOTE", taken at accept time while the peer is surely known.
std::string PeersText(int fd, const sockaddr_storage& remote) {
  sockaddr_storage local{};
  socklen_t length = sizeof local;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length);
  return AddressText(local) + "->" + AddressText(remote);
}

bool OutOfDescriptors(int err) {
  // These errno values signal exhausted descriptors or memory, and the loop waits 100 ms after
  // them instead of 10 ms.
  return err == EMFILE || err == ENFILE || err == ENOBUFS || err == ENOMEM;
}

asio::awaitable<void> AcceptLoop(tcp::acceptor& acceptor, const Router& router, WorkerPool& pool,
                                 const ServerLimits& limits, std::string& failure) {
  auto executor = co_await asio::this_coro::executor;
  asio::steady_timer pause(executor);
  for (;;) {
    // The loop waits for readiness and then calls accept4 itself rather than async_accept, so the
    // close-on-exec and non-blocking flags are set in the same call.
    auto [wait_error] =
        co_await acceptor.async_wait(tcp::acceptor::wait_read, asio::as_tuple(asio::use_awaitable));
    if (wait_error) {
      failure = "accept: " + ErrorText(wait_error);
      co_return;
    }
    // accept4 makes the socket close-on-exec atomically, so no child process inherits it.
    sockaddr_storage remote{};
    socklen_t remote_length = sizeof remote;
    int fd = ::accept4(acceptor.native_handle(), reinterpret_cast<sockaddr*>(&remote),
                       &remote_length, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) {
      int err = errno;
      // These results are transient: a readiness report with nothing to accept, an interrupted
      // call, or a peer that left before accept. The loop retries at once.
      if (err == EAGAIN || err == EWOULDBLOCK || err == EINTR || err == ECONNABORTED) continue;
      // Out of descriptors or memory: back off briefly instead of spinning, then go on.
      pause.expires_after(std::chrono::milliseconds(OutOfDescriptors(err) ? 100 : 10));
      co_await pause.async_wait(asio::as_tuple(asio::use_awaitable));
      continue;
    }
    tcp::socket socket(executor);
    boost::system::error_code ec;
    // Taking the protocol from the acceptor keeps the socket's family matching the IPv6 or IPv4
    // listener. On failure the socket does not own fd, so fd is closed by hand.
    socket.assign(acceptor.local_endpoint().protocol(), fd, ec);
    if (ec) {
      ::close(fd);
      continue;
    }
    // Each connection runs as its own detached coroutine on the shared executor.
    asio::co_spawn(executor,
                   ServeConnection(std::move(socket), PeersText(fd, remote), router, pool, limits),
                   asio::detached);
  }
}

}  // namespace

Result<void> Serve(const Router& router, int port, const ServerLimits& limits) {
  ::signal(SIGPIPE, SIG_IGN);
  asio::io_context io;
  auto acceptor = OpenAcceptor(io, port);
  if (!acceptor) return acceptor.error();

  WorkerPool pool(std::chrono::seconds(30));
  std::string failure;
  asio::co_spawn(io, AcceptLoop(*acceptor, router, pool, limits, failure),
                 [&io](std::exception_ptr) { io.stop(); });

  // Half the cores for network work: the other half stays free for the blocking chains and
  // for the host's own work, and one I/O thread per pair of cores avoids two of them
  // contending for one core on small hosts.
  unsigned io_threads = std::max(1u, std::thread::hardware_concurrency() / 2);
  std::vector<std::thread> threads;
  // The calling thread also runs the context, so the loop starts at 1. With 8 cores, 4 threads run
  // it: 3 spawned plus the caller.
  for (unsigned i = 1; i < io_threads; ++i) threads.emplace_back([&io] { io.run(); });
  io.run();
  for (auto& thread : threads) thread.join();
  // Reached after the accept loop has stopped the context. If the loop ended by an exception,
  // failure is still empty.
  return Error{"listen tcp :" + std::to_string(port) + ": " + failure};
}

}  // namespace orvane::http
