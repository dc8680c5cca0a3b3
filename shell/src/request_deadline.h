// A deadline for one blocking request: when it passes, the request's
// cancellable is cancelled from a watchdog thread, and the blocking call
// returns with G_IO_ERROR_CANCELLED.
#pragma once

#include <gio/gio.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "glib_ptr.h"

namespace tomewright {

class RequestDeadline {
 public:
  explicit RequestDeadline(std::chrono::steady_clock::duration within);
  // Stops the watchdog; the cancellable is left as it is.
  ~RequestDeadline();
  RequestDeadline(const RequestDeadline&) = delete;
  RequestDeadline& operator=(const RequestDeadline&) = delete;

  GCancellable* cancellable() const { return cancellable_.get(); }
  bool passed() const { return g_cancellable_is_cancelled(cancellable_.get()); }

 private:
  GObjectPtr<GCancellable> cancellable_;
  std::mutex lock_;
  std::condition_variable wake_;
  bool finished_ = false;
  std::thread watchdog_;
};

}  // namespace tomewright
