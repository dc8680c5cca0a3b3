/*
 * Saves each download the page starts into the Downloads folder without overwriting anything.
 * Per-download state is attached to the download object and freed with it. decide-destination
 * fills in the folder, a cleaned name and a hidden temporary path, and WebKit writes to that path.
 * On finished, the file is moved to a free name. Either way, the page receives a
 * tomewright-download event giving the outcome, the name and the folder.
 */
#include "downloads.h"

#include <unistd.h>

#include <string>

#include "download_place.h"
#include "glib_ptr.h"

namespace tomewright {

namespace {

constexpr const char* state_key = "tomewright-download";

// Dispatched on the page's window; the page shows it as a toast. The call's
// arguments arrive as texts: WebKit passes no booleans.
constexpr const char* report_script =
    "window.dispatchEvent(new CustomEvent('tomewright-download', "
    "{ detail: { saved: outcome === 'saved', name, folder } }));";

// `temporary` stays empty until a destination is chosen, and `failed` stops the finished handler
// from placing a file that was already removed.
struct DownloadState {
  std::string folder;
  std::string name;
  std::string temporary;
  bool failed = false;
};

DownloadState* state_of(WebKitDownload* download) {
  return static_cast<DownloadState*>(g_object_get_data(G_OBJECT(download), state_key));
}

// The vardict keys become the script's parameter names outcome, name and folder; when the download
// has no view left, the report is dropped.
void tell_page(WebKitDownload* download, bool saved, const std::string& name, const std::string& folder) {
  WebKitWebView* view = webkit_download_get_web_view(download);
  if (!view) return;
  GVariantBuilder arguments;
  g_variant_builder_init(&arguments, G_VARIANT_TYPE_VARDICT);
  g_variant_builder_add(&arguments, "{sv}", "outcome", g_variant_new_string(saved ? "saved" : "failed"));
  g_variant_builder_add(&arguments, "{sv}", "name", g_variant_new_string(name.c_str()));
  g_variant_builder_add(&arguments, "{sv}", "folder", g_variant_new_string(folder.c_str()));
  webkit_web_view_call_async_javascript_function(view, report_script, -1, g_variant_builder_end(&arguments), nullptr,
                                                 nullptr, nullptr, nullptr, nullptr);
}

gboolean on_decide_destination(WebKitDownload* download, const char* suggested, gpointer) noexcept {
  try {
    DownloadState* state = state_of(download);
    state->folder = downloads::downloads_folder();
    state->name = downloads::safe_name(suggested ? suggested : "");
    state->temporary = downloads::temporary_path(state->folder, state->name);
    g_autofree char* uri = g_filename_to_uri(state->temporary.c_str(), nullptr, nullptr);
    // A path that cannot become a file URI cancels the download rather than letting it choose its
    // own place.
    if (!uri) {
      webkit_download_cancel(download);
      return TRUE;
    }
    // The temporary name is fresh; finding anything there means something is wrong.
    webkit_download_set_allow_overwrite(download, FALSE);
    webkit_download_set_destination(download, uri);
  } catch (...) {
    webkit_download_cancel(download);
  }
  return TRUE;
}

void on_failed(WebKitDownload* download, GError*, gpointer) noexcept {
  DownloadState* state = state_of(download);
  state->failed = true;
  // A failure can come before any destination was chosen, when the temporary path is still empty
  // and nothing was written.
  if (!state->temporary.empty()) ::unlink(state->temporary.c_str());
  try {
    tell_page(download, false, state->name, state->folder);
  } catch (...) {
    // Out of memory: the page just hears nothing.
  }
}

// Also emitted after a failure, which has been reported already.
void on_finished(WebKitDownload* download, gpointer) noexcept {
  DownloadState* state = state_of(download);
  if (state->failed) return;
  try {
    auto placed = downloads::place_without_overwrite(state->temporary, state->folder, state->name);
    // When no name is free or the move fails, the partial file is removed and the page hears of
    // the failure.
    if (!placed) {
      ::unlink(state->temporary.c_str());
      tell_page(download, false, state->name, state->folder);
      return;
    }
    // The page is told the name actually used, e.g. "notes (2).md" when "notes.md" was taken.
    g_autofree char* name = g_path_get_basename(placed.value().c_str());
    tell_page(download, true, name, state->folder);
  } catch (...) {
    ::unlink(state->temporary.c_str());
  }
}

void on_download_started(WebKitWebContext*, WebKitDownload* download, gpointer) noexcept {
  try {
    // If creating the state throws, the download is cancelled before the handlers that read the
    // state are connected.
    g_object_set_data_full(G_OBJECT(download), state_key, new DownloadState{},
                           [](gpointer state) { delete static_cast<DownloadState*>(state); });
  } catch (...) {
    webkit_download_cancel(download);
    return;
  }
  g_signal_connect(download, "decide-destination", G_CALLBACK(on_decide_destination), nullptr);
  g_signal_connect(download, "failed", G_CALLBACK(on_failed), nullptr);
  g_signal_connect(download, "finished", G_CALLBACK(on_finished), nullptr);
}

}  // namespace

void keep_downloads(WebKitWebContext* context) {
  g_signal_connect(context, "download-started", G_CALLBACK(on_download_started), nullptr);
}

}  // namespace tomewright
