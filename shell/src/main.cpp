// Start-up of the desktop program: toolkit, opener, commands, configuration,
// window, data directory, main loop, in that order.

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "asset_scheme.h"
#include "asset_table.h"
#include "command_bridge.h"
#include "config.h"
#include "data_dir.h"
#include "glib_ptr.h"
#include "main_window.h"
#include "script_channel.h"
#include "shell_commands.h"
#include "shell_storage.h"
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

  GObjectPtr<WebKitUserContentManager> content(webkit_user_content_manager_new());
  static CommandBridge bridge;
  static ScriptChannel channel(content.get(), bridge);
  channel.install_url_opener();

  register_shell_commands(bridge);
  channel.install_command_bridge();

  static const AssetTable assets(compiled_assets());
  GObjectPtr<WebKitWebContext> context(new_persistent_web_context());
  register_asset_scheme(context.get(), assets);

#ifdef TOMEWRIGHT_DEVELOPER_TOOLS
  constexpr bool developer_tools = true;
#else
  constexpr bool developer_tools = false;
#endif
  const MainWindow main_window = open_main_window(context.get(), content.get(), developer_tools);
#ifdef TOMEWRIGHT_TEST_HOOKS
  install_test_hooks(main_window.window, main_window.web_view);
#else
  (void)main_window;
#endif

  auto directory = data_dir::resolve_from_process();
  if (!directory) {
    std::fprintf(stderr, "error while running %s: %s\n", product.c_str(), directory.failure().c_str());
    return 1;
  }
  data_dir::record(std::move(directory.value()));

  gtk_main();
  return 0;
}
