#pragma once

#include <boost/asio/awaitable.hpp>
#include <boost/asio/ip/tcp.hpp>

#include "http/router.h"
#include "http/server.h"
#include "http/worker_pool.h"

namespace orvane::http {

// Serves the requests of one connection, one after another, until the client closes it or a
// request cannot be read. `peers` ("LOCAL->REMOTE") names the connection in failure reports.
boost::asio::awaitable<void> ServeConnection(boost::asio::ip::tcp::socket socket, std::string peers,
                                             const Router& router, WorkerPool& pool,
                                             const ServerLimits& limits);

}  // namespace orvane::http
