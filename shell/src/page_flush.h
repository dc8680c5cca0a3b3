// One request to the page to commit what the writer typed, answered once.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <functional>

namespace tomewright {

// A page that never answers must not hold the program, or the session, for longer.
inline constexpr std::chrono::milliseconds page_flush_limit{5000};

// Calls the page's window.tomewrightFlush() and reports how it went, exactly
// once: saved, not saved, or no answer (the limit passed, or the page's
// process went away). Destroying the flush before then cancels it silently;
// the report may destroy the flush.
class PageFlush {
 public:
  enum class Outcome { saved, not_saved, no_answer };
  using Report = std::function<void(Outcome)>;

  PageFlush(WebKitWebView* view, std::chrono::milliseconds limit, Report report);
  ~PageFlush();
  PageFlush(const PageFlush&) = delete;
  PageFlush& operator=(const PageFlush&) = delete;

 private:
  static void on_answer(GObject* source, GAsyncResult* result, gpointer self) noexcept;
  static gboolean on_limit(gpointer self) noexcept;
  static void on_terminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer self) noexcept;

  void finish(Outcome outcome) noexcept;
  void stop() noexcept;

  WebKitWebView* view_;
  Report report_;
  GCancellable* cancellable_ = nullptr;
  guint limit_source_ = 0;
};

}  // namespace tomewright
