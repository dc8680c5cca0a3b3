/*
 * Tracks reserved body bytes in two pools chosen by size, each with a total and tallies per
 * address and per account, all under one mutex. reserve checks every limit before taking anything,
 * so a refusal leaves the tallies unchanged. The Reservation it returns calls release with the
 * same size, address and account, which therefore lands in the same pool.
 */
#include "http/body_budget.h"

namespace tw::http {
namespace {

// An empty key is not tracked, so an unknown account adds no tally.
void take(std::map<std::string, std::size_t>& shares, const std::string& key, std::size_t bytes) {
  if (!key.empty()) shares[key] += bytes;
}

void give(std::map<std::string, std::size_t>& shares, const std::string& key, std::size_t bytes) {
  if (key.empty()) return;
  auto it = shares.find(key);
  if (it == shares.end()) return;
  // A tally that reaches zero is erased, so the maps hold only current holders.
  if ((it->second -= bytes) == 0) shares.erase(it);
}

std::size_t share_of(const std::map<std::string, std::size_t>& shares, const std::string& key) {
  auto it = shares.find(key);
  return it == shares.end() ? 0 : it->second;
}

}  // namespace

std::optional<BodyBudget::Reservation> BodyBudget::reserve(std::size_t bytes, const std::string& address,
                                                           const std::string& account) {
  bool small = bytes <= limits_.small_body;
  std::size_t total = small ? limits_.small_total : limits_.large_total;
  std::size_t share = small ? limits_.small_per_address : limits_.large_per_holder;
  std::lock_guard lock(mutex_);
  Pool& pool = pool_for(bytes);
  // Written as used <= limit - bytes to avoid overflow: with a limit of 100 and 70 used, 30 bytes
  // fit but 31 do not.
  auto fits = [&](std::size_t used, std::size_t limit) { return bytes <= limit && used <= limit - bytes; };
  if (!fits(pool.used, total) || !fits(share_of(pool.by_address, address), share) ||
      (!account.empty() && !fits(share_of(pool.by_account, account), share)))
    return std::nullopt;
  pool.used += bytes;
  take(pool.by_address, address, bytes);
  take(pool.by_account, account, bytes);
  Reservation r;
  r.budget_ = this;
  r.bytes_ = bytes;
  r.address_ = address;
  r.account_ = account;
  return r;
}

void BodyBudget::release(std::size_t bytes, const std::string& address, const std::string& account) {
  std::lock_guard lock(mutex_);
  Pool& pool = pool_for(bytes);
  pool.used -= bytes;
  give(pool.by_address, address, bytes);
  give(pool.by_account, account, bytes);
}

}  // namespace tw::http
