#include "logout_hold.h"

#include <new>

namespace tomewright {

LogoutInhibition::LogoutInhibition(GtkApplication* application, GtkWindow* window, const char* reason) noexcept
    : application_(application),
      cookie_(gtk_application_inhibit(application, window, GTK_APPLICATION_INHIBIT_LOGOUT, reason)) {}

LogoutInhibition::~LogoutInhibition() {
  if (cookie_) gtk_application_uninhibit(application_, cookie_);
}

LogoutHold::LogoutHold(GtkApplication* application, GtkWidget* window, WebKitWebView* view,
                       std::chrono::milliseconds limit)
    : application_(application), window_(window), view_(view), limit_(limit) {
  g_object_add_weak_pointer(G_OBJECT(window_), reinterpret_cast<gpointer*>(&window_));
  g_object_add_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
  g_signal_connect(application_, "query-end", G_CALLBACK(on_query_end), this);
}

LogoutHold::~LogoutHold() {
  g_signal_handlers_disconnect_by_data(application_, this);
  release();
  if (window_) g_object_remove_weak_pointer(G_OBJECT(window_), reinterpret_cast<gpointer*>(&window_));
  if (view_) g_object_remove_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
}

void LogoutHold::on_query_end(GtkApplication*, gpointer self) noexcept {
  static_cast<LogoutHold*>(self)->hold();
}

void LogoutHold::hold() noexcept {
  // One hold at a time; a log-out asked again after a cancelled one gets a new flush.
  if (inhibition_ || !view_) return;
  try {
    // Taken during the signal, before the application answers the session
    // manager, so that the log-out waits for it.
    inhibition_ = std::make_unique<LogoutInhibition>(application_, window_ ? GTK_WINDOW(window_) : nullptr,
                                                     logout_hold_reason);
    flush_ = std::make_unique<PageFlush>(view_, limit_, [this](PageFlush::Outcome) { release(); });
  } catch (const std::bad_alloc&) {
    release();
  }
}

void LogoutHold::release() noexcept {
  inhibition_.reset();
  // Also from the flush's own report, which allows it.
  flush_.reset();
}

}  // namespace tomewright
