#pragma once
// One book's exchange and the library calls.
//
// The exchange, as it travels (members beyond these are ignored):
//   request  {cursor, epoch?, resend?, meta?, order?, trashed?, items: [{id,
//            kind, title, body, baseSeq, deleted?, trashed?, unchanged?}]}
//   answer   {accepted, items: [{id, kind, title, body, seq, deleted?, trashed}],
//            conflicts, metadataConflicts?, meta?, order?, trashed?, cursor,
//            epoch, more?, resend?}
// `meta` is {title, author, contact?, genre?, lang?}; answers always carry
// `contact`, and a request's meta without it (from a device older than the
// field) leaves the stored contact lines as they are.
// `trashed` is the device's trash flag: the item is recoverable, unlike a
// deletion; it is stored per item and every answered item carries it.
// The book's own `trashed` (the whole book in the trash, or restored) is sent
// only when it changed on the device, and answered when another device
// changed it since the sent cursor. A device whose cursor is older than the
// book's last trash change is answered the service's state instead of having
// its own taken: the trash holds every word either way, so the change that
// reached the service first stands and both devices agree.
// `epoch` names the copy of the database that handed out the cursor and the
// bases; every answer carries the current one and the device keeps it beside
// its cursor. A request from another epoch (the database was restored from a
// backup since) is answered `resend: true` and nothing else is done; the device
// then sends every item it holds with its bases, `resend: true` and the old
// epoch, from cursor 0. The service takes, merges or reports as conflicts those
// texts, judging their bases by what the restored copy holds, so every word a
// device had acknowledged survives in an item or a conflict.
// `unchanged: true` marks a re-sent item whose text the device holds exactly
// as the service gave it at its base: when this copy knows that base, its own
// state (a later edit, a deletion, or the base itself) stands and goes back,
// since the device holds nothing the service lacks (an item it put in the
// trash because another device deleted it is such an item). Without it (older devices) a
// re-sent copy of an item deleted since brings it back, as an edit would.
// `more: true` says the answer was cut at the page limit; the device asks
// again from the answer's `cursor` until an answer comes without it.
#include <cstdint>
#include <string>

#include "database.h"
#include "library_sync_request.h"
#include "request_json.h"

namespace tw {

// One answer holds at most this many changed items or (beyond its first item)
// this many bytes of text: a whole book never sits in memory at once, and a
// page crosses a slow link well within the write deadline.
inline constexpr std::size_t max_answer_items = 1000;
inline constexpr std::int64_t max_answer_bytes = 4 * 1024 * 1024;
// One item as stored, merged results included: the largest body an exchange can carry.
inline constexpr std::int64_t max_item_bytes = 10 * 1024 * 1024;

// One book's exchange. Decisions and writes run in short transactions;
// merges run between them, outside any, at most one per account at a time,
// and a merged text is stored only when the item did not change meanwhile.
// Throws ApiError 410 when the account deleted the book, 507 when the account
// would hold more than `quota` bytes.
json sync_book(Database& db, const std::string& account_id, const std::string& book_id, const SyncRequest& request,
               const std::string& epoch, std::int64_t quota);

// The account's live books as {id, title, author}.
// Books listed in one answer: a page of the largest titles and authors stays
// a few MiB.
inline constexpr std::int64_t books_per_page = 500;
// A page of the account's books in id order, those after `after` (empty: from
// the first), as {"books", and "more" with "next" (the `after` of the next
// page) when more follow}.
json list_books(Transaction& tx, const std::string& account_id, const std::string& after = {});
// Deletes a book and its text, leaving a marker so that later exchanges get 410.
void delete_book(Transaction& tx, const std::string& account_id, const std::string& book_id);

}  // namespace tw
