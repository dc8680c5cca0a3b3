/*
 * Assembles the whole service and hands its lifecycle to the HTTP server. State builds its members
 * in declaration order, so each can refer to those before it: the database, the change feed over
 * it, the Google keys, the shared Services, the router and the server. The constructor migrates
 * the database, stores its epoch in Services, and registers cross-origin handling and every route
 * group. Static files serve as the fallback when a web directory is configured. bind picks the
 * port and, when asked, rewrites the origin to match; the other methods forward to the server.
 */
#include "account_service.h"

#include <stdexcept>

#include "api_call.h"
#include "change_feed.h"
#include "database_epoch.h"
#include "google_keys.h"
#include "http/cross_origin.h"
#include "http/http_server.h"
#include "http/static_files.h"
#include "migrations.h"
#include "routes.h"

namespace tw {
namespace {

// Copies the configuration's connection limits; the minimum answer pace is configured in KiB per
// second and converted to bytes, so 4 becomes 4096.
http::ServerOptions server_options(const ServiceConfig& config) {
  http::ServerOptions options;
  options.workers = config.threads;
  options.connections_per_address = config.connections_per_address;
  options.max_connections = config.max_connections;
  options.trust_proxy = config.trust_proxy;
  options.answer_pace = {.grace = std::chrono::milliseconds(config.answer_grace_ms),
                         .min_bytes_per_second = static_cast<std::size_t>(config.min_answer_kib_per_second) * 1024};
  return options;
}

}  // namespace

// Members are destroyed in reverse order, so the server goes before the feed, and the feed before
// the database it watches.
struct AccountService::State {
  ServiceConfig config;
  std::unique_ptr<Database> db;
  // Before the server: its streams hold the feed's handles until they close.
  ChangeFeed changes;
  GoogleKeys google_keys;
  Services services;
  http::Router router;
  http::HttpServer server;

  // The epoch starts empty in this Services and is filled in by the constructor once migration has
  // run.
  explicit State(ServiceConfig c)
      : config(std::move(c)),
        db(open_database(config.database, static_cast<std::size_t>(config.database_connections))),
        changes(*db),
        google_keys(config.google_keys_url),
        services{*db, config, google_keys, {}, &changes},
        server(router, server_options(config)) {}
};

AccountService::AccountService(ServiceConfig config) : state_(std::make_unique<State>(std::move(config))) {
  migrate(*state_->db);
  // Set after migrate and before any route is registered.
  state_->services.epoch = database_epoch(*state_->db);
  auto& router = state_->router;
  auto& services = state_->services;
  http::add_cross_origin(router, state_->config);
  add_session_routes(router, services);
  add_library_routes(router, services);
  add_passkey_routes(router, services);
  add_recovery_routes(router, services);
  add_google_routes(router, services);
  add_desktop_routes(router, services);
  add_device_routes(router, services);
  add_history_routes(router, services);
  add_event_routes(router, services);
  // Requests that match no route go to the static files; with no web directory there is no
  // fallback.
  if (!state_->config.web_dir.empty()) router.fallback(http::static_files(state_->config.web_dir));
}

AccountService::~AccountService() = default;

int AccountService::bind() {
  auto& c = state_->config;
  c.listen_port = state_->server.bind(c.listen_host, c.listen_port);
  if (c.origin_follows_port) c.origin = c.origin.substr(0, c.origin.rfind(':') + 1) + std::to_string(c.listen_port);
  return c.listen_port;
}

void AccountService::stop_on_signals() { state_->server.stop_on_signals(); }

void AccountService::serve() { state_->server.serve(); }

void AccountService::stop() { state_->server.stop(); }

const ServiceConfig& AccountService::config() const { return state_->config; }

}  // namespace tw
