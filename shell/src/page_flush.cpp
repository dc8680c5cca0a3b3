#include "page_flush.h"

#include <utility>

namespace tomewright {

namespace {

// Pages without the flush (a page still loading) have nothing to save.
constexpr const char* flush_script = "return window.tomewrightFlush ? await window.tomewrightFlush() : true;";

}  // namespace

PageFlush::PageFlush(WebKitWebView* view, std::chrono::milliseconds limit, Report report)
    : view_(view), report_(std::move(report)), cancellable_(g_cancellable_new()) {
  g_object_add_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
  g_signal_connect(view_, "web-process-terminated", G_CALLBACK(on_terminated), this);
  limit_source_ = g_timeout_add(static_cast<guint>(limit.count()), on_limit, this);
  webkit_web_view_call_async_javascript_function(view_, flush_script, -1, nullptr, nullptr, nullptr, cancellable_,
                                                 on_answer, this);
}

PageFlush::~PageFlush() {
  stop();
  g_clear_object(&cancellable_);
}

void PageFlush::stop() noexcept {
  if (limit_source_) g_source_remove(std::exchange(limit_source_, 0));
  // The answer to a cancelled call never reaches this object again.
  if (cancellable_) g_cancellable_cancel(cancellable_);
  if (view_) {
    g_signal_handlers_disconnect_by_data(view_, this);
    g_object_remove_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&view_));
    view_ = nullptr;
  }
}

void PageFlush::on_answer(GObject* source, GAsyncResult* result, gpointer self) noexcept {
  g_autoptr(GError) error = nullptr;
  g_autoptr(JSCValue) value =
      webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, &error);
  // A cancelled call belongs to a flush that already reported or is gone.
  if (error && g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED)) return;
  const bool saved = value && jsc_value_is_boolean(value) && jsc_value_to_boolean(value);
  static_cast<PageFlush*>(self)->finish(saved ? Outcome::saved : Outcome::not_saved);
}

gboolean PageFlush::on_limit(gpointer self) noexcept {
  auto* flush = static_cast<PageFlush*>(self);
  flush->limit_source_ = 0;
  flush->finish(Outcome::no_answer);
  return G_SOURCE_REMOVE;
}

void PageFlush::on_terminated(WebKitWebView*, WebKitWebProcessTerminationReason, gpointer self) noexcept {
  // A page that is gone will never answer; what it had committed is all there is.
  static_cast<PageFlush*>(self)->finish(Outcome::no_answer);
}

void PageFlush::finish(Outcome outcome) noexcept {
  if (!report_) return;
  stop();
  // Last: the report may destroy this object.
  Report report = std::exchange(report_, nullptr);
  try {
    report(outcome);
  } catch (...) {
    // A report that failed has nothing left to tell anyone.
  }
}

}  // namespace tomewright
