#pragma once
// Merging a device's edit made on an older base with what other devices did
// since. Pure work, run outside any transaction: a large merge holds no lock
// that other accounts wait on.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "kept_bodies.h"
#include "library_sync_request.h"

namespace tw {

// What the service holds for an item when a device's edit arrives.
struct ServiceItem {
  std::string kind;
  std::string title;
  std::string body;
  bool deleted = false;
  std::int64_t target = 0;
};

// Merge work grows with lines and bytes; a chapter is far below both. Beyond
// them the conflict rule keeps both texts instead.
inline constexpr std::size_t max_merge_bytes = 2 * 1024 * 1024;
inline constexpr std::size_t max_merge_lines = 20'000;

// Whether the three texts are small enough to merge.
bool mergeable_size(const std::string& base, const std::string& service, const std::string& sent);

// The sent edit merged three-way with the service's text over their common
// `base`: the item to store, or nothing when either side is a deletion, the
// kinds differ, both renamed it differently, a text is beyond the merge
// bounds, or the texts overlap.
std::optional<SentItem> merge_item(const KeptBody& base, const SentItem& sent, const ServiceItem& service);

}  // namespace tw
