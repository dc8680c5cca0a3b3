#include "recovery_codes.h"

#include <cctype>

#include "crypto.h"

namespace tw {
namespace {

// Crockford's alphabet: no I, L, O or U, so a code read aloud or copied by
// hand survives; 20 characters carry 100 bits.
constexpr char alphabet[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr std::size_t code_length = 20;
// The first group finds the account, so a wrong guess can be counted against
// it; the other 75 bits are the secret. Both are stored only as hashes.
constexpr std::size_t locator_length = 5;

std::string locator_hash(const std::string& code) { return secret_hash(code.substr(0, locator_length)); }

std::optional<std::string> normalize(const std::string& typed) {
  std::string code;
  for (char c : typed) {
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (c == '-' || c == ' ' || c == '\t') continue;
    if (c == 'O') c = '0';
    if (c == 'I' || c == 'L') c = '1';
    if (std::string_view(alphabet).find(c) == std::string_view::npos) return std::nullopt;
    code += c;
    if (code.size() > code_length) return std::nullopt;
  }
  if (code.size() != code_length) return std::nullopt;
  return code;
}

}  // namespace

std::string issue_recovery_code(Transaction& tx, const std::string& account_id) {
  std::string random = random_bytes(code_length);
  std::string code;
  for (unsigned char b : random) code += alphabet[b & 31];
  tx.execute("DELETE FROM recovery_codes WHERE account_id = $1", {account_id});
  // A locator already taken (1 in 33 million) only means drawing again.
  if (tx.query_one("SELECT 1 FROM recovery_codes WHERE locator_hash = $1", {locator_hash(code)}))
    return issue_recovery_code(tx, account_id);
  tx.execute("INSERT INTO recovery_codes (account_id, locator_hash, code_hash) VALUES ($1, $2, $3)",
             {account_id, locator_hash(code), secret_hash(code)});
  return code.substr(0, 5) + "-" + code.substr(5, 5) + "-" + code.substr(10, 5) + "-" + code.substr(15, 5);
}

RecoveryLookup look_up_recovery_code(Transaction& tx, const std::string& typed) {
  RecoveryLookup lookup;
  auto code = normalize(typed);
  if (!code) return lookup;
  auto row = tx.query_one("SELECT account_id, code_hash FROM recovery_codes WHERE locator_hash = $1",
                          {locator_hash(*code)});
  if (!row) return lookup;
  lookup.account_id = row->text(0);
  lookup.matches = constant_time_equal(secret_hash(*code), row->text(1));
  return lookup;
}

}  // namespace tw
