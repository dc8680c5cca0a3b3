#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "request_json.h"

namespace tw {

struct BookMeta {
  std::string title;
  std::string author;
  std::optional<std::string> genre;
  std::optional<std::string> lang;
  // The writer's contact lines. Absent from what older devices send: the
  // lines the service holds then stay as they are.
  std::optional<std::string> contact;
  bool operator==(const BookMeta&) const = default;
};

struct SentItem {
  std::string id;
  std::string kind;  // "part", "chapter" or "scene"
  std::string title;
  std::string body;
  std::int64_t base_seq = 0;
  bool deleted = false;
  bool trashed = false;  // in the book's trash on the device, recoverable
  // Re-sent as the device last had it from the service at `base_seq`: the
  // device changed nothing since. Absent from older devices.
  bool unchanged = false;
  // A chapter's word target, 0 for none. Absent from what older devices
  // send: the target the service holds then stays as it is.
  std::optional<std::int64_t> target;
};

// One exchange's request; the members and what they mean are described
// beside sync_book in library_sync.h.
struct SyncRequest {
  std::int64_t cursor = 0;
  // The epoch the device's cursor and bases came from; absent from devices
  // that never had one.
  std::optional<std::string> epoch;
  // The device sends everything it holds, after an answer asked it to.
  bool resend = false;
  std::optional<BookMeta> meta;
  std::optional<std::vector<std::string>> order;
  // The whole book is in the device's trash (false: restored); absent, the
  // device says nothing of it, as devices that predate the flag never do.
  std::optional<bool> trashed;
  std::vector<SentItem> items;
};

// Items in one exchange: a long book has a few hundred; the cap bounds how
// long one exchange holds the database for everyone else.
inline constexpr std::size_t max_sync_items = 10'000;
// Ids in a book's order: every item of the book, which may hold more items
// than one exchange carries (its items then go up in several). The body cap
// bounds it too.
inline constexpr std::size_t max_order_ids = 100'000;

// Titles and authors of books: far beyond any real one, small enough that a
// listing of every book stays small.
inline constexpr std::size_t max_detail_bytes = 1024;
// Contact lines: a name, an address, an e-mail, a telephone and an agent, in
// any script, with room to spare.
inline constexpr std::size_t max_contact_bytes = 2048;
// A chapter's word target: far beyond any chapter.
inline constexpr std::int64_t max_chapter_target = 1'000'000;
// Genres and languages are short codes.
inline constexpr std::size_t max_code_bytes = 64;
// Epochs are the service's UUIDs, an epoch's own and those of the epochs it
// was restored from (database_epoch.h); a longer one cannot be ours.
inline constexpr std::size_t max_epoch_bytes = 8 * 37;

// Book and item ids are the workspace's UUIDs; anything outside this shape
// is refused before it reaches storage.
bool valid_id(const std::string& id);

// Checks the shape and types of an exchange's body; throws ApiError 400.
SyncRequest parse_sync_request(const json& body);

}  // namespace tw
