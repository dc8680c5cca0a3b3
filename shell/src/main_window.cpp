#include "main_window.h"

#include <string>

#include "config.h"
#include "glib_ptr.h"
#include "url_opener.h"
#include "window_icon.h"

namespace tomewright {

namespace {

// A file the page hands over (a blob: or data: address) is always saved,
// never shown in place of the workspace, whatever name the page gave it.
bool is_handed_file(const char* uri) {
  return uri && (g_str_has_prefix(uri, "blob:") || g_str_has_prefix(uri, "data:"));
}

// Links meant for a new window never open one inside the program: a link the
// user chose goes to the desktop's browser when its scheme allows it.
gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision,
                          WebKitPolicyDecisionType type, gpointer) noexcept {
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
    auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
    WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(navigation);
    WebKitURIRequest* request = webkit_navigation_action_get_request(action);
    if (!is_handed_file(request ? webkit_uri_request_get_uri(request) : nullptr)) return FALSE;
    webkit_policy_decision_download(decision);
    return TRUE;
  }
  if (type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) return FALSE;
  auto* navigation = WEBKIT_NAVIGATION_POLICY_DECISION(decision);
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(navigation);
  WebKitURIRequest* request = webkit_navigation_action_get_request(action);
  const char* uri = request ? webkit_uri_request_get_uri(request) : nullptr;
  try {
    if (uri && webkit_navigation_action_is_user_gesture(action) && is_openable_url(uri)) open_url(uri);
  } catch (...) {
    // Out of memory while building the address: the link just does not open.
  }
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

void on_web_process_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason,
                               gpointer) noexcept {
  // The page's text is already in its store; a fresh page picks it up.
  if (reason == WEBKIT_WEB_PROCESS_CRASHED || reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT) {
    webkit_web_view_reload(view);
  }
}

WebKitSettings* page_settings(bool developer_tools) {
  WebKitSettings* settings = webkit_settings_new();
  webkit_settings_set_enable_developer_extras(settings, developer_tools);
  webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
  webkit_settings_set_enable_back_forward_navigation_gestures(settings, FALSE);
  // Pages of text need no compositor: the page is painted in software into a
  // buffer the window shows, as Chromium does with its GPU turned off. The
  // composited path kept a GL renderer with its own tile buffers in the web
  // process, about a hundred MiB for a page that never animates anything.
  webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  return settings;
}

}  // namespace

MainWindow open_main_window(GtkApplication* application, WebKitWebContext* context, WebKitUserContentManager* content,
                            bool developer_tools) {
  GtkWidget* window = gtk_application_window_new(application);
  gtk_application_window_set_show_menubar(GTK_APPLICATION_WINDOW(window), FALSE);
  gtk_widget_set_name(window, "main");
  gtk_window_set_role(GTK_WINDOW(window), "main");
  const std::string title(config::product_name);
  gtk_window_set_title(GTK_WINDOW(window), title.c_str());
  gtk_window_set_default_size(GTK_WINDOW(window), config::window_width, config::window_height);
  gtk_window_set_resizable(GTK_WINDOW(window), TRUE);
  GObjectPtr<GdkPixbuf> icon(window_icon());
  gtk_window_set_icon(GTK_WINDOW(window), icon.get());

  GObjectPtr<WebKitSettings> settings(page_settings(developer_tools));
  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context,
                                            "user-content-manager", content, "settings",
                                            settings.get(), nullptr));
  // The minimum inner size is the webview's smallest request; no maximum.
  gtk_widget_set_size_request(GTK_WIDGET(view), config::window_min_width, config::window_min_height);
  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
  g_signal_connect(view, "web-process-terminated", G_CALLBACK(on_web_process_terminated), nullptr);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));

  const std::string start(config::start_page);
  webkit_web_view_load_uri(view, start.c_str());
  gtk_widget_show_all(window);
  gtk_window_present(GTK_WINDOW(window));
  gtk_widget_grab_focus(GTK_WIDGET(view));
  return {window, view};
}

}  // namespace tomewright
