/*
 * Stands up GNOME's session manager on the session bus for tests. It has its own connection and a
 * GLib main context that a dedicated thread runs, so bus calls are answered while the test thread
 * blocks. The constructor parses the interface description, connects, registers the manager object
 * and claims the well-known name; at the first step that fails it calls release and throws. Calls
 * on the manager or a client object pass through on_method to answer, which updates the log under
 * the mutex. Tests read copies through log and wait_for, and push QueryEndSession or EndSession to
 * a client's object through emit.
 */
#include "fake_session_manager.h"

#include <chrono>
#include <utility>
#include <stdexcept>

namespace tomewright::testing_support {

namespace {

constexpr const char* bus_name = "org.gnome.SessionManager";
constexpr const char* manager_path = "/org/gnome/SessionManager";
constexpr const char* client_interface = "org.gnome.SessionManager.ClientPrivate";

// The parts of GNOME's session manager interfaces that GTK applications use.
constexpr const char* introspection = R"XML(<node>
  <interface name="org.gnome.SessionManager">
    <method name="RegisterClient">
      <arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="o" direction="out"/>
    </method>
    <method name="UnregisterClient"><arg type="o" direction="in"/></method>
    <method name="Inhibit">
      <arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
      <arg type="u" direction="in"/><arg type="u" direction="out"/>
    </method>
    <method name="Uninhibit"><arg type="u" direction="in"/></method>
    <method name="IsInhibited"><arg type="u" direction="in"/><arg type="b" direction="out"/></method>
  </interface>
  <interface name="org.gnome.SessionManager.ClientPrivate">
    <method name="EndSessionResponse"><arg type="b" direction="in"/><arg type="s" direction="in"/></method>
    <signal name="Stop"/>
    <signal name="QueryEndSession"><arg type="u"/></signal>
    <signal name="EndSession"><arg type="u"/></signal>
    <signal name="CancelEndSession"/>
  </interface>
</node>)XML";

// Frees error after copying its message, so callers must not use it afterwards; a null error reads
// as "unknown".
std::runtime_error bus_error(const char* what, GError* error) {
  std::string text = std::string(what) + ": " + (error ? error->message : "unknown");
  g_clear_error(&error);
  return std::runtime_error(text);
}

}  // namespace

// Only method calls are served; the interfaces declare no properties, so the get and set handlers
// stay null.
const GDBusInterfaceVTable FakeSessionManager::vtable_ = {on_method, nullptr, nullptr, {}};

FakeSessionManager::FakeSessionManager() : context_(g_main_context_new()) {
  GError* error = nullptr;
  interfaces_ = g_dbus_node_info_new_for_xml(introspection, &error);
  // Skipped when the XML did not parse, which leaves that step's error for the throw below.
  g_autofree char* address = interfaces_ ? g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, &error) : nullptr;
  if (!address) {
    release();
    throw bus_error("no session bus", error);
  }
  // Method calls are dispatched in the context that is the thread's default
  // while the objects are registered: the manager's own, run by its thread.
  g_main_context_push_thread_default(context_);
  connection_ = g_dbus_connection_new_for_address_sync(
      address,
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, &error);
  // If the connection failed, nothing is registered, so the empty check below throws with the
  // connection's error.
  if (connection_) {
    const guint id = g_dbus_connection_register_object(connection_, manager_path, interfaces_->interfaces[0],
                                                       &vtable_, this, nullptr, &error);
    if (id) registrations_.push_back(id);
  }
  g_main_context_pop_thread_default(context_);
  if (registrations_.empty()) {
    release();
    throw bus_error("session manager objects", error);
  }
  // If the call itself fails, reply is null and outcome stays 0, so the throw carries the call's
  // error. Any other outcome than primary owner also throws, with "unknown" as the detail.
  g_autoptr(GVariant) reply = g_dbus_connection_call_sync(
      connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
      g_variant_new("(su)", bus_name, 4u /* do not queue */), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1,
      nullptr, &error);
  guint32 outcome = 0;
  if (reply) g_variant_get(reply, "(u)", &outcome);
  if (outcome != 1 /* primary owner */) {
    release();
    throw bus_error("the session manager's name is taken", error);
  }
  loop_ = g_main_loop_new(context_, FALSE);
  // The loop runs with context_ as the thread default, so the method calls registered above are
  // dispatched on this thread.
  thread_ = std::thread([this] {
    g_main_context_push_thread_default(context_);
    g_main_loop_run(loop_);
    g_main_context_pop_thread_default(context_);
  });
}

FakeSessionManager::~FakeSessionManager() { release(); }

void FakeSessionManager::release() noexcept {
  if (loop_) {
    // Quit from inside the loop: a quit before it runs would be lost.
    g_main_context_invoke(context_, +[](gpointer loop) noexcept -> gboolean {
      g_main_loop_quit(static_cast<GMainLoop*>(loop));
      return G_SOURCE_REMOVE;
    }, loop_);
    if (thread_.joinable()) thread_.join();
    g_clear_pointer(&loop_, g_main_loop_unref);
  }
  // The join above comes first, so no handler is still adding client registrations while they are
  // removed.
  for (guint id : registrations_) g_dbus_connection_unregister_object(connection_, id);
  registrations_.clear();
  if (connection_) g_dbus_connection_close_sync(connection_, nullptr, nullptr);
  g_clear_object(&connection_);
  g_clear_pointer(&interfaces_, g_dbus_node_info_unref);
  g_clear_pointer(&context_, g_main_context_unref);
}

