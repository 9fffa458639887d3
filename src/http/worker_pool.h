#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace orvane::http {

// Threads for work that may block. A job never waits behind another: when no thread is free
// a new one starts, and a thread that stays idle for `idle_limit` ends.
class WorkerPool {
 public:
  explicit WorkerPool(std::chrono::milliseconds idle_limit) : idle_limit_(idle_limit) {}
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  void Submit(std::function<void()> job);
  std::size_t threads() const;

 private:
  void Work();

  const std::chrono::milliseconds idle_limit_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> jobs_;
  std::size_t waiting_ = 0;
  std::size_t threads_ = 0;
};

}  // namespace orvane::http
