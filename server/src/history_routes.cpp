// The writing logs of an account's devices: each device sends its own entries,
// and any device reads them all. Entries are checked for their shape and size
// only; what they count is the devices' business.
#include <regex>

#include "account_quota.h"
#include "api_error.h"
#include "routes.h"
#include "writing_log.h"

namespace tw {
namespace {

// A year of daily sessions is about 400 entries; one request carries many
// years, and a device with more sends them in turns.
constexpr std::size_t max_entries_per_request = 1000;
constexpr std::size_t max_log_body = 1024 * 1024;
// An entry names its book and a few hundred items at most.
constexpr std::size_t max_entry_bytes = 32 * 1024;
// Far beyond decades of writing on several devices; a bound on what one account can pile up.
constexpr std::int64_t max_entries_per_account = 100'000;

bool plain_id(const std::string& text) {
  static const std::regex id("[A-Za-z0-9:_-]{1,80}");
  return std::regex_match(text, id);
}

LogEntry checked_entry(const json& entry, const std::string& device_id) {
  if (!entry.is_object()) throw ApiError(400, "each entry must be an object");
  LogEntry out;
  out.id = string_member(entry, "id");
  if (!plain_id(out.id)) throw ApiError(400, "an entry's id is malformed");
  if (string_member(entry, "device") != device_id) throw ApiError(400, "an entry belongs to another device");
  out.end = count_member(entry, "end");
  out.text = entry.dump();
  if (out.text.size() > max_entry_bytes) throw ApiError(413, "an entry is too large");
  return out;
}

json send(ApiCall& call) {
  const SignedIn& user = call.signed_in();
  std::string device_id = call.path_part(1);
  if (!plain_id(device_id)) throw ApiError(400, "the device id is malformed");
  const json& list = member(call.body(), "entries");
  if (!list.is_array()) throw ApiError(400, "entries must be a list");
  if (list.size() > max_entries_per_request) throw ApiError(413, "too many entries in one request");
  std::vector<LogEntry> entries;
  for (const json& entry : list) entries.push_back(checked_entry(entry, device_id));

  const std::int64_t quota = call.services.config.account_quota;
  call.services.db.transact([&](Transaction& tx) {
    std::int64_t grown = store_log_entries(tx, user.account_id, device_id, entries);
    if (log_entry_count(tx, user.account_id) > max_entries_per_account)
      throw ApiError(507, "this account's writing history is full");
    if (grown == 0) return;
    tx.execute("UPDATE accounts SET text_chars = text_chars + $2 WHERE id = $1", {user.account_id, grown});
    if (grown > 0) check_account_quota(tx, user.account_id, quota);
  });
  return json::object();
}

json read(ApiCall& call) {
  const SignedIn& user = call.signed_in();
  std::vector<std::string> stored;
  call.services.db.transact([&](Transaction& tx) { stored = log_entries(tx, user.account_id); });
  json entries = json::array();
  for (const std::string& text : stored) entries.push_back(json::parse(text));
  return json{{"entries", std::move(entries)}};
}

}  // namespace

void add_history_routes(http::Router& router, Services& services) {
  router.get("/api/history", api_route(services, read));
  router.post("/api/history/{id}", api_route(services, send), max_log_body, signed_in_head(services));
}

}  // namespace tw
