#include "library_sync.h"

#include <algorithm>
#include <map>
#include <set>

#include "account_locks.h"
#include "account_quota.h"
#include "api_error.h"
#include "database_epoch.h"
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
  bool trashed = false;
  std::int64_t target = 0;
  // The last text or deletion the item took from a device of a lost copy
  // of the database: that copy's epoch and the number the device's change
  // was based on there. Whoever saw the item since saw that copy's text of
  // that number, or a later one.
  std::optional<std::string> lost_epoch;
  std::int64_t lost_base = 0;
};

// A sent edit whose base is older than the service's text, left for a merge
// outside the transaction.
struct PendingMerge {
  SentItem sent;
  std::int64_t seen_seq;  // the service's number when the merge was planned
  KeptBody base;
  ServiceItem service;
};

// Takes the account's row lock and reads its counter and the bytes it
// stores. Every exchange of an account runs behind this lock, so sequence
// numbers are handed out in commit order and a cursor can never pass a change
// that is not yet visible.
Statement account_lock(const std::string& account_id) {
  return {"UPDATE accounts SET last_seq = last_seq WHERE id = $1 RETURNING last_seq, text_chars", {account_id}};
}

std::int64_t locked_seq(const std::vector<Row>& rows) {
  if (rows.empty()) throw ApiError(401, "not signed in");
  return rows.front().integer(0);
}

std::int64_t lock_account(Transaction& tx, const std::string& account_id) {
  Statement lock = account_lock(account_id);
  return locked_seq(tx.query(lock.sql, lock.params));
}

// Bytes a book's details and order take in storage.
std::int64_t details_size(const BookMeta& meta, const std::optional<std::string>& order) {
  return static_cast<std::int64_t>(meta.title.size() + meta.author.size() + (meta.genre ? meta.genre->size() : 0) +
                                   (meta.lang ? meta.lang->size() : 0) + (meta.contact ? meta.contact->size() : 0) +
                                   (order ? order->size() : 0));
}

json meta_json(const BookMeta& meta) {
  json out{{"title", meta.title}, {"author", meta.author}, {"contact", meta.contact.value_or("")}};
  if (meta.genre) out["genre"] = *meta.genre;
  if (meta.lang) out["lang"] = *meta.lang;
  return out;
}

json item_json(const std::string& id, const StoredItem& item) {
  json out{{"id", id},     {"kind", item.kind}, {"title", item.title},
           {"body", item.body}, {"seq", item.seq},   {"trashed", item.trashed}};
  if (item.deleted) out["deleted"] = true;
  // Only a chapter with a target names one: none is no member, as older devices read it.
  if (item.target > 0) out["target"] = item.target;
  return out;
}

constexpr const char* item_columns =
    "id, kind, title, body, seq, deleted, trashed, target, lost_epoch, lost_base";

StoredItem stored_item(const Row& row) {
  return StoredItem{row.text(1),         row.text(2),         row.text(3),           row.integer(4),
                    row.integer(5) != 0, row.integer(6) != 0, row.integer(7),        row.optional_text(8),
                    row.integer(9)};
}

// The target an item is stored with: the sent one, or, from a device that
// says nothing of targets, the one held before.
std::int64_t target_after(const SentItem& item, const std::optional<StoredItem>& before) {
  if (item.deleted) return 0;
  return item.target.value_or(before ? before->target : 0);
}

// Stored items by id, looked up a few hundred at a time. One lookup per item
// let PostgreSQL's planner walk the whole book for each one through the index
// by sequence number (it cannot know a new book's size), so a large first
// exchange took time growing with the square of its items.
std::vector<Statement> item_lookups(const std::string& account_id, const std::string& book_id,
                                    const std::vector<std::string>& ids) {
  constexpr std::size_t per_query = 500;
  std::vector<Statement> lookups;
  for (std::size_t start = 0; start < ids.size(); start += per_query) {
    std::size_t end = std::min(ids.size(), start + per_query);
    Statement lookup{std::string("SELECT ") + item_columns + " FROM items WHERE account_id = $1 AND book_id = $2 AND id IN (",
                     {account_id, book_id}};
    for (std::size_t i = start; i < end; ++i) {
      lookup.params.emplace_back(ids[i]);
      lookup.sql += (i == start ? "$" : ", $") + std::to_string(lookup.params.size());
    }
    lookup.sql += ")";
    lookups.push_back(std::move(lookup));
  }
  return lookups;
}

