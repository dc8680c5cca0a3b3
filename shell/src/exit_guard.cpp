#include "exit_guard.h"

#include <new>

namespace tomewright {

ExitGuard::ExitGuard(GtkWidget* window, WebKitWebView* view, std::chrono::milliseconds limit)
    : window_(window), view_(view), limit_(limit) {
  g_object_add_weak_pointer(G_OBJECT(window_), reinterpret_cast<gpointer*>(&window_));
  g_object_add_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
  g_signal_connect(window_, "delete-event", G_CALLBACK(on_delete), this);
}

ExitGuard::~ExitGuard() {
  flush_.reset();
  if (window_) {
    g_signal_handlers_disconnect_by_data(window_, this);
    g_object_remove_weak_pointer(G_OBJECT(window_), reinterpret_cast<gpointer*>(&window_));
  }
  if (view_) g_object_remove_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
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
  try {
    flush_ = std::make_unique<PageFlush>(view_, limit_, [this](PageFlush::Outcome outcome) { flushed(outcome); });
  } catch (const std::bad_alloc&) {
    // Without memory to ask the page, what it committed is what there is.
    close_now();
  }
}

gboolean ExitGuard::on_delete(GtkWidget*, GdkEvent*, gpointer self) noexcept {
  static_cast<ExitGuard*>(self)->request_exit(true);
  return TRUE;  // the guard destroys the window itself once the page is saved
}

void ExitGuard::flushed(PageFlush::Outcome outcome) noexcept {
  if (phase_ != Phase::flushing) return;
  if (outcome == PageFlush::Outcome::not_saved && patient_) {
    phase_ = Phase::kept_after_failure;
    return;
  }
  close_now();
}

void ExitGuard::close_now() noexcept {
  if (phase_ == Phase::closing) return;
  phase_ = Phase::closing;
  if (window_) gtk_widget_destroy(window_);
}

}  // namespace tomewright
