// The program's one application object: it owns the window, the webview's
// context and the command bridge, and it is the only running instance.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "asset_table.h"
#include "command_bridge.h"
#include "config.h"
#include "exit_guard.h"
#include "glib_ptr.h"
#include "logout_hold.h"
#include "main_window.h"
#include "result.h"
#include "script_channel.h"

namespace tomewright {

struct AppOptions {
  bool developer_tools = false;
  // The name a second start finds the first by; the program's identifier.
  std::string application_id{config::identifier};
  // Called once the window is open (the test build attaches its automation here).
  std::function<void(const MainWindow&)> window_opened;
  // Called when a second start brought the running window forward.
  std::function<void()> window_presented;
  // Test builds only: a local fake of Google's token endpoint, reached over plain
  // HTTP, and the client id to present there.
  std::string google_token_endpoint;
  std::string google_client_id;
};

class DesktopApp {
 public:
  // Everything but the window; GTK must already be initialised. The failure
  // text says why the program cannot run.
  static Result<std::unique_ptr<DesktopApp>> create(AppOptions options);
  ~DesktopApp();
  DesktopApp(const DesktopApp&) = delete;
  DesktopApp& operator=(const DesktopApp&) = delete;

  // Runs until the window is gone; a second start hands over to the first
  // and returns at once.
  int run(int argc, char** argv);

 private:
  explicit DesktopApp(AppOptions options);

  static void on_activate(GtkApplication*, gpointer self) noexcept;
  static gboolean on_signal(gpointer self) noexcept;
  void activate();
  void register_instance();

  AppOptions options_;
  GObjectPtr<GtkApplication> application_;
  GObjectPtr<WebKitUserContentManager> content_;
  CommandBridge bridge_;
  std::unique_ptr<ScriptChannel> channel_;
  AssetTable assets_;
  GObjectPtr<WebKitWebContext> context_;
  std::optional<MainWindow> window_;
  bool window_gone_ = false;
  std::unique_ptr<ExitGuard> exit_guard_;
  std::unique_ptr<LogoutHold> logout_hold_;
  std::vector<guint> signal_sources_;
};

}  // namespace tomewright