void collect_items(const std::vector<Row>& rows, std::map<std::string, StoredItem>& found) {
  for (const Row& row : rows) found.emplace(row.text(0), stored_item(row));
}

std::map<std::string, StoredItem> find_items(Transaction& tx, const std::string& account_id, const std::string& book_id,
                                             const std::vector<std::string>& ids) {
  std::map<std::string, StoredItem> found;
  for (const auto& rows : tx.query_all(item_lookups(account_id, book_id, ids))) collect_items(rows, found);
  return found;
}

std::vector<std::string> ids_of(const std::vector<SentItem>& items) {
  std::vector<std::string> ids;
  for (const SentItem& item : items) ids.push_back(item.id);
  return ids;
}

// Bytes of what an item keeps: its title and body, none for a deletion.
std::int64_t text_size(const std::string& title, const std::string& body, bool deleted) {
  return deleted ? 0 : static_cast<std::int64_t>(title.size() + body.size());
}

// Stores the item and says by how many bytes the account's storage grew,
// its kept texts included. `lost_epoch` names the lost copy the change's
// base came from, when it did; otherwise the item keeps the lost copy it
// last heard from, as a later change descends from that one.
std::int64_t store_item(Transaction& tx, const std::string& account_id, const std::string& book_id,
                        const SentItem& item, std::int64_t seq, const std::optional<StoredItem>& before,
                        const std::optional<std::string>& lost_epoch = std::nullopt) {
  bool exists = before.has_value();
  std::int64_t size = text_size(item.title, item.body, item.deleted);
  const std::int64_t target = target_after(item, before);
  std::optional<std::string> lost = lost_epoch ? lost_epoch : before ? before->lost_epoch : std::nullopt;
  const std::int64_t lost_base = lost_epoch ? item.base_seq : before ? before->lost_base : 0;
  std::vector<Value> params{account_id, book_id, item.id, item.kind,
                            item.deleted ? std::string() : item.title, item.deleted ? std::string() : item.body,
                            seq, std::int64_t{item.deleted ? 1 : 0}, std::int64_t{item.trashed ? 1 : 0}, size, target,
                            lost ? Value(*lost) : Value(nullptr), lost ? lost_base : std::int64_t{0}};
  if (exists)
    tx.write("UPDATE items SET kind = $4, title = $5, body = $6, seq = $7, deleted = $8, trashed = $9, size = $10, "
             "target = $11, lost_epoch = $12, lost_base = $13 "
             "WHERE account_id = $1 AND book_id = $2 AND id = $3",
             params);
  else
    tx.write("INSERT INTO items (account_id, book_id, id, kind, title, body, seq, deleted, trashed, size, target, "
             "lost_epoch, lost_base) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10, $11, $12, $13)",
               params);
  std::int64_t kept = item.deleted ? forget_bodies(tx, account_id, book_id, item.id)
                                   : keep_body(tx, account_id, book_id, item.id, seq,
                                               KeptBody{item.title, item.body, target}, !exists);
  return size - (before ? text_size(before->title, before->body, before->deleted) : 0) + kept;
}

bool same_content(const SentItem& sent, const StoredItem& stored) {
  if (sent.deleted || stored.deleted) return sent.deleted && stored.deleted;
  return sent.kind == stored.kind && sent.title == stored.title && sent.body == stored.body &&
         sent.trashed == stored.trashed && sent.target.value_or(stored.target) == stored.target;
}

