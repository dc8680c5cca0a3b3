// Start-up of the desktop program: toolkit, opener, commands, configuration,
// data directory, then the application's main loop with its window.

#include <gtk/gtk.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "config.h"
#include "desktop_app.h"
#ifdef TOMEWRIGHT_TEST_HOOKS
#include "test_hooks.h"
#endif

using namespace tomewright;

int main(int argc, char** argv) {
  // Webview storage and the window class follow the program's name, whatever
  // the executable is called.
  const std::string program(config::program_name);
  const std::string product(config::product_name);
  g_set_prgname(program.c_str());
  g_set_application_name(product.c_str());
  // Writes to a peer that went away must fail, not end the process.
  std::signal(SIGPIPE, SIG_IGN);

  // main() runs on the main thread, which owns GTK and the default main context.
  if (!gtk_init_check(&argc, &argv)) {
    std::fputs("Failed to initialize gtk backend!\n", stderr);
    return 1;
  }

  AppOptions options;
#ifdef TOMEWRIGHT_DEVELOPER_TOOLS
  options.developer_tools = true;
#endif
#ifdef TOMEWRIGHT_TEST_HOOKS
  // Tests and benchmarks never hand over to a Tomewright the user is running.
  options.application_id = std::string(config::identifier) + ".Test";
  options.window_opened = [](const MainWindow& window) { install_test_hooks(window.window, window.web_view); };
  options.window_presented = report_window_presented;
  // The Drive test answers token requests itself; nothing in it reaches Google.
  if (const char* endpoint = std::getenv("TOMEWRIGHT_TEST_GOOGLE_TOKEN_ENDPOINT")) {
    options.google_token_endpoint = endpoint;
    const char* client = std::getenv("TOMEWRIGHT_TEST_GOOGLE_CLIENT_ID");
    options.google_client_id = client ? client : "";
  }
#endif
  auto app = DesktopApp::create(std::move(options));
  if (!app) {
    std::fprintf(stderr, "error while running %s: %s\n", product.c_str(), app.failure().c_str());
    return 1;
  }
  return app.value()->run(argc, argv);
}
