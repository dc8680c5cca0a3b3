#pragma once
// The open connections: how many each client address holds, capped, and a
// way to close them all when the service stops. Safe from any thread.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace tw::http {

// What the registry can ask of a connection when the service stops.
class Closable {
 public:
  virtual ~Closable() = default;
  // Finishes the request in hand without keep-alive, or closes at once when
  // idle or still reading. Called from any thread.
  virtual void close_soon() = 0;
};

class ConnectionRegistry {
 public:
  // `per_address` 0 counts connections without a per-address cap (behind a
  // proxy every connection comes from the proxy).
  ConnectionRegistry(int per_address, int total) : per_address_(per_address), total_(total) {}

  // Holds one connection's place; releases it exactly once, when destroyed.
  class Ticket {
   public:
    Ticket(ConnectionRegistry* registry, std::uint64_t id) : registry_(registry), id_(id) {}
    Ticket(Ticket&& other) noexcept : registry_(std::exchange(other.registry_, nullptr)), id_(other.id_) {}
    Ticket& operator=(Ticket&&) = delete;
    ~Ticket();
    // The connection to close when the service stops.
    void watch(std::weak_ptr<Closable> connection);

   private:
    ConnectionRegistry* registry_;
    std::uint64_t id_;
  };

  // A place for a connection from this address, or none when the address or
  // the service is full, or the service is stopping.
  std::optional<Ticket> admit(const std::string& address);
  // Refuses new connections and asks every open one to close.
  void close_all();
  std::size_t open() const;

 private:
  struct Entry {
    std::string bucket;
    std::weak_ptr<Closable> connection;
  };
  void release(std::uint64_t id);

  const int per_address_;
  const int total_;
  mutable std::mutex mutex_;
  bool closing_ = false;
  std::uint64_t next_id_ = 0;
  std::map<std::uint64_t, Entry> entries_;
  std::map<std::string, int> per_bucket_;
};

}  // namespace tw::http
