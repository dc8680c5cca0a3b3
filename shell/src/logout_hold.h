// Holds the session's log-out while the page commits what the writer typed.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <memory>

#include "page_flush.h"

namespace tomewright {

// What the session manager shows the writer while the log-out waits.
inline constexpr const char* logout_hold_reason = "Saving your writing";

// A log-out inhibition taken from the application, released when it goes.
class LogoutInhibition {
 public:
  LogoutInhibition(GtkApplication* application, GtkWindow* window, const char* reason) noexcept;
  ~LogoutInhibition();
  LogoutInhibition(const LogoutInhibition&) = delete;
  LogoutInhibition& operator=(const LogoutInhibition&) = delete;

 private:
  GtkApplication* application_;
  guint cookie_;  // 0: no session manager took it
};

// On the application's query-end (the session manager asks whether it may log
// out), inhibits log-out and asks the page to flush; the inhibition ends with
// the flush's answer or its limit. The window stays: the session ends it.
class LogoutHold {
 public:
  LogoutHold(GtkApplication* application, GtkWidget* window, WebKitWebView* view,
             std::chrono::milliseconds limit = page_flush_limit);
  ~LogoutHold();
  LogoutHold(const LogoutHold&) = delete;
  LogoutHold& operator=(const LogoutHold&) = delete;

 private:
  static void on_query_end(GtkApplication*, gpointer self) noexcept;
  void hold() noexcept;
  void release() noexcept;

  GtkApplication* application_;
  GtkWidget* window_;
  WebKitWebView* view_;
  std::chrono::milliseconds limit_;
  std::unique_ptr<LogoutInhibition> inhibition_;
  std::unique_ptr<PageFlush> flush_;
};

}  // namespace tomewright
