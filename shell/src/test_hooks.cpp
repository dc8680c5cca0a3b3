/*
 * Drives the test build's window from a line-based JSON protocol on standard input and output.
 * install_test_hooks keeps the window and view in a static Hooks whose fields GObject weak
 * pointers clear on destruction. It watches descriptor 0 with on_input, which parses each line and
 * hands objects to handle. Answers and events leave through emit as single flushed lines;
 * asynchronous requests carry their id in a heap Call that the completion callback frees. Printing
 * is a file-wide state shared by requests and signals: printTo arms it, on_print configures
 * WebKit's operation and starts a timer, press_print confirms the dialog, and the operation's
 * signals report the outcome.
 */
#include "test_hooks.h"

#include <cairo.h>
#include <gtk/gtkunixprint.h>

#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace tomewright {

namespace {

using Json = nlohmann::json;

// Both fields are set to null by weak pointers when the widgets are destroyed, which handle checks
// before every request.
struct Hooks {
  GtkWidget* window;
  WebKitWebView* view;
};

// Flushed per line so a reader on a pipe sees each answer at once; invalid UTF-8 is replaced
// instead of throwing.
void emit(const Json& line) {
  const std::string text = line.dump(-1, ' ', false, Json::error_handler_t::replace);
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

// The id is echoed back unchanged; path is used only by snapshots.
struct Call {
  Json id;
  std::string path;
};

// Printing the page asked for. The print signal leaves the operation to WebKit,
// which opens the GTK print dialog for the frame that called print; answering the
// signal with an operation of our own would print the main frame instead. Once
// armed with a file, the hook fills the dialog with "Print to File" and that file,
// and presses Print as soon as the dialog has found that printer.
struct Printing {
  std::string path;
  // "idle", then "armed" by printTo, "dialog" in on_print, "printing" once press_print presses,
  // and finally "finished" or "failed".
  std::string status = "idle";
  std::string error;
  // Counts every print signal, including those that arrive while not armed; printTo resets it to
  // 0.
  int requests = 0;
};

// One state for the whole process; each printTo replaces all four fields.
Printing printing;

void on_print_failed(WebKitPrintOperation*, GError* error, gpointer) {
  printing.status = "failed";
  printing.error = error ? error->message : "unknown";
}

// A "failed" status set earlier is kept, so the event then reads "print-failed" instead of
// "print-finished".
void on_print_finished(WebKitPrintOperation*, gpointer) {
  if (printing.status != "failed") printing.status = "finished";
  emit({{"event", "print-" + printing.status}, {"path", printing.path}});
}

// Polls all toplevels for a visible print dialog, the last one found winning. The timer keeps
// running until that dialog has selected "Print to File"; then it presses OK and removes itself.
gboolean press_print(gpointer) {
  GList* windows = gtk_window_list_toplevels();
  GtkWidget* dialog = nullptr;
  for (GList* item = windows; item; item = item->next) {
    if (GTK_IS_PRINT_UNIX_DIALOG(item->data) && gtk_widget_get_visible(GTK_WIDGET(item->data))) dialog = GTK_WIDGET(item->data);
  }
  g_list_free(windows);
  if (!dialog) return G_SOURCE_CONTINUE;
  GtkPrinter* printer = gtk_print_unix_dialog_get_selected_printer(GTK_PRINT_UNIX_DIALOG(dialog));
  if (!printer || g_strcmp0(gtk_printer_get_name(printer), "Print to File") != 0) return G_SOURCE_CONTINUE;
  printing.status = "printing";
  gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
  return G_SOURCE_REMOVE;
}

// Always returns FALSE so that WebKit opens its own dialog for the calling frame. When not armed,
// only the request count changes.
gboolean on_print(WebKitWebView*, WebKitPrintOperation* operation, gpointer) {
  ++printing.requests;
  if (printing.path.empty()) return FALSE;
  g_autoptr(GtkPrintSettings) settings = gtk_print_settings_new();
  gtk_print_settings_set_printer(settings, "Print to File");
  gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
  g_autofree char* uri = g_filename_to_uri(printing.path.c_str(), nullptr, nullptr);
  gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, uri);
  webkit_print_operation_set_print_settings(operation, settings);
  // The page setup keeps its own copy of the paper size, so the local one is freed right away.
  GtkPaperSize* a4 = gtk_paper_size_new(GTK_PAPER_NAME_A4);
  g_autoptr(GtkPageSetup) setup = gtk_page_setup_new();
  gtk_page_setup_set_paper_size_and_default_margins(setup, a4);
  gtk_paper_size_free(a4);
  webkit_print_operation_set_page_setup(operation, setup);
  // Connected to each operation without data; both handlers write into the file-wide printing
  // state.
  g_signal_connect(operation, "failed", G_CALLBACK(on_print_failed), nullptr);
  g_signal_connect(operation, "finished", G_CALLBACK(on_print_finished), nullptr);
  printing.status = "dialog";
  // The dialog runs a main loop of its own, in which this timer keeps firing.
  g_timeout_add(100, press_print, nullptr);
  return FALSE;
}

// Takes ownership of the Call allocated in handle, freeing it on every exit. An undefined result
// or JSON that fails to parse is reported as null, and the function-level catch keeps exceptions
// out of GLib.
void on_script_done(GObject* source, GAsyncResult* result, gpointer data) noexcept try {
  std::unique_ptr<Call> call(static_cast<Call*>(data));
  g_autoptr(GError) error = nullptr;
  g_autoptr(JSCValue) value =
      webkit_web_view_call_async_javascript_function_finish(WEBKIT_WEB_VIEW(source), result, &error);
  if (!value) {
    emit({{"id", call->id}, {"ok", false}, {"error", error ? error->message : "no value"}});
    return;
  }
  Json parsed;
  if (!jsc_value_is_undefined(value)) {
    g_autofree char* json = jsc_value_to_json(value, 0);
    parsed = json ? Json::parse(json, nullptr, false) : Json();
    if (parsed.is_discarded()) parsed = Json();
  }
  emit({{"id", call->id}, {"ok", true}, {"value", parsed}});
} catch (...) {
}

// The answer's ok is whether the PNG was written, and its value is [width, height] read before the
// surface is destroyed.
void on_snapshot_done(GObject* source, GAsyncResult* result, gpointer data) noexcept try {
  std::unique_ptr<Call> call(static_cast<Call*>(data));
  g_autoptr(GError) error = nullptr;
  cairo_surface_t* surface = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(source), result, &error);
  if (!surface) {
    emit({{"id", call->id}, {"ok", false}, {"error", error ? error->message : "no snapshot"}});
    return;
  }
  const bool written = cairo_surface_write_to_png(surface, call->path.c_str()) == CAIRO_STATUS_SUCCESS;
  const Json size = {cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface)};
  cairo_surface_destroy(surface);
  emit({{"id", call->id}, {"ok", written}, {"value", size}});
} catch (...) {
}

