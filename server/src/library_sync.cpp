#include "library_sync.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>

#include "api_error.h"
#include "item_merge.h"
#include "kept_bodies.h"

namespace tw {
namespace {

struct StoredItem {
  std::string kind;
  std::string title;
  std::string body;
  std::int64_t seq = 0;
  bool deleted = false;
};

// Takes the account's row lock and reads its counter. Every exchange of an
// account runs behind this lock, so sequence numbers are handed out in commit
// order and a cursor can never pass a change that is not yet visible.
std::int64_t lock_account(Transaction& tx, const std::string& account_id) {
  auto row = tx.query_one("UPDATE accounts SET last_seq = last_seq WHERE id = $1 RETURNING last_seq", {account_id});
  if (!row) throw ApiError(401, "not signed in");
  return row->integer(0);
}

json meta_json(const BookMeta& meta) {
  json out{{"title", meta.title}, {"author", meta.author}};
  if (meta.genre) out["genre"] = *meta.genre;
  if (meta.lang) out["lang"] = *meta.lang;
  return out;
}

json item_json(const std::string& id, const StoredItem& item) {
  json out{{"id", id}, {"kind", item.kind}, {"title", item.title}, {"body", item.body}, {"seq", item.seq}};
  if (item.deleted) out["deleted"] = true;
  return out;
}

// The stored items among those sent, looked up a few hundred at a time. One
// lookup per item let PostgreSQL's planner walk the whole book for each one
// through the index by sequence number (it cannot know a new book's size), so
// a large first exchange took time growing with the square of its items.
std::map<std::string, StoredItem> find_items(Transaction& tx, const std::string& account_id, const std::string& book_id,
                                             const std::vector<SentItem>& sent) {
  constexpr std::size_t per_query = 500;
  std::map<std::string, StoredItem> found;
  for (std::size_t start = 0; start < sent.size(); start += per_query) {
    std::size_t end = std::min(sent.size(), start + per_query);
    std::string sql = "SELECT id, kind, title, body, seq, deleted FROM items WHERE account_id = $1 AND book_id = $2 AND id IN (";
    std::vector<Value> params{account_id, book_id};
    for (std::size_t i = start; i < end; ++i) {
      params.emplace_back(sent[i].id);
      sql += (i == start ? "$" : ", $") + std::to_string(params.size());
    }
    for (const Row& row : tx.query(sql + ")", params))
      found.emplace(row.text(0), StoredItem{row.text(1), row.text(2), row.text(3), row.integer(4), row.integer(5) != 0});
  }
  return found;
}

// Characters, as the database's LENGTH counts them in the account's running total.
std::int64_t characters(const std::string& text) {
  std::int64_t n = 0;
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}

std::int64_t text_size(const std::string& title, const std::string& body, bool deleted) {
  return deleted ? 0 : characters(title) + characters(body);
}

// Stores the item and says by how much the account's text grew.
std::int64_t store_item(Transaction& tx, const std::string& account_id, const std::string& book_id,
                        const SentItem& item, std::int64_t seq, const std::optional<StoredItem>& before) {
  bool exists = before.has_value();
  std::vector<Value> params{account_id, book_id, item.id, item.kind,
                            item.deleted ? std::string() : item.title, item.deleted ? std::string() : item.body,
                            seq, std::int64_t{item.deleted ? 1 : 0}};
  if (exists)
    tx.execute("UPDATE items SET kind = $4, title = $5, body = $6, seq = $7, deleted = $8 "
               "WHERE account_id = $1 AND book_id = $2 AND id = $3",
               params);
  else
    tx.execute("INSERT INTO items (account_id, book_id, id, kind, title, body, seq, deleted) "
               "VALUES ($1, $2, $3, $4, $5, $6, $7, $8)",
               params);
  if (item.deleted) forget_bodies(tx, account_id, book_id, item.id);
  else keep_body(tx, account_id, book_id, item.id, seq, KeptBody{item.title, item.body}, !exists);
  return text_size(item.title, item.body, item.deleted) -
         (before ? text_size(before->title, before->body, before->deleted) : 0);
}

bool same_content(const SentItem& sent, const StoredItem& stored) {
  if (sent.deleted || stored.deleted) return sent.deleted && stored.deleted;
  return sent.kind == stored.kind && sent.title == stored.title && sent.body == stored.body;
}

}  // namespace

json sync_book(Transaction& tx, const std::string& account_id, const std::string& book_id, const SyncRequest& request) {
  std::int64_t seq = lock_account(tx, account_id);
  const std::int64_t start_seq = seq;

  auto book = tx.query_one(
      "SELECT deleted, title, author, genre, lang, meta_seq, item_order, order_seq FROM books "
      "WHERE account_id = $1 AND id = $2",
      {account_id, book_id});
  if (book && book->integer(0) != 0) throw ApiError(410, "the book was deleted");
  const bool is_new = !book;
  BookMeta meta;
  std::int64_t meta_seq = 0, order_seq = 0;
  std::optional<std::string> order_text;
  if (book) {
    meta = BookMeta{book->text(1), book->text(2), book->optional_text(3), book->optional_text(4)};
    meta_seq = book->integer(5);
    order_text = book->optional_text(6);
    order_seq = book->integer(7);
  } else {
    tx.execute("INSERT INTO books (account_id, id) VALUES ($1, $2)", {account_id, book_id});
  }

  json metadata_conflicts = json::array();
  // Details and order carry no base number of their own: they conflict when
  // another device changed them after the cursor this device last saw.
  bool meta_taken = false, order_taken = false, meta_conflict = false, order_conflict = false;
  if (request.meta && *request.meta != meta) {
    if (!is_new && meta_seq > request.cursor) {
      metadata_conflicts.push_back("meta");
      meta_conflict = true;
    } else {
      meta = *request.meta;
      meta_seq = ++seq;
      meta_taken = true;
    }
  }
  if (request.order) {
    std::string sent = json(*request.order).dump();
    if (sent != order_text) {
      if (!is_new && order_seq > request.cursor) {
        metadata_conflicts.push_back("order");
        order_conflict = true;
      } else {
        order_text = sent;
        order_seq = ++seq;
        order_taken = true;
      }
    }
  }

  json accepted = json::object();
  std::int64_t grown = 0;
  json conflicts = json::array();
  std::set<std::string> settled;  // ids the device already holds in the service's state
  std::vector<std::pair<std::string, StoredItem>> conflicting;
  const std::map<std::string, StoredItem> stored_items = find_items(tx, account_id, book_id, request.items);
  for (const SentItem& item : request.items) {
    auto known = stored_items.find(item.id);
    std::optional<StoredItem> stored;
    if (known != stored_items.end()) stored = known->second;
    if (stored && same_content(item, *stored)) {
      accepted[item.id] = stored->seq;
    } else if (!stored || stored->seq == item.base_seq ||
               // An edit of an item another device deleted brings it back: the
               // workspace keeps such an item and would otherwise resend it forever.
               (stored->deleted && !item.deleted)) {
      grown += store_item(tx, account_id, book_id, item, ++seq, stored);
      accepted[item.id] = seq;
    } else if (auto merged = merge_sent_item(tx, account_id, book_id, item,
                                             ServiceItem{stored->kind, stored->title, stored->body, stored->deleted})) {
      // Both devices changed different lines since the sent base: the merged
      // text is taken and goes back in `items`, so the sender takes it too.
      grown += store_item(tx, account_id, book_id, *merged, ++seq, stored);
      accepted[item.id] = seq;
      continue;
    } else {
      conflicts.push_back(json{{"id", item.id}});
      conflicting.emplace_back(item.id, *stored);
      continue;
    }
    settled.insert(item.id);
  }

  json items = json::array();
  std::set<std::string> listed;
  for (const Row& row : tx.query("SELECT id, kind, title, body, seq, deleted FROM items "
                                 "WHERE account_id = $1 AND book_id = $2 AND seq > $3 ORDER BY seq",
                                 {account_id, book_id, request.cursor})) {
    const std::string& id = row.text(0);
    if (settled.count(id)) continue;
    items.push_back(item_json(id, StoredItem{row.text(1), row.text(2), row.text(3), row.integer(4), row.integer(5) != 0}));
    listed.insert(id);
  }
  // A conflicting item's service version goes back even when it is older
  // than the cursor, so the device can keep both texts.
  for (const auto& [id, stored] : conflicting)
    if (!listed.count(id)) items.push_back(item_json(id, stored));

  // The account's text is kept as a running total, so judging its quota does
  // not read every text it holds on every exchange.
  if (seq != start_seq)
    tx.execute("UPDATE accounts SET last_seq = $2, text_chars = text_chars + $3 WHERE id = $1", {account_id, seq, grown});
  if (meta_taken || order_taken)
    tx.execute("UPDATE books SET title = $3, author = $4, genre = $5, lang = $6, meta_seq = $7, item_order = $8, "
               "order_seq = $9 WHERE account_id = $1 AND id = $2",
               {account_id, book_id, meta.title, meta.author,
                meta.genre ? Value(*meta.genre) : Value(nullptr), meta.lang ? Value(*meta.lang) : Value(nullptr),
                meta_seq, order_text ? Value(*order_text) : Value(nullptr), order_seq});

  json answer{{"accepted", accepted}, {"items", items}, {"conflicts", conflicts}, {"cursor", seq}};
  if (!metadata_conflicts.empty()) answer["metadataConflicts"] = metadata_conflicts;
  if (meta_conflict || (!meta_taken && meta_seq > request.cursor)) answer["meta"] = meta_json(meta);
  if (order_text && (order_conflict || (!order_taken && order_seq > request.cursor)))
    answer["order"] = json::parse(*order_text);
  return answer;
}

json list_books(Transaction& tx, const std::string& account_id) {
  json books = json::array();
  for (const Row& row : tx.query("SELECT id, title, author FROM books WHERE account_id = $1 AND deleted = 0 ORDER BY id",
                                 {account_id}))
    books.push_back(json{{"id", row.text(0)}, {"title", row.text(1)}, {"author", row.text(2)}});
  return books;
}

void delete_book(Transaction& tx, const std::string& account_id, const std::string& book_id) {
  lock_account(tx, account_id);
  tx.execute("UPDATE accounts SET text_chars = text_chars - (SELECT COALESCE(SUM(LENGTH(body) + LENGTH(title)), 0) "
             "FROM items WHERE account_id = $1 AND book_id = $2) WHERE id = $1",
             {account_id, book_id});
  tx.execute("DELETE FROM items WHERE account_id = $1 AND book_id = $2", {account_id, book_id});
  forget_bodies(tx, account_id, book_id);
  // Deleting twice, or a book the service never saw, ends in the same state.
  if (tx.execute("UPDATE books SET deleted = 1, title = '', author = '', genre = NULL, lang = NULL, item_order = NULL "
                 "WHERE account_id = $1 AND id = $2",
                 {account_id, book_id}) == 0)
    tx.execute("INSERT INTO books (account_id, id, deleted) VALUES ($1, $2, 1)", {account_id, book_id});
}

}  // namespace tw
