#pragma once
// The places of open connections (or, behind a proxy, of requests in hand):
// how many each client address holds, capped, and a way to close them all
// when the service stops. Every long-lived use of a client's place (a
// connection, a stream of events) takes a ticket here. Safe from any thread.
//
// Places are shared so that a crowd of addresses cannot shut others out:
// an address (an IPv6 /64) holds at most `per_address`, an IPv6 /48 four
// times that; beyond three quarters full, a site (an IPv4 address or an IPv6
// /48) that already holds `few_places` gets no more; and when full, a newcomer holding fewer
// takes the place of the oldest idle connection of one that holds more.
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
  // True while it waits for a request and has none in hand.
  virtual bool idle() const = 0;
};

// What an address holding few places may still get when places run short.
inline constexpr int few_places = 8;

class ConnectionRegistry {
 public:
  // `per_address` 0 counts places without any per-address cap or share
  // (behind a proxy every connection comes from the proxy).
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

  // A place for a connection from this address, or none when the address
  // has had its share, the service is full, or the service is stopping.
  std::optional<Ticket> admit(const std::string& address);
  // Refuses new connections and asks every open one to close.
  void close_all();
  std::size_t open() const;

 private:
  struct Entry {
    std::string bucket, site;
    std::weak_ptr<Closable> connection;
    bool evicted = false;
  };
  void release(std::uint64_t id);
  // Whether a newcomer of this bucket and site may take a place, evicting an
  // idle one into `evict` when the service is full.
  bool room_for(const std::string& bucket, const std::string& site, std::shared_ptr<Closable>& evict);

  const int per_address_;
  const int total_;
  mutable std::mutex mutex_;
  bool closing_ = false;
  std::uint64_t next_id_ = 0;
  std::map<std::uint64_t, Entry> entries_;
  std::map<std::string, int> per_bucket_, per_site_;
};

}  // namespace tw::http
