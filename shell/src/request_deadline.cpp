/*
 * A watchdog thread cancels the cancellable at the deadline unless the destructor marks the
 * request finished first.
 */
#include "request_deadline.h"

namespace tomewright {

RequestDeadline::RequestDeadline(std::chrono::steady_clock::duration within)
    : cancellable_(g_cancellable_new()) {
  const auto until = std::chrono::steady_clock::now() + within;
  watchdog_ = std::thread([this, until] {
    std::unique_lock guard(lock_);
    if (!wake_.wait_until(guard, until, [this] { return finished_; })) g_cancellable_cancel(cancellable_.get());
  });
}

RequestDeadline::~RequestDeadline() {
  {
    const std::lock_guard guard(lock_);
    // Set under the lock so the watchdog's predicate sees it before the join.
    finished_ = true;
  }
  wake_.notify_one();
  watchdog_.join();
}

}  // namespace tomewright