ServiceItem service_side(const StoredItem& stored) {
  return ServiceItem{stored.kind, stored.title, stored.body, stored.deleted, stored.target};
}

// The changed items after `cursor`, oldest first, cut at the page limits:
// sizes are read first, so texts beyond the page are never loaded. Items in
// `skip` (already settled with the device) are counted but not sent.
struct Page {
  json items = json::array();
  std::set<std::string> listed;
  std::optional<std::int64_t> cut_at;  // the last number sent, when more remain
};

Page pull_page(Transaction& tx, const std::string& account_id, const std::string& book_id, std::int64_t cursor,
               const std::set<std::string>& skip) {
  Page page;
  std::vector<std::string> chosen;
  std::int64_t bytes = 0;
  std::int64_t last = cursor;
  auto sizes = tx.query("SELECT id, seq, size FROM items WHERE account_id = $1 AND book_id = $2 AND seq > $3 "
                        "ORDER BY seq LIMIT $4",
                        {account_id, book_id, cursor, static_cast<std::int64_t>(max_answer_items + 1)});
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    const Row& row = sizes[i];
    bool sent = !skip.count(row.text(0));
    std::int64_t size = sent ? row.integer(2) : 0;
    if (i == max_answer_items || (!chosen.empty() && bytes + size > max_answer_bytes)) {
      page.cut_at = last;
      break;
    }
    bytes += size;
    last = row.integer(1);
    if (sent) chosen.push_back(row.text(0));
  }
  auto found = find_items(tx, account_id, book_id, chosen);
  std::vector<std::pair<std::int64_t, std::string>> by_seq;
  for (const auto& [id, item] : found) by_seq.emplace_back(item.seq, id);
  std::sort(by_seq.begin(), by_seq.end());
  for (const auto& [seq, id] : by_seq) {
    page.items.push_back(item_json(id, found.at(id)));
    page.listed.insert(id);
  }
  return page;
}

json resend_answer(const std::string& epoch) {
  return json{{"accepted", json::object()}, {"items", json::array()}, {"conflicts", json::array()},
              {"cursor", 0},                {"epoch", epoch},         {"resend", true}};
}

// The base a re-sent item from another epoch is merged over: what the
// restored copy held for it when the device's epoch ended, the last text the
// device's own history shares with this copy.
std::optional<KeptBody> base_at_epoch_end(Transaction& tx, const std::string& account_id, const std::string& book_id,
                                          const SentItem& sent, std::int64_t epoch_end) {
  if (epoch_end < 0) return std::nullopt;
  return kept_body_at_or_before(tx, account_id, book_id, sent.id, epoch_end);
}

// Whether a deletion re-sent from another epoch covers the item's text: the
// newest text kept at or before the number the deletion had there is the
// item's text now. That copy took the deletion only over its latest text, so
// every text numbered before it there was the deleting device's to see.
bool seen_before_deletion(Transaction& tx, const std::string& account_id, const std::string& book_id,
                          const SentItem& deletion, const StoredItem& stored) {
  auto kept = kept_body_at_or_before(tx, account_id, book_id, deletion.id, deletion.base_seq);
  return kept && kept->title == stored.title && kept->body == stored.body;
}

// What the first transaction decided, and the merges it left.
struct Settled {
  json answer;
  std::vector<PendingMerge> merges;
  std::int64_t stored_bytes = 0;  // the account's storage once the transaction commits
};

