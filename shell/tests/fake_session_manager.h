// A session manager on the session bus, as GNOME's answers applications: it
// registers them as clients, takes and releases their inhibitions, and asks
// them whether the session may end. The program under test talks to it
// through GTK, as it would to the desktop's.
#pragma once

#include <gio/gio.h>

#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tomewright::testing_support {

struct Inhibition {
  std::string application_id;
  guint window = 0;  // the toplevel's window-system id
  std::string reason;
  guint flags = 0;
  guint cookie = 0;
  bool released = false;
};

struct Client {
  std::string application_id;
  std::string path;
  int end_session_responses = 0;
};

struct SessionLog {
  std::vector<Client> clients;  // in the order they registered
  std::vector<Inhibition> inhibitions;

  // The client registered as `application_id`, or none.
  const Client* client(const std::string& application_id) const;
};

class FakeSessionManager {
 public:
  // Owns org.gnome.SessionManager on the session bus; throws when it cannot.
  FakeSessionManager();
  ~FakeSessionManager();
  FakeSessionManager(const FakeSessionManager&) = delete;
  FakeSessionManager& operator=(const FakeSessionManager&) = delete;

  SessionLog log() const;
  // Whether `condition` holds of the log within `attempts` tries 100 ms apart.
  bool wait_for(const std::function<bool(const SessionLog&)>& condition, int attempts = 100) const;

  // Asks the client whether the session may end (the start of a log-out).
  void query_end(const Client& client);
  // Tells the client that the session ends now.
  void end_session(const Client& client);

 private:
  static void on_method(GDBusConnection*, const char* sender, const char* path, const char* interface,
                        const char* method, GVariant* parameters, GDBusMethodInvocation* invocation,
                        gpointer self) noexcept;
  void answer(const std::string& path, const std::string& method, GVariant* parameters,
              GDBusMethodInvocation* invocation);
  std::string add_client(const char* application_id);
  void emit(const Client& client, const char* signal, GVariant* parameters);
  void release() noexcept;

  static const GDBusInterfaceVTable vtable_;

  mutable std::mutex mutex_;
  SessionLog log_;
  guint next_cookie_ = 1;
  GMainContext* context_ = nullptr;
  GMainLoop* loop_ = nullptr;
  GDBusConnection* connection_ = nullptr;
  GDBusNodeInfo* interfaces_ = nullptr;
  std::vector<guint> registrations_;
  std::thread thread_;
};

}  // namespace tomewright::testing_support
