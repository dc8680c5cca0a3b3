#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "database.h"

namespace tw {

// Earlier texts of each item, kept by sequence number so that an edit a device
// based on an older number can be merged with what other devices did since.
// Only the newest `kept_bodies_per_item` are kept: a device that stayed away
// for longer than that many accepted changes of one item gets the plain
// conflict rule instead of a merge, and storage stays a fixed multiple of the
// library.
inline constexpr std::int64_t kept_bodies_per_item = 32;

struct KeptBody {
  std::string title;
  std::string body;
  std::int64_t target = 0;  // the chapter's word target, 0 for none
};

// Keeps the text accepted as `seq`, and lets the oldest beyond the bound go
// (a new item's first text has none before it). Each returns by how many
// bytes the kept texts grew (less than 0 when they shrank).
std::int64_t keep_body(Transaction& tx, const std::string& account_id, const std::string& book_id, const std::string& item_id,
               std::int64_t seq, const KeptBody& kept, bool first_text = false);
std::optional<KeptBody> kept_body(Transaction& tx, const std::string& account_id, const std::string& book_id,
                                  const std::string& item_id, std::int64_t seq);
// The newest kept text accepted at or before `seq`: what the item held at
// that number.
std::optional<KeptBody> kept_body_at_or_before(Transaction& tx, const std::string& account_id,
                                               const std::string& book_id, const std::string& item_id,
                                               std::int64_t seq);
// Drops every kept text of one item (deleted), or of a whole book when `item_id` is empty.
std::int64_t forget_bodies(Transaction& tx, const std::string& account_id, const std::string& book_id,
                   const std::string& item_id = {});

}  // namespace tw
