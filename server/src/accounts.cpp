/*
 * Inserts new account rows and normalises the names typed by writers or taken from Google before
 * they are stored.
 */
#include "accounts.h"

#include "clock.h"
#include "crypto.h"

namespace tw {

// The id is a fresh random UUID, last_seq starts at 0, and the name is cleaned before it is
// stored.
NewAccount create_account(Transaction& tx, const std::string& name, const std::string& user_handle) {
  NewAccount account{random_uuid(), user_handle};
  tx.execute("INSERT INTO accounts (id, name, user_handle, last_seq, created) VALUES ($1, $2, $3, 0, $4)",
             {account.id, clean_account_name(name), account.user_handle, now_ms()});
  return account;
}

std::string clean_account_name(const std::string& raw) {
  constexpr std::size_t max_characters = 60;
  auto begin = raw.find_first_not_of(" \t\r\n");
  // An empty or all-whitespace name becomes the empty string.
  if (begin == std::string::npos) return {};
  auto end = raw.find_last_not_of(" \t\r\n");
  std::string name = raw.substr(begin, end - begin + 1);
  // Count code points, never cutting one in half.
  std::size_t characters = 0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    // Only UTF-8 lead bytes count, never bytes of the form 10xxxxxx; cutting at the 61st lead byte
    // keeps every code point whole, so 61 two-byte characters shrink to 120 bytes.
    if ((static_cast<unsigned char>(name[i]) & 0xC0) != 0x80 && ++characters > max_characters) {
      name.resize(i);
      break;
    }
  }
  return name;
}

}  // namespace tw
