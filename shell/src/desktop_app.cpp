#include "desktop_app.h"

#include <glib-unix.h>

#include <csignal>
#include <cstdio>
#include <string>

#include "asset_scheme.h"
#include "config.h"
#include "data_dir.h"
#include "downloads.h"
#include "glib_error.h"
#include "shell_commands.h"
#include "web_context.h"

namespace tomewright {

DesktopApp::DesktopApp(AppOptions options)
    : options_(std::move(options)),
      content_(webkit_user_content_manager_new()),
      assets_(compiled_assets()) {}

Result<std::unique_ptr<DesktopApp>> DesktopApp::create(AppOptions options) {
  std::unique_ptr<DesktopApp> app(new DesktopApp(std::move(options)));
  auto channel = ScriptChannel::create(app->content_.get(), app->bridge_);
  if (!channel) return Failure{channel.failure()};
  app->channel_ = std::move(channel.value());
  app->channel_->install_url_opener();
  app->channel_->install_downloads();
  auto google = google::GoogleConfig::deployed();
  if (!app->options_.google_token_endpoint.empty()) {
    google.token_endpoint = app->options_.google_token_endpoint;
    google.allow_plain_http = true;
    google.client_id = app->options_.google_client_id;
  }
  register_shell_commands(app->bridge_, google);
  app->channel_->install_command_bridge();

  app->context_.reset(new_persistent_web_context());
  register_asset_scheme(app->context_.get(), app->assets_);
  keep_downloads(app->context_.get());

  // Recorded before the main loop runs, so before the page can send a command.
  auto directory = data_dir::resolve_from_process();
  if (!directory) return Failure{directory.failure()};
  data_dir::record(std::move(directory.value()));

  app->application_.reset(gtk_application_new(app->options_.application_id.c_str(), G_APPLICATION_DEFAULT_FLAGS));
  // Known to the session manager, which then asks before it logs out and lets
  // the window hold the log-out while the page saves.
  g_object_set(app->application_.get(), "register-session", TRUE, nullptr);
  g_signal_connect(app->application_.get(), "activate", G_CALLBACK(on_activate), app.get());
  return app;
}

DesktopApp::~DesktopApp() {
  for (guint source : signal_sources_) g_source_remove(source);
  logout_hold_.reset();
  exit_guard_.reset();
  if (application_) g_signal_handlers_disconnect_by_data(application_.get(), this);
}

// Two writers on the same storage would overwrite each other, so a second
// start only brings the first window forward. Without a session bus there is
// no way to find the first instance, and the program runs on its own rather
// than not at all.
void DesktopApp::register_instance() {
  GApplication* application = G_APPLICATION(application_.get());
  g_autoptr(GError) error = nullptr;
  if (g_application_register(application, nullptr, &error)) return;
  std::fprintf(stderr, "%s runs without single-instance check: %s\n",
               std::string(config::product_name).c_str(), glib_failure(error, "no session bus").text.c_str());
  g_application_set_flags(application, G_APPLICATION_NON_UNIQUE);
  g_application_register(application, nullptr, nullptr);
}

int DesktopApp::run(int argc, char** argv) {
  register_instance();
  if (!g_application_get_is_remote(G_APPLICATION(application_.get()))) {
    // Log-out and Ctrl+C close the window the way its close button does.
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
      signal_sources_.push_back(g_unix_signal_add(signal, on_signal, this));
    }
  }
  return g_application_run(G_APPLICATION(application_.get()), argc, argv);
}

void DesktopApp::on_activate(GtkApplication*, gpointer self) noexcept {
  try {
    static_cast<DesktopApp*>(self)->activate();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "error while running %s: %s\n", std::string(config::product_name).c_str(),
                 error.what());
  }
}

void DesktopApp::activate() {
  if (window_) {
    // A start that arrives while the window is already going finds nothing to show.
    if (window_gone_) return;
    gtk_window_present(GTK_WINDOW(window_->window));
    if (options_.window_presented) options_.window_presented();
    return;
  }
  window_ = open_main_window(application_.get(), context_.get(), content_.get(), options_.developer_tools);
  g_signal_connect_swapped(window_->window, "destroy", G_CALLBACK(+[](gpointer self) noexcept {
                             static_cast<DesktopApp*>(self)->window_gone_ = true;
                           }),
                           this);
  channel_->set_web_view(window_->web_view);
  exit_guard_ = std::make_unique<ExitGuard>(window_->window, window_->web_view);
  logout_hold_ = std::make_unique<LogoutHold>(application_.get(), window_->window, window_->web_view);
  if (options_.window_opened) options_.window_opened(*window_);
}

gboolean DesktopApp::on_signal(gpointer self) noexcept {
  auto* app = static_cast<DesktopApp*>(self);
  if (app->exit_guard_) {
    app->exit_guard_->request_exit(false);
  } else {
    g_application_quit(G_APPLICATION(app->application_.get()));
  }
  return G_SOURCE_CONTINUE;
}

}  // namespace tomewright
