// Adding a device from one already signed in: the new device shows a short
// code, the writer types it on the other device and approves, and the new
// device's next poll signs it in. The signed-in devices of an account, its
// passkeys with a way to remove one, and a fresh recovery code after a passkey
// check live here too.
#include <cctype>

#include "api_error.h"
#include "challenges.h"
#include "clock.h"
#include "crypto.h"
#include "device_description.h"
#include "failed_attempts.h"
#include "passkey_assertion.h"
#include "recovery_codes.h"
#include "routes.h"
#include "sessions.h"

namespace tw {
namespace {

// Long enough to walk to the other device and type eight characters.
constexpr std::int64_t request_lifetime_ms = 10 * 60 * 1000;
// A code is 40 random bits and lives ten minutes; wrong guesses are capped
// per signed-in account and per address within the failed attempts' window.
constexpr int wrong_codes_per_account = 10;
constexpr int wrong_codes_per_address = 20;
constexpr std::int64_t waiting_per_address = 5;
constexpr std::int64_t max_waiting = 10'000;
constexpr int ceremony_timeout_ms = 5 * 60 * 1000;
constexpr std::size_t code_length = 8;
// No 0/O or 1/I: the code is read off one screen and typed on another.
constexpr std::string_view code_alphabet = "23456789ABCDEFGHJKLMNPQRSTUVWXYZ";

std::string new_code() {
  std::string bytes = random_bytes(code_length);
  std::string code;
  for (unsigned char b : bytes) code += code_alphabet[b % code_alphabet.size()];
  return code;
}

std::string shown_code(const std::string& code) { return code.substr(0, 4) + "-" + code.substr(4); }

// A typed code as stored: case and separators ignored, look-alikes read as meant.
std::optional<std::string> normal_code(const std::string& typed) {
  if (typed.size() > 40) return std::nullopt;
  std::string out;
  for (char c : typed) {
    if (c == '-' || c == ' ') continue;
    char u = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (u == 'O') u = '0';
    if (u == 'I') u = '1';
    if (code_alphabet.find(u) == std::string_view::npos) return std::nullopt;
    out += u;
  }
  if (out.size() != code_length) return std::nullopt;
  return out;
}

// The desktop program asks without cookies and is let in with a bearer token.
enum class Asker { browser, desktop };

json start(ApiCall& call, Asker asker) {
  std::string address = call.client_address();
  std::string description = describe_device(call.request.header("User-Agent"), asker == Asker::desktop);
  std::string code = new_code(), poll = random_token(32);
  std::int64_t now = now_ms();
  call.services.db.transact([&](Transaction& tx) {
    admit_anonymous_challenge(tx, address);
    tx.execute("DELETE FROM device_requests WHERE expires < $1", {now});
    lock_bucket(tx, "device-requests:" + address);
    auto mine = tx.query_one("SELECT COUNT(*) FROM device_requests WHERE address = $1", {address});
    if (mine && mine->integer(0) >= waiting_per_address) throw ApiError(429, "too many devices waiting here");
    auto all = tx.query_one("SELECT COUNT(*) FROM device_requests", {});
    if (all && all->integer(0) >= max_waiting) throw ApiError(503, "too many devices waiting, try again");
    while (tx.query_one("SELECT 1 FROM device_requests WHERE code_hash = $1", {secret_hash(code)})) code = new_code();
    tx.execute("INSERT INTO device_requests (code_hash, poll_hash, description, address, created, expires) "
               "VALUES ($1, $2, $3, $4, $5, $6)",
               {secret_hash(code), secret_hash(poll), description, address, now, now + request_lifetime_ms});
  });
  return json{{"code", shown_code(code)}, {"poll", poll}, {"description", description},
              {"expires", now + request_lifetime_ms}};
}

// The new device asks whether it was let in; the first answer that says yes
// signs it in and spends the request.
json poll(ApiCall& call, Asker asker) {
  std::string poll = string_member(call.body(), "poll");
  if (poll.size() > 256) throw ApiError(410, "unknown or expired request");
  std::optional<Row> row;
  std::string secret;
  call.services.db.transact([&](Transaction& tx) {
    row = tx.query_one("SELECT account_id, description, expires FROM device_requests WHERE poll_hash = $1",
                       {secret_hash(poll)});
    if (!row || row->integer(2) < now_ms()) return;
    auto account = row->optional_text(0);
    if (!account) return;
    tx.execute("DELETE FROM device_requests WHERE poll_hash = $1", {secret_hash(poll)});
    secret = start_session(tx, *account, asker == Asker::desktop ? SessionKind::bearer : SessionKind::cookie,
                           row->text(1));
  });
  if (!row || row->integer(2) < now_ms()) throw ApiError(410, "unknown or expired request");
  if (secret.empty()) return json{{"approved", false}};
  if (asker == Asker::desktop) return json{{"approved", true}, {"token", secret}};
  call.set_session_cookie(secret);
  return json{{"approved", true}};
}

// The waiting request a signed-in device typed the code of; wrong codes count
// against the account and the address, and past the limit even a right one is
// refused for a while.
std::optional<Row> waiting_request(ApiCall& call, Transaction& tx, const std::string& account_id, const std::optional<std::string>& code) {
  std::string by_account = "device-code:account:" + account_id;
  std::string by_address = "device-code:address:" + call.client_address();
  lock_bucket(tx, by_account);
  lock_bucket(tx, by_address);
  if (too_many_failures(tx, by_account, wrong_codes_per_account) ||
      too_many_failures(tx, by_address, wrong_codes_per_address))
    throw ApiError(429, "too many attempts");
  std::optional<Row> row;
  if (code)
    row = tx.query_one("SELECT description, created FROM device_requests "
                       "WHERE code_hash = $1 AND account_id IS NULL AND expires >= $2",
                       {secret_hash(*code), now_ms()});
  if (!row) {
    record_failure(tx, by_account);
    record_failure(tx, by_address);
  }
  return row;
}

json request_answer(const Row& row) { return json{{"description", row.text(0)}, {"created", row.integer(1)}}; }

// Failures must commit with the transaction that counts them, so the refusal
// is thrown after it.
json look_up(ApiCall& call, bool approve) {
  const SignedIn& user = call.signed_in();
  std::optional<std::string> code = normal_code(string_member(call.body(), "code"));
  json answer;
  call.services.db.transact([&](Transaction& tx) {
    std::optional<Row> row = waiting_request(call, tx, user.account_id, code);
    if (!row) return;
    answer = request_answer(*row);
    if (approve)
      tx.execute("UPDATE device_requests SET account_id = $2 WHERE code_hash = $1", {secret_hash(*code), user.account_id});
  });
  if (answer.is_null()) throw ApiError(404, "unknown or expired code");
  return answer;
}

json devices(ApiCall& call) {
  const SignedIn& user = call.signed_in();
  json list = json::array();
  call.services.db.transact([&](Transaction& tx) {
    for (const Row& r : tx.query("SELECT device_id, description, created, last_seen, token_hash FROM sessions "
                                 "WHERE account_id = $1 AND expires > $2 ORDER BY last_seen DESC",
                                 {user.account_id, now_ms()}))
      list.push_back(json{{"id", r.optional_text(0).value_or("")},
                          {"description", r.text(1)},
                          {"created", r.integer(2)},
                          {"lastSeen", r.integer(3)},
                          {"current", r.text(4) == user.token_hash}});
  });
  return json{{"devices", list}};
}

json sign_device_out(ApiCall& call) {
  const SignedIn& user = call.signed_in();
  std::string device = call.path_part(1);
  std::int64_t ended = 0;
  call.services.db.transact([&](Transaction& tx) {
    note_sessions_ending(tx, user.account_id, "signed-out", device);
    ended = tx.execute("DELETE FROM sessions WHERE account_id = $1 AND device_id = $2", {user.account_id, device});
  });
  if (ended == 0) throw ApiError(404, "no such device");
  return json::object();
}

// A passkey as the account's list names it: its credential id, hashed, so the
// list and the route that removes one never echo the credential itself.
std::string passkey_id(const std::string& credential_id) { return secret_hash(credential_id).substr(0, 22); }

json passkeys(ApiCall& call) {
  const SignedIn& user = call.signed_in();
  json list = json::array();
  call.services.db.transact([&](Transaction& tx) {
    for (const Row& r : tx.query("SELECT credential_id, created, description FROM passkeys WHERE account_id = $1 "
                                 "ORDER BY created",
                                 {user.account_id}))
      list.push_back(json{{"id", passkey_id(r.text(0))}, {"created", r.integer(1)}, {"description", r.text(2)}});
  });
  return json{{"passkeys", list}};
}

// Removing a passkey narrows who can sign in, but a stolen session must not
// remove the owner's own: it asks for a recent passkey sign-in, as linking
// Google does. The account's last passkey stays while no Google sign-in is
// linked: the recovery code alone signs every other device out and cannot be
// renewed without a passkey, so that would all but lock the writer out.
json remove_passkey(ApiCall& call) {
  const SignedIn& user = call.signed_in();
  if (now_ms() - user.passkey_checked > fresh_passkey_check_ms)
    throw ApiError(403, "sign in with your passkey again before removing a passkey");
  std::string wanted = call.path_part(1);
  int outcome = 404;
  call.services.db.transact([&](Transaction& tx) {
    // The account's row lock: two removals at once cannot both see a second passkey.
    tx.execute("UPDATE accounts SET last_seq = last_seq WHERE id = $1", {user.account_id});
    std::optional<std::string> credential;
    auto keys = tx.query("SELECT credential_id FROM passkeys WHERE account_id = $1", {user.account_id});
    for (const Row& r : keys)
      if (passkey_id(r.text(0)) == wanted) credential = r.text(0);
    if (!credential) return;
    if (keys.size() == 1 && !tx.query_one("SELECT 1 FROM google_links WHERE account_id = $1", {user.account_id})) {
      outcome = 409;
      return;
    }
    tx.execute("DELETE FROM passkeys WHERE account_id = $1 AND credential_id = $2", {user.account_id, *credential});
    outcome = 200;
  });
  if (outcome == 404) throw ApiError(404, "no such passkey");
  if (outcome == 409) throw ApiError(409, "the account's last way in: add another passkey first");
  return json::object();
}

// A fresh recovery code is shown only after one of the account's own passkeys answers.
json reissue_options(ApiCall& call) {
  const SignedIn& user = call.signed_in();
  std::string challenge;
  json allowed = json::array();
  call.services.db.transact([&](Transaction& tx) {
    for (const Row& r : tx.query("SELECT credential_id FROM passkeys WHERE account_id = $1", {user.account_id}))
      allowed.push_back(json{{"type", "public-key"}, {"id", r.text(0)}});
    challenge = issue_challenge(tx, {"reissue", user.account_id, std::nullopt, std::nullopt});
  });
  if (allowed.empty()) throw ApiError(409, "the account has no passkey");
  return json{{"challenge", challenge},
              {"rpId", call.services.config.rp_id},
              {"timeout", ceremony_timeout_ms},
              {"userVerification", "required"},
              {"allowCredentials", allowed}};
}

json reissue_verify(ApiCall& call) {
  const SignedIn& user = call.signed_in();
  const json& credential = credential_of(call);
  ClientData client = read_client_data(credential);
  PendingChallenge pending = spend_challenge(call, client, "reissue");
  if (pending.account_id != user.account_id) throw ApiError(400, "unknown or expired challenge");
  std::string code;
  call.services.db.transact([&](Transaction& tx) {
    if (check_passkey_assertion(tx, credential, client, call.services.config) != user.account_id)
      throw ApiError(400, "passkey refused: another account's");
    mark_passkey_checked(tx, user.token_hash);
    code = issue_recovery_code(tx, user.account_id);
  });
  return json{{"recoveryCode", code}};
}

}  // namespace

void add_device_routes(http::Router& router, Services& services) {
  router.post("/api/auth/device/start", api_route(services, [](ApiCall& call) { return start(call, Asker::browser); }));
  router.post("/api/auth/device/poll", api_route(services, [](ApiCall& call) { return poll(call, Asker::browser); }));
  // The poll secret, not a cookie, is what proves the asker: these take no cookie at all.
  router.post("/api/auth/device/desktop/start",
              api_route(services, [](ApiCall& call) { return start(call, Asker::desktop); }, CookieUse::no));
  router.post("/api/auth/device/desktop/poll",
              api_route(services, [](ApiCall& call) { return poll(call, Asker::desktop); }, CookieUse::no));
  router.post("/api/devices/lookup", api_route(services, [](ApiCall& call) { return look_up(call, false); }));
  router.post("/api/devices/approve", api_route(services, [](ApiCall& call) { return look_up(call, true); }));
  router.get("/api/devices", api_route(services, devices));
  router.del("/api/devices/{id}", api_route(services, sign_device_out));
  router.get("/api/passkeys", api_route(services, passkeys));
  router.del("/api/passkeys/{id}", api_route(services, remove_passkey));
  router.post("/api/auth/recovery-code/options", api_route(services, reissue_options));
  router.post("/api/auth/recovery-code/verify", api_route(services, reissue_verify));
}

}  // namespace tw
