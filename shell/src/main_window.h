// The one window of the program and the webview inside it.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace tomewright {

struct MainWindow {
  GtkWidget* window;        // owned by GTK once shown
  WebKitWebView* web_view;  // a child of `window`
};

// Creates the window labelled `main` of `application` with its webview, shows
// it and requests the start page. The application ends when the window is
// destroyed. Developer tools belong in test and debug builds only.
MainWindow open_main_window(GtkApplication* application, WebKitWebContext* context, WebKitUserContentManager* content,
                            bool developer_tools);

}  // namespace tomewright
