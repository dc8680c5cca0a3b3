// Keeps the window until the page has committed what the writer typed.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <memory>

#include "page_flush.h"

namespace tomewright {

// Turns every close request (the window's close button, a termination signal)
// into: ask the page to flush its pending writes, wait for the answer or the
// limit, then destroy the window, exactly once.
class ExitGuard {
 public:
  ExitGuard(GtkWidget* window, WebKitWebView* view, std::chrono::milliseconds limit = page_flush_limit);
  ~ExitGuard();
  ExitGuard(const ExitGuard&) = delete;
  ExitGuard& operator=(const ExitGuard&) = delete;

  // Asks for the window to go. `patient`: a failed save keeps the window
  // open once, so the writer sees the failure and can still export; a second
  // request tries once more and closes. Signals are never patient: the session is going anyway.
  void request_exit(bool patient) noexcept;

 private:
  enum class Phase { open, flushing, kept_after_failure, closing };

  static gboolean on_delete(GtkWidget*, GdkEvent*, gpointer self) noexcept;

  void flushed(PageFlush::Outcome outcome) noexcept;
  void close_now() noexcept;

  GtkWidget* window_;
  WebKitWebView* view_;
  std::chrono::milliseconds limit_;
  Phase phase_ = Phase::open;
  bool patient_ = false;
  std::unique_ptr<PageFlush> flush_;
};

}  // namespace tomewright
