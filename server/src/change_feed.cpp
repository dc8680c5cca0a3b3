/*
 * Streams each account's book changes to its watching devices as server-sent events. Database
 * commits reach heard through a Relay shared with the watcher callbacks, and the destructor cuts
 * that link before stopping. heard only queues the account; the single run thread calls look_up,
 * which reads changes past the account's told number and pushes them to each stream. open
 * subscribes a stream before reading last_seq, so a commit landing in between is either held on
 * the stream until its hello is sent or read by a later look-up. mutex_ guards watched_,
 * to_look_up_ and stopping_; database reads happen outside it.
 */
#include "change_feed.h"

#include <algorithm>
#include <cstdio>

#include "request_json.h"

namespace tw {
namespace {

// Event line, data line, then a blank line ending the event: "event: change\ndata:
// {"book":"b1","seq":7}\n\n".
std::string event(const char* name, const json& data) { return std::string("event: ") + name + "\ndata: " + data.dump() + "\n\n"; }

std::string change_event(const BookChange& change) {
  return event("change", json{{"book", change.book}, {"seq", change.seq}});
}

// Counts the other streams of the account: with three streams, each is told "watchers": 2.
std::string watchers_event(std::size_t streams) { return event("watchers", json{{"watchers", streams - 1}}); }

}  // namespace

// Takes each book's highest number from its items and from its own detail and order numbers, then
// sorts by number and keeps the first `limit`. Items of b1 at 5 and a meta_seq of 8 give b1 at 8.
// Callers pass max_listed_changes + 1, so a longer result tells them more changed than can be
// listed.
std::vector<BookChange> changes_after(Transaction& tx, const std::string& account_id, std::int64_t after,
                                      std::size_t limit) {
  std::map<std::string, std::int64_t> latest;
  for (const Row& row : tx.query("SELECT book_id, MAX(seq) FROM items WHERE account_id = $1 AND seq > $2 GROUP BY book_id",
                                 {account_id, after}))
    latest[row.text(0)] = row.integer(1);
  // Details, order and a deletion of the book carry numbers of their own.
  for (const Row& row : tx.query("SELECT id, meta_seq, order_seq FROM books WHERE account_id = $1 AND "
                                 "(meta_seq > $2 OR order_seq > $2)",
                                 {account_id, after})) {
    std::int64_t& seq = latest[row.text(0)];
    seq = std::max({seq, row.integer(1), row.integer(2)});
  }
  std::vector<BookChange> changes;
  for (auto& [book, seq] : latest) changes.push_back(BookChange{book, seq});
  std::sort(changes.begin(), changes.end(), [](const BookChange& a, const BookChange& b) { return a.seq < b.seq; });
  if (changes.size() > limit) changes.resize(limit);
  return changes;
}

// The callbacks hold the Relay, not the feed, and the destructor nulls relay->feed under the
// Relay's mutex, so later callbacks do nothing. The thread starts last, once the watcher is
// registered.
ChangeFeed::ChangeFeed(Database& db) : db_(db), relay_(std::make_shared<Relay>()) {
  relay_->feed = this;
  Database::ChangeWatcher watcher;
  watcher.changed = [relay = relay_](const std::string& account_id, std::int64_t seq) {
    std::lock_guard lock(relay->mutex);
    if (relay->feed) relay->feed->heard(account_id, seq);
  };
  watcher.missed = [relay = relay_] {
    std::lock_guard lock(relay->mutex);
    if (relay->feed) relay->feed->heard_missed();
  };
  db_.watch_changes(std::move(watcher));
  thread_ = std::thread([this] { run(); });
}

// The Relay is cut first so that no callback reaches a half-destroyed feed; then the thread wakes,
// sees stopping_ and is joined, and queued look-ups are dropped.
ChangeFeed::~ChangeFeed() {
  {
    std::lock_guard lock(relay_->mutex);
    relay_->feed = nullptr;
  }
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  work_.notify_all();
  thread_.join();
}

std::shared_ptr<void> ChangeFeed::open(const std::string& account_id, std::optional<std::int64_t> since,
                                       const std::shared_ptr<http::StreamSink>& sink) {
  auto stream = std::make_shared<Stream>();
  stream->sink = sink;
  std::shared_ptr<http::StreamSink> replaced;
  {
    std::lock_guard lock(mutex_);
    Watched& watched = watched_[account_id];
    watched.streams.push_back(stream);
    // Past max_streams_per_account the oldest stream is dropped; it is told "replaced" and ended
    // after the lock is released.
    if (watched.streams.size() > max_streams_per_account) {
      replaced = watched.streams.front()->sink.lock();
      watched.streams.pop_front();
    }
    // Streams without a floor, including this new one, are skipped; the new stream gets its count
    // in its hello.
    tell_watchers(watched);
  }
  if (replaced) {
    replaced->push(event("closed", json{{"reason", "replaced"}}));
    replaced->end();
  }
  // From here the stream is subscribed: whatever commits after the number
  // read below reaches it. Dropping the handle unsubscribes it.
  std::shared_ptr<void> handle(stream.get(), [this, account_id, stream](void*) { close(account_id, stream); });

  std::int64_t now = 0;
  std::vector<BookChange> missed;
  // Missed changes are listed only when the client's since is behind last_seq; with no since, or a
  // since at or past it, none are.
  db_.transact([&](Transaction& tx) {
    auto row = tx.query_one("SELECT last_seq FROM accounts WHERE id = $1", {account_id});
    if (!row) throw std::runtime_error("no such account");
    now = row->integer(0);
    if (since && *since < now) missed = changes_after(tx, account_id, *since, max_listed_changes + 1);
  });

  std::lock_guard lock(mutex_);
  auto found = watched_.find(account_id);
  // The entry is gone when this stream was already replaced and the account's other streams closed
  // meanwhile; nothing is sent.
  if (found == watched_.end()) return handle;
  Watched& watched = found->second;
  // The first stream to get here sets told. A commit heard before that only set heard_early, so a
  // look-up from now is queued.
  if (!watched.told) {
    watched.told = now;
    if (std::exchange(watched.heard_early, false)) {
      to_look_up_.insert(account_id);
      work_.notify_one();
    }
  }
  stream->floor = now;
  std::string text = event("hello", json{{"seq", now}, {"watchers", watched.streams.size() - 1}});
  // More missed changes than can be listed: a single resync goes out instead of the list.
  if (missed.size() > max_listed_changes) text += event("resync", json::object());
  else
    for (const BookChange& change : missed) text += change_event(change);
  // Changes that look_up held while the floor was unset; those at or below now are already covered
  // by the hello's number.
  for (const BookChange& change : stream->held)
    if (change.seq > now) text += change_event(change);
  stream->held.clear();
  sink->push(std::move(text));
  return handle;
}

std::size_t ChangeFeed::streams() const {
  std::lock_guard lock(mutex_);
  std::size_t n = 0;
  for (const auto& [id, watched] : watched_) n += watched.streams.size();
  return n;
}

// Called by the handle's deleter. The account's entry is erased with its last stream, so heard
// then ignores the account, and a later open sets told afresh.
void ChangeFeed::close(const std::string& account_id, const std::shared_ptr<Stream>& stream) {
  std::lock_guard lock(mutex_);
  auto found = watched_.find(account_id);
  if (found == watched_.end()) return;
  auto& streams = found->second.streams;
  auto at = std::find(streams.begin(), streams.end(), stream);
  if (at == streams.end()) return;
  streams.erase(at);
  if (streams.empty()) watched_.erase(found);
  else tell_watchers(found->second);
}

void ChangeFeed::tell_watchers(Watched& watched) {
  std::string text = watchers_event(watched.streams.size());
  for (const auto& stream : watched.streams)
    if (stream->floor)
      if (auto sink = stream->sink.lock()) sink->push(text);
}

void ChangeFeed::heard(const std::string& account_id, std::int64_t seq) {
  std::lock_guard lock(mutex_);
  auto found = watched_.find(account_id);
  // Nobody of this account watches here: a commit costs the feed nothing.
  if (found == watched_.end()) return;
  Watched& watched = found->second;
  if (!watched.told) {
    watched.heard_early = true;
    return;
  }
  // A number at or below told was already reported. to_look_up_ is a set, so many commits before
  // the thread runs cost one look-up.
  if (seq <= *watched.told) return;
  to_look_up_.insert(account_id);
  work_.notify_one();
}

void ChangeFeed::heard_missed() {
  std::lock_guard lock(mutex_);
  // A missed notice means commits may have gone unheard, so every account that has been told
  // anything is looked up again.
  for (auto& [account_id, watched] : watched_)
    if (watched.told) to_look_up_.insert(account_id);
  work_.notify_one();
}

void ChangeFeed::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    work_.wait(lock, [&] { return stopping_ || !to_look_up_.empty(); });
    if (stopping_) return;
    std::string account_id = *to_look_up_.begin();
    to_look_up_.erase(to_look_up_.begin());
    // Unlocked during the look-up so that open, close and heard go on while the database is read.
    lock.unlock();
    look_up(account_id);
    lock.lock();
  }
}

