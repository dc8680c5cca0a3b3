// Keeps the window until the page has committed what the writer typed.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <chrono>

namespace tomewright {

// A page that never answers must not keep the program alive for longer.
inline constexpr std::chrono::milliseconds exit_flush_limit{5000};

// Turns every close request (the window's close button, a termination signal)
// into: ask the page to flush its pending writes, wait for the answer or the
// limit, then destroy the window, exactly once.
class ExitGuard {
 public:
  ExitGuard(GtkWidget* window, WebKitWebView* view, std::chrono::milliseconds limit = exit_flush_limit);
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
  static void on_flushed(GObject* source, GAsyncResult* result, gpointer self) noexcept;
  static gboolean on_limit(gpointer self) noexcept;
  static void on_terminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer self) noexcept;

  void flushed(bool saved) noexcept;
  void close_now() noexcept;

  GtkWidget* window_;
  WebKitWebView* view_;
  std::chrono::milliseconds limit_;
  Phase phase_ = Phase::open;
  bool patient_ = false;
  GCancellable* cancellable_ = nullptr;
  guint limit_source_ = 0;
};

}  // namespace tomewright
