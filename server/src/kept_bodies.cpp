/*
 * Stores and reads an item's earlier texts in item_bodies, keyed by account, book, item and
 * sequence number. keep_body inserts a text and then trims the item to the newest
 * kept_bodies_per_item rows, while forget_bodies drops the rows of one item or of a whole book.
 * Both writers return a signed byte change, which callers add to the account's running storage
 * total. Every call runs inside the caller's transaction, so a trim or drop commits together with
 * the change that caused it.
 */
#include "kept_bodies.h"

namespace tw {

namespace {
// Deletes the kept texts `which` names and says how many bytes they held.
std::int64_t delete_counting(Transaction& tx, const std::string& which, const std::vector<Value>& params) {
  std::int64_t freed = 0;
  // RETURNING gives one row per deleted text, so the sum is the bytes freed, and it stays 0 when
  // nothing matched.
  for (const Row& row : tx.query("DELETE " + which + " RETURNING size", params)) freed += row.integer(0);
  return freed;
}
}  // namespace

std::int64_t keep_body(Transaction& tx, const std::string& account_id, const std::string& book_id,
                       const std::string& item_id, std::int64_t seq, const KeptBody& kept, bool first_text) {
  // Only title and body bytes count, not the target, so this matches the size the items table
  // keeps.
  auto size = static_cast<std::int64_t>(kept.title.size() + kept.body.size());
  tx.write("INSERT INTO item_bodies (account_id, book_id, item_id, seq, title, body, size, target) "
           "VALUES ($1, $2, $3, $4, $5, $6, $7, $8)",
           {account_id, book_id, item_id, seq, kept.title, kept.body, size, kept.target});
  // A single row cannot exceed the bound, so the trim is skipped.
  if (first_text) return size;
  // The subquery names the oldest text still inside the bound; with fewer
  // texts it is NULL and nothing goes.
  const std::string beyond =
      "FROM item_bodies WHERE account_id = $1 AND book_id = $2 AND item_id = $3 AND seq < "
      "(SELECT seq FROM item_bodies WHERE account_id = $1 AND book_id = $2 AND item_id = $3 "
      "ORDER BY seq DESC LIMIT 1 OFFSET $4)";
  // OFFSET 31 picks the 32nd newest number. With seqs 1..33 kept, the subquery gives 2, so only
  // seq 1 goes and 32 remain.
  std::vector<Value> params{account_id, book_id, item_id, kept_bodies_per_item - 1};
  // This is the new text's bytes less what the trim freed, so it can be negative.
  return size - delete_counting(tx, beyond, params);
}

std::optional<KeptBody> kept_body(Transaction& tx, const std::string& account_id, const std::string& book_id,
                                  const std::string& item_id, std::int64_t seq) {
  auto row = tx.query_one("SELECT title, body, target FROM item_bodies WHERE account_id = $1 AND book_id = $2 "
                          "AND item_id = $3 AND seq = $4",
                          {account_id, book_id, item_id, seq});
  // The text was never kept under exactly this number, or it was trimmed since.
  if (!row) return std::nullopt;
  return KeptBody{row->text(0), row->text(1), row->integer(2)};
}

std::optional<KeptBody> kept_body_at_or_before(Transaction& tx, const std::string& account_id,
                                               const std::string& book_id, const std::string& item_id,
                                               std::int64_t seq) {
  auto row = tx.query_one("SELECT title, body, target FROM item_bodies WHERE account_id = $1 AND book_id = $2 "
                          "AND item_id = $3 AND seq <= $4 ORDER BY seq DESC LIMIT 1",
                          {account_id, book_id, item_id, seq});
  if (!row) return std::nullopt;
  return KeptBody{row->text(0), row->text(1), row->integer(2)};
}

std::int64_t forget_bodies(Transaction& tx, const std::string& account_id, const std::string& book_id,
                           const std::string& item_id) {
  std::string which = "FROM item_bodies WHERE account_id = $1 AND book_id = $2";
  std::vector<Value> params{account_id, book_id};
  // When the id is empty, the filter stays at book level and every item's texts go.
  if (!item_id.empty()) {
    which += " AND item_id = $3";
    params.push_back(item_id);
  }
  // The result is negated so it reads as growth, like keep_body's, and callers can simply add it.
  return -delete_counting(tx, which, params);
}

}  // namespace tw
