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

std::optional<ConnectionRegistry::Ticket> ConnectionRegistry::admit(const std::string& address) {
  std::string bucket = address_bucket(address);
  std::lock_guard lock(mutex_);
  if (closing_ || static_cast<int>(entries_.size()) >= total_) return std::nullopt;
  int& count = per_bucket_[bucket];
  if (per_address_ > 0 && count >= per_address_) return std::nullopt;
  ++count;
  std::uint64_t id = ++next_id_;
  entries_[id] = Entry{std::move(bucket), {}};
  return Ticket(this, id);
}

void ConnectionRegistry::release(std::uint64_t id) {
  std::lock_guard lock(mutex_);
  auto it = entries_.find(id);
  if (it == entries_.end()) return;
  if (--per_bucket_[it->second.bucket] <= 0) per_bucket_.erase(it->second.bucket);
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
