#include "google_keys.h"

#include "base64url.h"
#include "clock.h"
#include "request_json.h"
#include "url_fetch.h"

namespace tw {
namespace {
constexpr std::int64_t keep_ms = 3600 * 1000;
// A token with an unknown key id may not make every request fetch the keys.
constexpr std::int64_t min_refetch_ms = 60 * 1000;
// Google's key set is a few KiB; the fetch blocks one sign-in, so briefly.
constexpr std::chrono::seconds fetch_deadline{5};
constexpr std::size_t max_key_set_bytes = 256 * 1024;
}  // namespace

std::optional<RsaPublicKey> GoogleKeys::find(const std::string& key_id) {
  std::lock_guard lock(mutex_);
  std::int64_t age = now_ms() - fetched_;
  if (age > keep_ms || (!keys_.count(key_id) && age > min_refetch_ms)) fetch();
  auto it = keys_.find(key_id);
  if (it == keys_.end()) return std::nullopt;
  return it->second;
}

void GoogleKeys::fetch() {
  fetched_ = now_ms();
  auto body = fetch_url(url_, fetch_deadline, max_key_set_bytes);
  if (!body) return;  // keep the keys we had
  auto parsed = parse_outside_json(*body);
  if (!parsed || !parsed->is_object() || !parsed->contains("keys") || !(*parsed)["keys"].is_array()) return;
  const json& set = *parsed;
  std::map<std::string, RsaPublicKey> keys;
  for (const auto& k : set.at("keys")) {
    if (!k.is_object() || k.value("kty", "") != "RSA" || !k.contains("kid") || !k["kid"].is_string()) continue;
    auto n = base64url_decode(k.value("n", ""));
    auto e = base64url_decode(k.value("e", ""));
    if (!n || !e || n->empty() || e->empty()) continue;
    keys[k["kid"].get<std::string>()] = RsaPublicKey{*n, *e};
  }
  keys_ = std::move(keys);
}

}  // namespace tw