void FakeSessionManager::on_method(GDBusConnection*, const char*, const char* path, const char*, const char* method,
                                   GVariant* parameters, GDBusMethodInvocation* invocation, gpointer self) noexcept {
  // answer can throw from add_client; the exception is turned into a D-Bus failure reply because
  // nothing may escape into GLib's dispatch.
  try {
    static_cast<FakeSessionManager*>(self)->answer(path, method, parameters, invocation);
  } catch (const std::exception& error) {
    g_dbus_method_invocation_return_error(invocation, G_DBUS_ERROR, G_DBUS_ERROR_FAILED, "%s", error.what());
  }
}

// Each client gets an object of its own, on which it hears the session's questions.
std::string FakeSessionManager::add_client(const char* application_id) {
  // Paths count up from the number of clients so far, so the third registration gets
  // /org/gnome/SessionManager/Client3. Called from answer with mutex_ held, which guards log_.
  const std::string path = std::string(manager_path) + "/Client" + std::to_string(log_.clients.size() + 1);
  GError* error = nullptr;
  // The client object carries only the ClientPrivate interface and is served by the same vtable
  // and this object.
  const guint id = g_dbus_connection_register_object(connection_, path.c_str(), interfaces_->interfaces[1], &vtable_,
                                                     this, nullptr, &error);
  if (!id) throw bus_error("client object", error);
  registrations_.push_back(id);
  log_.clients.push_back({application_id, path, 0});
  return path;
}

void FakeSessionManager::answer(const std::string& path, const std::string& method, GVariant* parameters,
                                GDBusMethodInvocation* invocation) {
  // Runs on the manager's thread; holding mutex_ for the whole call keeps log copies from seeing
  // half an update.
  std::lock_guard lock(mutex_);
  if (method == "RegisterClient") {
    const char* application_id = nullptr;
    // The second string is not read.
    g_variant_get(parameters, "(&s&s)", &application_id, nullptr);
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(o)", add_client(application_id).c_str()));
  } else if (method == "Inhibit") {
    Inhibition inhibition;
    const char* application_id = nullptr;
    const char* reason = nullptr;
    g_variant_get(parameters, "(&su&su)", &application_id, &inhibition.window, &reason, &inhibition.flags);
    inhibition.application_id = application_id;
    inhibition.reason = reason;
    // Cookies start at 1 and rise with each call, so the first two inhibitions get 1 and 2 and
    // none is reused.
    inhibition.cookie = next_cookie_++;
    log_.inhibitions.push_back(inhibition);
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", inhibition.cookie));
  } else if (method == "Uninhibit") {
    guint cookie = 0;
    g_variant_get(parameters, "(u)", &cookie);
    // Inhibitions are marked rather than erased, so the log keeps their history; an unknown cookie
    // changes nothing and still gets a success reply.
    for (Inhibition& inhibition : log_.inhibitions) {
      if (inhibition.cookie == cookie) inhibition.released = true;
    }
    g_dbus_method_invocation_return_value(invocation, nullptr);
  } else if (method == "IsInhibited") {
    guint flags = 0;
    g_variant_get(parameters, "(u)", &flags);
    bool held = false;
    // Held when any unreleased inhibition shares a flag bit with the query: one taken with flags 4
    // answers true for 12 (4 & 12 = 4) and false for 8, and a query of 0 is always false.
    for (const Inhibition& inhibition : log_.inhibitions) held = held || (!inhibition.released && (inhibition.flags & flags));
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(b)", held));
  } else if (method == "EndSessionResponse") {
    for (Client& client : log_.clients) {
      // Responses are counted per client object path; the call's arguments are not read.
      if (client.path == path) ++client.end_session_responses;
    }
    g_dbus_method_invocation_return_value(invocation, nullptr);
  } else {
    g_dbus_method_invocation_return_value(invocation, nullptr);  // UnregisterClient
  }
}

SessionLog FakeSessionManager::log() const {
  std::lock_guard lock(mutex_);
  return log_;
}

bool FakeSessionManager::wait_for(const std::function<bool(const SessionLog&)>& condition, int attempts) const {
  // Each try checks a fresh copy, so condition runs without the lock held. With the default 100
  // tries this waits about 10 s, and one more check follows the last sleep.
  for (int i = 0; i < attempts; ++i) {
    if (condition(log())) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return condition(log());
}

void FakeSessionManager::emit(const Client& client, const char* signal, GVariant* parameters) {
  GError* error = nullptr;
  // A null destination broadcasts the signal from the client's object path on the ClientPrivate
  // interface, and it is sent from the caller's thread.
  if (!g_dbus_connection_emit_signal(connection_, nullptr, client.path.c_str(), client_interface, signal, parameters,
                                     &error)) {
    throw bus_error(signal, error);
  }
}

// The flags argument is always 0, here and in end_session.
void FakeSessionManager::query_end(const Client& client) { emit(client, "QueryEndSession", g_variant_new("(u)", 0u)); }

void FakeSessionManager::end_session(const Client& client) { emit(client, "EndSession", g_variant_new("(u)", 0u)); }

// Returns the first client registered under that id; the pointer lives only as long as this log
// copy and its clients vector.
const Client* SessionLog::client(const std::string& application_id) const {
  for (const Client& client : clients) {
    if (client.application_id == application_id) return &client;
  }
  return nullptr;
}

}  // namespace tomewright::testing_support