Settled settle(Transaction& tx, const std::string& account_id, const std::string& book_id, const SyncRequest& request,
               const std::string& epoch) {
  // The lock, the book and the stored copies of the sent items in one round
  // trip: each statement runs after the one before, so the reads see the
  // state the lock guards.
  std::vector<Statement> reads{
      account_lock(account_id),
      {"SELECT deleted, title, author, genre, lang, meta_seq, item_order, order_seq, trashed, trash_seq, contact "
       "FROM books WHERE account_id = $1 AND id = $2",
       {account_id, book_id}}};
  for (Statement& lookup : item_lookups(account_id, book_id, ids_of(request.items))) reads.push_back(std::move(lookup));
  std::vector<std::vector<Row>> answers = tx.query_all(reads);
  std::int64_t seq = locked_seq(answers[0]);
  const std::int64_t start_seq = seq;
  const std::int64_t stored_before = answers[0].front().integer(1);
  std::optional<Row> book;
  if (!answers[1].empty()) book = std::move(answers[1].front());
  if (book && book->integer(0) != 0) throw ApiError(410, "the book was deleted");
  std::map<std::string, StoredItem> stored_items;
  for (std::size_t i = 2; i < answers.size(); ++i) collect_items(answers[i], stored_items);

  // Numbers from another copy of the database: nothing of this request can be
  // judged until the device sends all it holds.
  std::optional<std::int64_t> trusted_until;
  // Whether the device's numbers above `trusted_until` are its lost copy's
  // own: a copy restored from the same backup as this one numbered its
  // changes as this one does, so only numbers of an epoch this copy ended can
  // be told apart from its own.
  bool own_epoch_ended = false;
  std::optional<std::string> lost_epoch;
  if (request.epoch && *request.epoch != epoch) {
    if (!request.resend) return Settled{resend_answer(epoch), {}};
    auto end = epoch_end(tx, *request.epoch, account_id);
    trusted_until = end ? end->last_seq : -1;
    own_epoch_ended = end && end->own;
    lost_epoch = epoch_head(*request.epoch);
  }

  const bool is_new = !book;
  BookMeta meta;
  std::int64_t meta_seq = 0, order_seq = 0, trash_seq = 0;
  std::optional<std::string> order_text;
  bool trashed = false;
  if (book) {
    meta = BookMeta{book->text(1), book->text(2), book->optional_text(3), book->optional_text(4), book->text(10)};
    meta_seq = book->integer(5);
    order_text = book->optional_text(6);
    order_seq = book->integer(7);
    trashed = book->integer(8) != 0;
    trash_seq = book->integer(9);
  } else {
    tx.write("INSERT INTO books (account_id, id) VALUES ($1, $2)", {account_id, book_id});
  }

  const std::int64_t details_before = details_size(meta, order_text);
  json metadata_conflicts = json::array();
  // Details and order carry no base number of their own: they conflict when
  // another device changed them after the cursor this device last saw.
  bool meta_taken = false, order_taken = false, meta_conflict = false, order_conflict = false, order_resent = false;
  std::optional<BookMeta> sent_meta = request.meta;
  if (sent_meta && !sent_meta->contact) sent_meta->contact = meta.contact;
  if (sent_meta && *sent_meta != meta) {
    if (!is_new && meta_seq > request.cursor) {
      metadata_conflicts.push_back("meta");
      meta_conflict = true;
    } else {
      meta = *sent_meta;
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

  // The book's trash state: another device's change since the cursor stands.
  bool trash_taken = false, trash_refused = false;
  if (request.trashed && *request.trashed != trashed) {
    if (!is_new && trash_seq > request.cursor) {
      trash_refused = true;
    } else {
      trashed = *request.trashed;
      trash_seq = ++seq;
      trash_taken = true;
    }
  }

  Settled out;
  json accepted = json::object();
  std::int64_t grown = 0;
  json conflicts = json::array();
  std::set<std::string> settled;  // ids the device already holds in the service's state
  // Items whose service state goes back whatever the cursor: conflicts, and
  // unchanged re-sends of items changed or deleted since their base.
  std::vector<std::pair<std::string, StoredItem>> returned;
  for (const SentItem& item : request.items) {
    auto known = stored_items.find(item.id);
    std::optional<StoredItem> stored;
    if (known != stored_items.end()) stored = known->second;
    // A base from another epoch is this copy's only up to where that epoch ended.
    const bool trusted = !trusted_until || item.base_seq <= *trusted_until;
    std::optional<KeptBody> base;
    if (stored && same_content(item, *stored)) {
      accepted[item.id] = stored->seq;
    } else if (stored && item.unchanged &&
               ((trusted && stored->seq >= item.base_seq) ||
                // A deletion by a device that had seen, from the same lost
                // copy, this text or a later one.
                (!trusted && stored->deleted && stored->lost_epoch == lost_epoch && item.base_seq <= stored->lost_base))) {
      // Nothing new from the device: the later text, or the deletion, stands,
      // and so does the trash state the device took from a deletion this copy lacks.
      returned.emplace_back(item.id, *stored);
      continue;
    } else if (!stored || (trusted && stored->seq == item.base_seq) ||
               // The device's text descends from what the restored copy holds.
               (!trusted && stored->seq <= *trusted_until) ||
               // An edit of an item another device deleted brings it back: the
               // workspace keeps such an item and would otherwise resend it forever.
               (stored->deleted && !item.deleted) ||
               // A deletion the lost copy took, of a text a device sent again
               // since: the deleting device had that text or a later one.
               (!trusted && own_epoch_ended && item.deleted && !stored->deleted &&
                seen_before_deletion(tx, account_id, book_id, item, *stored))) {
      grown += store_item(tx, account_id, book_id, item, ++seq, stored, trusted ? std::nullopt : lost_epoch);
      accepted[item.id] = seq;
      // A text re-sent from the lost copy is kept under the number it had
      // there too, so a deletion re-sent from that copy can tell it was seen.
      if (!trusted && own_epoch_ended && !item.deleted && item.base_seq > 0 &&
          !kept_body(tx, account_id, book_id, item.id, item.base_seq))
        grown += keep_body(tx, account_id, book_id, item.id, item.base_seq, KeptBody{item.title, item.body});
      // An item back from deletion was placed by each device as it came; the
      // order goes out again so every device puts it where the book says. An
      // order the deleting device sent without it names it again, at the end.
      if (stored && stored->deleted && !item.deleted) {
        if (order_text) {
          json ids = json::parse(*order_text);
          if (std::find(ids.begin(), ids.end(), item.id) == ids.end()) {
            ids.push_back(item.id);
            order_text = ids.dump();
          }
        }
        order_seq = seq;
        order_resent = true;
      }
    } else if (!item.deleted && !stored->deleted && item.kind == stored->kind &&
               (base = trusted ? (item.base_seq > 0 ? kept_body(tx, account_id, book_id, item.id, item.base_seq)
                                                    : std::nullopt)
                               : base_at_epoch_end(tx, account_id, book_id, item, *trusted_until))) {
      // Both devices changed it since the sent base: merged after this
      // transaction, outside it.
      out.merges.push_back(PendingMerge{item, stored->seq, std::move(*base), service_side(*stored)});
      continue;
    } else {
      conflicts.push_back(json{{"id", item.id}});
      returned.emplace_back(item.id, *stored);
      continue;
    }
    settled.insert(item.id);
  }

  Page page = pull_page(tx, account_id, book_id, request.cursor, settled);
  // A conflicting item's service version goes back even when it is older
  // than the cursor, so the device can keep both texts.
  for (const auto& [id, stored] : returned)
    if (!page.listed.count(id)) page.items.push_back(item_json(id, stored));

  // The account's storage is kept as a running total, so judging its quota
  // does not read every text it holds on every exchange.
  grown += details_size(meta, order_text) - details_before;
  out.stored_bytes = stored_before;
  if (seq != start_seq) {
    tx.write("UPDATE accounts SET last_seq = $2, text_chars = text_chars + $3 WHERE id = $1", {account_id, seq, grown});
    tx.note_change(account_id, seq);
    out.stored_bytes += grown;
  }
  if (meta_taken || order_taken || order_resent)
    tx.write("UPDATE books SET title = $3, author = $4, genre = $5, lang = $6, meta_seq = $7, item_order = $8, "
               "order_seq = $9, contact = $10 WHERE account_id = $1 AND id = $2",
               {account_id, book_id, meta.title, meta.author,
                meta.genre ? Value(*meta.genre) : Value(nullptr), meta.lang ? Value(*meta.lang) : Value(nullptr),
                meta_seq, order_text ? Value(*order_text) : Value(nullptr), order_seq, meta.contact.value_or("")});
  if (trash_taken)
    tx.write("UPDATE books SET trashed = $3, trash_seq = $4 WHERE account_id = $1 AND id = $2",
               {account_id, book_id, std::int64_t{trashed ? 1 : 0}, trash_seq});

  json& answer = out.answer;
  answer = json{{"accepted", accepted},
                {"items", std::move(page.items)},
                {"conflicts", conflicts},
                {"cursor", page.cut_at.value_or(seq)},
                {"epoch", epoch}};
  if (page.cut_at) answer["more"] = true;
  if (!metadata_conflicts.empty()) answer["metadataConflicts"] = metadata_conflicts;
  if (meta_conflict || (!meta_taken && meta_seq > request.cursor)) answer["meta"] = meta_json(meta);
  if (order_text && (order_conflict || (!order_taken && order_seq > request.cursor)))
    answer["order"] = json::parse(*order_text);
  if (trash_refused || (!trash_taken && trash_seq > request.cursor)) answer["trashed"] = trashed;
  return out;
}

bool within_item_limit(const SentItem& item) {
  return text_size(item.title, item.body, item.deleted) <= max_item_bytes;
}

// Runs the merges the first transaction left, then stores each result in a
// second one when its item still has the number the merge saw; otherwise, or
// when the texts would not merge, the item is reported as a conflict.
void finish_merges(Database& db, const std::string& account_id, const std::string& book_id,
                   const std::vector<PendingMerge>& merges, json& answer, std::int64_t quota) {
  std::vector<std::optional<SentItem>> merged;
  {
    AccountLocks::Held one_merge_at_a_time = AccountLocks::shared().hold(account_id);
    auto nor_in_other_processes = db.hold_across_processes("merge:" + account_id);
    for (const PendingMerge& m : merges) {
      auto result = merge_item(m.base, m.sent, m.service);
      if (result && !within_item_limit(*result)) result.reset();
      merged.push_back(std::move(result));
    }
  }
  std::vector<std::string> ids;
  for (const PendingMerge& m : merges) ids.push_back(m.sent.id);
  std::set<std::string> listed;
  for (const json& item : answer["items"]) listed.insert(item["id"].get<std::string>());

  db.transact([&](Transaction& tx) {
    std::int64_t seq = lock_account(tx, account_id);
    const std::int64_t start_seq = seq;
    std::int64_t grown = 0;
    auto now = find_items(tx, account_id, book_id, ids);
    // The item's state as it now stands goes back in `items`, in place of
    // any older one, so the sender takes it too.
    auto answer_with = [&](const std::string& id, const StoredItem& stored) {
      json& items = answer["items"];
      items.erase(std::remove_if(items.begin(), items.end(), [&](const json& item) { return item["id"] == id; }),
                  items.end());
      items.push_back(item_json(id, stored));
    };
    for (std::size_t i = 0; i < merges.size(); ++i) {
      const std::string& id = merges[i].sent.id;
      auto found = now.find(id);
      if (found != now.end() && merged[i] && same_content(*merged[i], found->second)) {
        // The sent text adds nothing to the service's (a stale copy sent
        // again): it is taken as the service's own, under its number.
        answer["accepted"][id] = found->second.seq;
        answer_with(id, found->second);
      } else if (found != now.end() && found->second.seq == merges[i].seen_seq && merged[i]) {
        grown += store_item(tx, account_id, book_id, *merged[i], ++seq, found->second);
        answer["accepted"][id] = seq;
        // The merged text goes back in `items` in place of the older one, so
        // the sender takes it too.
        answer_with(id, StoredItem{merged[i]->kind, merged[i]->title, merged[i]->body, seq, false, merged[i]->trashed,
                                   target_after(*merged[i], found->second), std::nullopt, 0});
      } else {
        answer["conflicts"].push_back(json{{"id", id}});
        if (found != now.end() && !listed.count(id)) answer["items"].push_back(item_json(id, found->second));
      }
    }
    if (seq == start_seq) return;
    tx.write("UPDATE accounts SET last_seq = $2, text_chars = text_chars + $3 WHERE id = $1", {account_id, seq, grown});
    check_account_quota(tx, account_id, quota);
    tx.note_change(account_id, seq);
  });
}

}  // namespace

json sync_book(Database& db, const std::string& account_id, const std::string& book_id, const SyncRequest& request,
               const std::string& epoch, std::int64_t quota) {
  Settled first;
  db.transact([&](Transaction& tx) {
    first = settle(tx, account_id, book_id, request, epoch);
    if (stores_text(request)) check_account_quota(first.stored_bytes, quota);
  });
  if (!first.merges.empty()) finish_merges(db, account_id, book_id, first.merges, first.answer, quota);
  return std::move(first.answer);
}

json list_books(Transaction& tx, const std::string& account_id, const std::string& after) {
  json books = json::array();
  // One row past the page says whether another follows.
  auto rows = tx.query("SELECT id, title, author FROM books WHERE account_id = $1 AND deleted = 0 AND id > $2 "
                       "ORDER BY id LIMIT $3",
                       {account_id, after, books_per_page + 1});
  bool more = static_cast<std::int64_t>(rows.size()) > books_per_page;
  if (more) rows.pop_back();
  for (const Row& row : rows) books.push_back(json{{"id", row.text(0)}, {"title", row.text(1)}, {"author", row.text(2)}});
  json page{{"books", std::move(books)}};
  if (more) {
    page["more"] = true;
    page["next"] = page["books"].back()["id"];
  }
  return page;
}

void delete_book(Transaction& tx, const std::string& account_id, const std::string& book_id) {
  // The deletion is a change of its own, numbered like the others, so devices
  // watching the account hear of it.
  const std::int64_t seq = lock_account(tx, account_id) + 1;
  std::int64_t freed = 0;
  if (auto book = tx.query_one("SELECT title, author, genre, lang, item_order, contact FROM books "
                               "WHERE account_id = $1 AND id = $2",
                               {account_id, book_id}))
    freed += details_size(
        BookMeta{book->text(0), book->text(1), book->optional_text(2), book->optional_text(3), book->text(5)},
        book->optional_text(4));
  if (auto items = tx.query_one("SELECT SUM(size) FROM items WHERE account_id = $1 AND book_id = $2", {account_id, book_id});
      items && !items->is_null(0))
    freed += items->integer(0);
  tx.execute("DELETE FROM items WHERE account_id = $1 AND book_id = $2", {account_id, book_id});
  freed -= forget_bodies(tx, account_id, book_id);
  tx.execute("UPDATE accounts SET last_seq = $3, text_chars = text_chars - $2 WHERE id = $1", {account_id, freed, seq});
  // Deleting twice, or a book the service never saw, ends in the same state.
  if (tx.execute("UPDATE books SET deleted = 1, title = '', author = '', contact = '', genre = NULL, lang = NULL, "
                 "item_order = NULL, meta_seq = $3 WHERE account_id = $1 AND id = $2",
                 {account_id, book_id, seq}) == 0)
    tx.execute("INSERT INTO books (account_id, id, deleted, meta_seq) VALUES ($1, $2, 1, $3)", {account_id, book_id, seq});
  tx.note_change(account_id, seq);
}

}  // namespace tw
