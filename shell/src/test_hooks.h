// Automation for the desktop test; only the test build of the program has it.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

namespace tomewright {

// Reads one JSON request per line from standard input and answers one JSON
// line per request on standard output:
//   {"id":1,"js":"return document.title"}  runs an async function body in the page
//                                          (timing a save: "const t = performance.now();
//                                          await window.tomewrightFlush();
//                                          return performance.now() - t")
//   {"id":2,"snapshot":"/path/file.png"}    saves what the webview shows
//   {"id":3,"window":true}                  reports title and size of the window
//   {"id":8,"screen":"/path/file.png"}      saves the webview's pixels as the screen shows them
//   {"id":4,"resize":[w,h]}                 asks the window for a size
//   {"id":5,"close":true}                   closes the window like the user would
//   {"id":6,"printTo":"/path/file.pdf"}     answers the print dialogs that the page opens
//                                           with "Print to File" to that file
//   {"id":7,"printStatus":true}             reports {"status","error","requests"} of printing
// Page loads are reported as {"event":"load-finished","uri":...}, finished
// printing as {"event":"print-finished"|"print-failed","path":...}; a second
// start that brought the window forward as {"event":"presented"}. Requests
// that need the window answer with an error once it is gone.
void install_test_hooks(GtkWidget* window, WebKitWebView* view);
void report_window_presented();

}  // namespace tomewright
