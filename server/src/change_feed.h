#pragma once
// Devices watching an account hear of each accepted change as it commits: one
// event per change of a book, {book, seq}, never its text. The device then
// runs that book's exchange. A stream subscribes before it reads the account's
// number, sends what is newer than the device's cursor, then goes live, so no
// change falls between the two. Commits are heard through the database
// (Database::watch_changes), so several processes on one PostgreSQL database
// tell each other's streams too; what changed is read back from the database.
//
// The stream, as it travels (text/event-stream):
//   event: hello     data: {"seq": the account's number now, "watchers": n}
//   event: change    data: {"book": id, "seq": number}
//   event: watchers  data: {"watchers": n}
//   event: resync    data: {}         (too much to list: run a full pass)
//   event: closed    data: {"reason": "replaced"}  (the account's oldest
//                    stream, closed for a newer one: do not fight back)
//   ":" lines        heartbeats
// `watchers` counts the account's other streams in this process, so a device
// knows whether another one is watching and its words are worth sending at once.
#include <condition_variable>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "database.h"
#include "http/request.h"

namespace tw {

// Streams one account may hold at once (a writer's devices and tabs); a newer
// one closes the oldest.
inline constexpr std::size_t max_streams_per_account = 10;
// Books listed at the start of a stream; beyond, the device is told to run a full pass.
inline constexpr std::size_t max_listed_changes = 1000;

// One change of a book: its latest number.
struct BookChange {
  std::string book;
  std::int64_t seq;
};

// The account's changed books after `after`, each with its latest number,
// oldest first, at most `limit` of them.
std::vector<BookChange> changes_after(Transaction& tx, const std::string& account_id, std::int64_t after,
                                      std::size_t limit);

class ChangeFeed {
 public:
  // Starts hearing the database's commits; the database outlives the feed.
  explicit ChangeFeed(Database& db);
  ~ChangeFeed();
  ChangeFeed(const ChangeFeed&) = delete;
  ChangeFeed& operator=(const ChangeFeed&) = delete;

  // Opens a stream of the account's changes into `sink`, listing first those
  // after `since` when given. The stream lasts while the handle is held.
  // Reads the database; throws when it cannot.
  std::shared_ptr<void> open(const std::string& account_id, std::optional<std::int64_t> since,
                             const std::shared_ptr<http::StreamSink>& sink);
  // Streams open in this process.
  std::size_t streams() const;

 private:
  struct Stream {
    std::weak_ptr<http::StreamSink> sink;
    std::optional<std::int64_t> floor;  // changes up to here were listed or are the device's to pull
    std::vector<BookChange> held;       // heard before the floor was known
  };
  struct Watched {
    std::list<std::shared_ptr<Stream>> streams;  // oldest first
    std::optional<std::int64_t> told;            // changes up to here were told to every stream
    bool heard_early = false;                    // a commit came before `told` was known
  };

  void close(const std::string& account_id, const std::shared_ptr<Stream>& stream);
  void heard(const std::string& account_id, std::int64_t seq);
  void heard_missed();
  void look_up(const std::string& account_id);
  void run();
  void tell_watchers(Watched& watched);

  // What the database calls; outlives the feed, which unhooks itself first.
  struct Relay {
    std::mutex mutex;
    ChangeFeed* feed = nullptr;
  };

  Database& db_;
  std::shared_ptr<Relay> relay_;
  mutable std::mutex mutex_;
  std::condition_variable work_;
  std::map<std::string, Watched> watched_;
  std::set<std::string> to_look_up_;
  bool stopping_ = false;
  std::thread thread_;  // last: started once everything else is in place
};

}  // namespace tw
