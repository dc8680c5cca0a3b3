#include "http/connection_registry.h"

#include <vector>

#include "client_address.h"

namespace tw::http {

ConnectionRegistry::Ticket::~Ticket() {
  if (registry_) registry_->release(id_);
}

void ConnectionRegistry::Ticket::watch(std::weak_ptr<Closable> connection) {
  bool closing;
  {
    std::lock_guard lock(registry_->mutex_);
    registry_->entries_[id_].connection = connection;
    closing = registry_->closing_;
  }
  // Stopping began between admission and now: close this one too.
  if (closing)
    if (auto c = connection.lock()) c->close_soon();
}

namespace {
int count_of(const std::map<std::string, int>& counts, const std::string& key) {
  auto it = counts.find(key);
  return it == counts.end() ? 0 : it->second;
}
}  // namespace

bool ConnectionRegistry::room_for(const std::string& bucket, const std::string& site,
                                  std::shared_ptr<Closable>& evict) {
  int open = static_cast<int>(entries_.size());
  if (per_address_ <= 0) return open < total_;
  int held = count_of(per_bucket_, bucket), site_held = count_of(per_site_, site);
  // An IPv6 /48 holds several /64s' worth, an IPv4 address (its own site) its own.
  int site_cap = site == bucket ? per_address_ : 4 * per_address_;
  if (held >= per_address_ || site_held >= site_cap) return false;
  if (open < total_ - total_ / 4) return true;
  // Places run short: only sites (an IPv4 address, an IPv6 /48) holding few get more.
  if (site_held >= few_places) return false;
  if (open < total_) return true;
  // Full: the oldest idle connection of a site holding many makes room.
  for (auto& [id, entry] : entries_) {
    if (entry.evicted || count_of(per_site_, entry.site) < few_places) continue;
    auto c = entry.connection.lock();
    if (!c || !c->idle()) continue;
    entry.evicted = true;
    evict = std::move(c);
    return true;
  }
  return false;
}

std::optional<ConnectionRegistry::Ticket> ConnectionRegistry::admit(const std::string& address) {
  std::string bucket = address_bucket(address), site = site_bucket(address);
  std::shared_ptr<Closable> evict;
  std::optional<Ticket> ticket;
  {
    std::lock_guard lock(mutex_);
    if (closing_ || !room_for(bucket, site, evict)) return std::nullopt;
    ++per_bucket_[bucket];
    ++per_site_[site];
    std::uint64_t id = ++next_id_;
    entries_[id] = Entry{std::move(bucket), std::move(site), {}, false};
    ticket.emplace(this, id);
  }
  // Outside the lock: closing releases its ticket.
  if (evict) evict->close_soon();
  return ticket;
}

void ConnectionRegistry::release(std::uint64_t id) {
  std::lock_guard lock(mutex_);
  auto it = entries_.find(id);
  if (it == entries_.end()) return;
  if (--per_bucket_[it->second.bucket] <= 0) per_bucket_.erase(it->second.bucket);
  if (--per_site_[it->second.site] <= 0) per_site_.erase(it->second.site);
  entries_.erase(it);
}

void ConnectionRegistry::close_all() {
  std::vector<std::shared_ptr<Closable>> open;
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
    for (auto& [id, entry] : entries_)
      if (auto c = entry.connection.lock()) open.push_back(std::move(c));
  }
  // Outside the lock: closing may release tickets.
  for (auto& c : open) c->close_soon();
}

std::size_t ConnectionRegistry::open() const {
  std::lock_guard lock(mutex_);
  return entries_.size();
}

}  // namespace tw::http