// An absent id answers as null. The first matching key wins, so {"js":...,"close":true} only runs
// the script.
void handle(Hooks& hooks, const Json& request) {
  const Json id = request.value("id", Json());
  // Requests keep arriving while the window closes; they must not touch it.
  if (!hooks.window || !hooks.view) {
    emit({{"id", id}, {"ok", false}, {"error", "the window is gone"}});
    return;
  }
  if (request.contains("js") && request["js"].is_string()) {
    const std::string body = request["js"].get<std::string>();
    // -1 means the body is NUL-terminated. The Call is freed by on_script_done.
    webkit_web_view_call_async_javascript_function(hooks.view, body.c_str(), -1, nullptr, nullptr,
                                                   nullptr, nullptr, on_script_done, new Call{id, {}});
  } else if (request.contains("snapshot") && request["snapshot"].is_string()) {
    webkit_web_view_get_snapshot(hooks.view, WEBKIT_SNAPSHOT_REGION_VISIBLE,
                                 WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr, on_snapshot_done,
                                 new Call{id, request["snapshot"].get<std::string>()});
  } else if (request.contains("screen") && request["screen"].is_string()) {
    // What the X server shows of the window, not what the page would paint:
    // the pixels the writer sees.
    GdkWindow* surface = gtk_widget_get_window(GTK_WIDGET(hooks.view));
    // A view without a GdkWindow yields no pixbuf and answers ok false.
    g_autoptr(GdkPixbuf) shot = surface ? gdk_pixbuf_get_from_window(surface, 0, 0, gdk_window_get_width(surface),
                                                                       gdk_window_get_height(surface))
                                        : nullptr;
    const std::string path = request["screen"].get<std::string>();
    const bool written = shot && gdk_pixbuf_save(shot, path.c_str(), "png", nullptr, nullptr);
    emit({{"id", id}, {"ok", written}, {"value", nullptr}});
  } else if (request.contains("window")) {
    int width = 0, height = 0;
    gtk_window_get_size(GTK_WINDOW(hooks.window), &width, &height);
    emit({{"id", id},
          {"ok", true},
          {"value",
           {{"title", gtk_window_get_title(GTK_WINDOW(hooks.window))},
            {"width", width},
            {"height", height},
            {"uri", webkit_web_view_get_uri(hooks.view) ? webkit_web_view_get_uri(hooks.view) : ""}}}});
  } else if (request.contains("resize") && request["resize"].is_array() && request["resize"].size() == 2) {
    // A non-number element makes get<int> throw; on_input catches it and reports the error without
    // an id.
    gtk_window_resize(GTK_WINDOW(hooks.window), request["resize"][0].get<int>(),
                      request["resize"][1].get<int>());
    emit({{"id", id}, {"ok", true}, {"value", nullptr}});
  } else if (request.contains("printTo") && request["printTo"].is_string()) {
    // Resets status, error and count, so printStatus describes only what happened since arming.
    printing = {request["printTo"].get<std::string>(), "armed", "", 0};
    emit({{"id", id}, {"ok", true}, {"value", nullptr}});
  } else if (request.contains("printStatus")) {
    emit({{"id", id},
          {"ok", true},
          {"value", {{"status", printing.status}, {"error", printing.error}, {"requests", printing.requests}}}});
  } else if (request.contains("close")) {
    // Answers before closing, because closing may destroy the window and clear the weak pointers.
    emit({{"id", id}, {"ok", true}, {"value", nullptr}});
    gtk_window_close(GTK_WINDOW(hooks.window));
  } else {
    emit({{"id", id}, {"ok", false}, {"error", "unknown request"}});
  }
}

