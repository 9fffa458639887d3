/*
 * Runs submitted jobs on detached threads that share one mutex-guarded queue and an idle count.
 * Submit starts a thread whenever queued jobs outnumber idle waiters and otherwise wakes one. Work
 * keeps taking jobs until it has sat idle past the limit.
 */
#include "http/worker_pool.h"

#include <thread>

namespace orvane::http {

void WorkerPool::Submit(std::function<void()> job) {
  std::unique_lock lock(mutex_);
  jobs_.push_back(std::move(job));
  if (jobs_.size() > waiting_) {
    ++threads_;
    lock.unlock();
    std::thread([this] { Work(); }).detach();
    return;
  }
  lock.unlock();
  wake_.notify_one();
}

std::size_t WorkerPool::threads() const {
  std::lock_guard lock(mutex_);
  return threads_;
}

void WorkerPool::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (jobs_.empty()) {
      ++waiting_;
      // The predicate absorbs spurious wakeups; a timeout with the queue still empty ends the
      // thread.
      bool woken = wake_.wait_for(lock, idle_limit_, [this] { return !jobs_.empty(); });
      --waiting_;
      if (!woken) {
        --threads_;
        return;
      }
    }
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    lock.unlock();
    job();
    lock.lock();
  }
}

}  // namespace orvane::http
