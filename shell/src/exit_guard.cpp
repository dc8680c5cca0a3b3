#include "exit_guard.h"

#include <utility>

namespace tomewright {

namespace {

// Pages without the flush (a page still loading) have nothing to save.
constexpr const char* flush_script = "return window.tomewrightFlush ? await window.tomewrightFlush() : true;";

}  // namespace

ExitGuard::ExitGuard(GtkWidget* window, WebKitWebView* view, std::chrono::milliseconds limit)
    : window_(window), view_(view), limit_(limit) {
  g_object_add_weak_pointer(G_OBJECT(window_), reinterpret_cast<gpointer*>(&window_));
  g_object_add_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
  g_signal_connect(window_, "delete-event", G_CALLBACK(on_delete), this);
  g_signal_connect(view_, "web-process-terminated", G_CALLBACK(on_terminated), this);
}

ExitGuard::~ExitGuard() {
  if (limit_source_) g_source_remove(limit_source_);
  if (cancellable_) {
    g_cancellable_cancel(cancellable_);
    g_object_unref(cancellable_);
  }
  if (window_) {
    g_signal_handlers_disconnect_by_data(window_, this);
    g_object_remove_weak_pointer(G_OBJECT(window_), reinterpret_cast<gpointer*>(&window_));
  }
  if (view_) {
    g_signal_handlers_disconnect_by_data(view_, this);
    g_object_remove_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
  }
}

void ExitGuard::request_exit(bool patient) noexcept {
  switch (phase_) {
    case Phase::flushing:
      // One flush is enough; a repeated request only loses its patience.
      patient_ = patient_ && patient;
      return;
    case Phase::closing:
      return;
    case Phase::kept_after_failure:
      // The writer saw the failure and insists: one more try, then go.
      phase_ = Phase::open;
      patient = false;
      break;
    case Phase::open:
      break;
  }
  if (!view_) {
    close_now();
    return;
  }
  phase_ = Phase::flushing;
  patient_ = patient;
  cancellable_ = g_cancellable_new();
  limit_source_ = g_timeout_add(static_cast<guint>(limit_.count()), on_limit, this);
  webkit_web_view_call_async_javascript_function(view_, flush_script, -1, nullptr, nullptr, nullptr,
                                                 cancellable_, on_flushed, this);
}

gboolean ExitGuard::on_delete(GtkWidget*, GdkEvent*, gpointer self) noexcept {
  static_cast<ExitGuard*>(self)->request_exit(true);
  return TRUE;  // the guard destroys the window itself once the page is saved
}

void ExitGuard::on_flushed(GObject* source, GAsyncResult* result, gpointer self) noexcept {
  g_autoptr(GError) error = nullptr;
  g_autoptr(JSCValue) value =
      webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, &error);
  // A cancelled call belongs to a guard that already closed or is gone.
  if (error && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) return;
  const bool saved = value && jsc_value_is_boolean(value) && jsc_value_to_boolean(value);
  static_cast<ExitGuard*>(self)->flushed(saved);
}

gboolean ExitGuard::on_limit(gpointer self) noexcept {
  auto* guard = static_cast<ExitGuard*>(self);
  guard->limit_source_ = 0;
  guard->close_now();
  return G_SOURCE_REMOVE;
}

void ExitGuard::on_terminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer self) noexcept {
  // A page that is gone will never answer; what it had committed is all there is.
  auto* guard = static_cast<ExitGuard*>(self);
  if (guard->phase_ == Phase::flushing) guard->close_now();
}

void ExitGuard::flushed(bool saved) noexcept {
  if (phase_ != Phase::flushing) return;
  if (saved || !patient_) {
    close_now();
    return;
  }
  if (limit_source_) g_source_remove(std::exchange(limit_source_, 0));
  g_clear_object(&cancellable_);
  phase_ = Phase::kept_after_failure;
}

void ExitGuard::close_now() noexcept {
  if (phase_ == Phase::closing) return;
  phase_ = Phase::closing;
  if (limit_source_) g_source_remove(std::exchange(limit_source_, 0));
  if (cancellable_) g_cancellable_cancel(cancellable_);
  if (window_) gtk_widget_destroy(window_);
}

}  // namespace tomewright