// Reads one line per wake-up. End of input, a read error, or a hang-up with no line removes the
// watch for good. Parse errors give a non-object and an error answer without an id.
gboolean on_input(GIOChannel* channel, GIOCondition condition, gpointer data) noexcept {
  auto& hooks = *static_cast<Hooks*>(data);
  g_autofree char* line = nullptr;
  gsize length = 0;
  const GIOStatus status = g_io_channel_read_line(channel, &line, &length, nullptr, nullptr);
  if (status == G_IO_STATUS_EOF || status == G_IO_STATUS_ERROR || (condition & (G_IO_HUP | G_IO_ERR) && !line)) {
    return G_SOURCE_REMOVE;
  }
  if (!line) return G_SOURCE_CONTINUE;
  try {
    const Json request = Json::parse(line, nullptr, false);
    if (request.is_object()) {
      handle(hooks, request);
    } else {
      emit({{"ok", false}, {"error", "not a JSON object"}});
    }
  } catch (const std::exception& error) {
    emit({{"ok", false}, {"error", error.what()}});
  }
  return G_SOURCE_CONTINUE;
}

// Only finished loads are reported; a view with no URI reports "".
void on_load_changed(WebKitWebView* view, WebKitLoadEvent event, gpointer) noexcept {
  if (event != WEBKIT_LOAD_FINISHED) return;
  const char* uri = webkit_web_view_get_uri(view);
  try {
    emit({{"event", "load-finished"}, {"uri", uri ? uri : ""}});
  } catch (...) {
  }
}

}  // namespace

// Emitted when a second start brought the window forward.
void report_window_presented() { emit({{"event", "presented"}}); }

// Hooks is static so the pointer handed to the watch stays valid; each call overwrites it. The
// watch keeps its own reference to the channel on descriptor 0, so the local one is dropped.
void install_test_hooks(GtkWidget* window, WebKitWebView* view) {
  static Hooks hooks;
  hooks = {window, view};
  g_object_add_weak_pointer(G_OBJECT(window), reinterpret_cast<gpointer*>(&hooks.window));
  g_object_add_weak_pointer(G_OBJECT(view), reinterpret_cast<gpointer*>(&hooks.view));
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load_changed), nullptr);
  g_signal_connect(view, "print", G_CALLBACK(on_print), nullptr);
  GIOChannel* channel = g_io_channel_unix_new(0);
  g_io_add_watch(channel, static_cast<GIOCondition>(G_IO_IN | G_IO_HUP | G_IO_ERR), on_input, &hooks);
  g_io_channel_unref(channel);
}

}  // namespace tomewright
