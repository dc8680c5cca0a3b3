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
  bool operator==(const BookMeta&) const = default;
};

struct SentItem {
  std::string id;
  std::string kind;  // "part", "chapter" or "scene"
  std::string title;
  std::string body;
  std::int64_t base_seq = 0;
  bool deleted = false;
};

struct SyncRequest {
  std::int64_t cursor = 0;
  std::optional<BookMeta> meta;
  std::optional<std::vector<std::string>> order;
  std::vector<SentItem> items;
};

// Items in one exchange: a long book has a few hundred; the cap bounds how
// long one exchange holds the database for everyone else.
inline constexpr std::size_t max_sync_items = 10'000;

// Book and item ids are the workspace's UUIDs; anything outside this shape
// is refused before it reaches storage.
bool valid_id(const std::string& id);

// Checks the shape and types of an exchange's body; throws ApiError 400.
SyncRequest parse_sync_request(const json& body);

}  // namespace tw