// Reads what changed since the streams were last told and tells them. One
// thread looks up, so every change is told once, in number order.
void ChangeFeed::look_up(const std::string& account_id) {
  std::int64_t after;
  {
    std::lock_guard lock(mutex_);
    auto found = watched_.find(account_id);
    // Nothing is due when the account is no longer watched, or when nothing was told yet; open's
    // own read covers that case.
    if (found == watched_.end() || !found->second.told) return;
    after = *found->second.told;
  }
  std::vector<BookChange> changes;
  try {
    db_.transact([&](Transaction& tx) { changes = changes_after(tx, account_id, after, max_listed_changes + 1); });
  } catch (const std::exception& e) {
    // The next commit of the account looks again from the same number.
    std::fprintf(stderr, "tomewright-account: reading changes for a stream: %s\n", e.what());
    return;
  }
  if (changes.empty()) return;
  std::lock_guard lock(mutex_);
  auto found = watched_.find(account_id);
  if (found == watched_.end()) return;
  Watched& watched = found->second;
  // The list holds at most max_listed_changes + 1 entries, so more than max_listed_changes means
  // at least one change was cut off.
  const bool too_many = changes.size() > max_listed_changes;
  for (const auto& stream : watched.streams) {
    // A stream still inside open keeps the changes for its hello.
    if (!stream->floor) {
      stream->held.insert(stream->held.end(), changes.begin(), changes.end());
      continue;
    }
    std::string text;
    if (too_many) text = event("resync", json::object());
    else
      for (const BookChange& change : changes)
        if (change.seq > *stream->floor) text += change_event(change);
    if (!text.empty())
      if (auto sink = stream->sink.lock()) sink->push(std::move(text));
  }
  std::int64_t last = std::max_element(changes.begin(), changes.end(), [](const BookChange& a, const BookChange& b) {
                        return a.seq < b.seq;
                      })->seq;
  // told only moves forward; after a resync it still jumps to the highest number read, which is
  // the last of the truncated list.
  watched.told = std::max(*watched.told, last);
}

}  // namespace tw
