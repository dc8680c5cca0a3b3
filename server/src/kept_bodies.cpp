#include "kept_bodies.h"

namespace tw {

void keep_body(Transaction& tx, const std::string& account_id, const std::string& book_id, const std::string& item_id,
               std::int64_t seq, const KeptBody& kept, bool first_text) {
  tx.execute("INSERT INTO item_bodies (account_id, book_id, item_id, seq, title, body) VALUES ($1, $2, $3, $4, $5, $6)",
             {account_id, book_id, item_id, seq, kept.title, kept.body});
  if (first_text) return;
  // The subquery names the oldest text still inside the bound; with fewer
  // texts it is NULL and nothing goes.
  tx.execute("DELETE FROM item_bodies WHERE account_id = $1 AND book_id = $2 AND item_id = $3 AND seq < "
             "(SELECT seq FROM item_bodies WHERE account_id = $1 AND book_id = $2 AND item_id = $3 "
             "ORDER BY seq DESC LIMIT 1 OFFSET $4)",
             {account_id, book_id, item_id, kept_bodies_per_item - 1});
}

std::optional<KeptBody> kept_body(Transaction& tx, const std::string& account_id, const std::string& book_id,
                                  const std::string& item_id, std::int64_t seq) {
  auto row = tx.query_one("SELECT title, body FROM item_bodies WHERE account_id = $1 AND book_id = $2 AND item_id = $3 "
                          "AND seq = $4",
                          {account_id, book_id, item_id, seq});
  if (!row) return std::nullopt;
  return KeptBody{row->text(0), row->text(1)};
}

std::optional<KeptBody> kept_body_at_or_before(Transaction& tx, const std::string& account_id,
                                               const std::string& book_id, const std::string& item_id,
                                               std::int64_t seq) {
  auto row = tx.query_one("SELECT title, body FROM item_bodies WHERE account_id = $1 AND book_id = $2 AND item_id = $3 "
                          "AND seq <= $4 ORDER BY seq DESC LIMIT 1",
                          {account_id, book_id, item_id, seq});
  if (!row) return std::nullopt;
  return KeptBody{row->text(0), row->text(1)};
}

void forget_bodies(Transaction& tx, const std::string& account_id, const std::string& book_id,
                   const std::string& item_id) {
  if (item_id.empty())
    tx.execute("DELETE FROM item_bodies WHERE account_id = $1 AND book_id = $2", {account_id, book_id});
  else
    tx.execute("DELETE FROM item_bodies WHERE account_id = $1 AND book_id = $2 AND item_id = $3",
               {account_id, book_id, item_id});
}

}  // namespace tw
