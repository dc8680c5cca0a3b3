/*
 * Turns the JSON body of one book's exchange into a SyncRequest, refusing any wrong shape, type or
 * size with ApiError 400 before anything reaches storage. parse_sync_request reads the top-level
 * members, passes the meta object to parse_meta and each entry of items to parse_item, and those
 * lean on small helpers that each apply one rule to a single member. Absent and null members are
 * read alike throughout, so optional fields stay empty and flags read false.
 */
#include "library_sync_request.h"

#include <cctype>
#include <set>

#include "api_error.h"

namespace tw {
namespace {

// Absent or null reads as false, so a device that never sends the flag is read as one sending
// false; any other non-boolean, such as 1 or "true", is refused.
bool flag_member(const json& object, const char* name) {
  auto f = object.find(name);
  if (f == object.end() || f->is_null()) return false;
  if (!f->is_boolean()) throw ApiError(400, std::string(name) + " must be a boolean");
  return f->get<bool>();
}

std::string detail(const json& object, const char* name) {
  std::string text = string_member(object, name);
  if (text.size() > max_detail_bytes)
    throw ApiError(400, std::string("the book's ") + name + " is too long (at most " +
                            std::to_string(max_detail_bytes) + " bytes)");
  return text;
}

// The limit defaults to the short-code cap used for genre and lang; the epoch passes its own,
// larger one.
std::optional<std::string> short_optional(const json& object, const char* name, std::size_t limit = max_code_bytes) {
  auto text = optional_string_member(object, name);
  if (text && text->size() > limit) throw ApiError(400, std::string(name) + " is too long");
  return text;
}

BookMeta parse_meta(const json& value) {
  if (!value.is_object()) throw ApiError(400, "meta must be an object");
  // The braces fill BookMeta's members in order, left to right, so title is checked first and
  // contact last; contact stays absent rather than empty when not sent.
  BookMeta meta{detail(value, "title"), detail(value, "author"), short_optional(value, "genre"),
                short_optional(value, "lang"), optional_string_member(value, "contact")};
  if (meta.contact && meta.contact->size() > max_contact_bytes)
    throw ApiError(400, "the book's contact lines are too long (at most " + std::to_string(max_contact_bytes) + " bytes)");
  return meta;
}

SentItem parse_item(const json& value) {
  if (!value.is_object()) throw ApiError(400, "items must hold objects");
  SentItem item;
  item.id = string_member(value, "id");
  item.kind = string_member(value, "kind");
  item.title = string_member(value, "title");
  item.body = string_member(value, "body");
  item.base_seq = count_member(value, "baseSeq");
  if (!valid_id(item.id)) throw ApiError(400, "bad item id");
  // The comparison is exact: "Scene" or "section" is refused.
  if (item.kind != "part" && item.kind != "chapter" && item.kind != "scene") throw ApiError(400, "bad item kind");
  item.deleted = flag_member(value, "deleted");
  item.trashed = flag_member(value, "trashed");
  item.unchanged = flag_member(value, "unchanged");
  // A null target is read as absent, like a missing one, so the stored target is left as it is; 0
  // is accepted and means none.
  if (auto t = value.find("target"); t != value.end() && !t->is_null()) {
    item.target = count_member(value, "target");
    if (*item.target > max_chapter_target)
      throw ApiError(400, "a chapter's target is too large (at most " + std::to_string(max_chapter_target) + " words)");
  }
  return item;
}

}  // namespace

bool valid_id(const std::string& id) {
  // Example: an empty id or one of 65 characters fails here, while a 36-character UUID passes.
  if (id.empty() || id.size() > 64) return false;
  // The cast to unsigned char keeps std::isalnum defined for bytes above 127, which are then
  // refused.
  for (char c : id)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')) return false;
  return true;
}

SyncRequest parse_sync_request(const json& body) {
  SyncRequest request;
  request.cursor = count_member(body, "cursor");
  request.epoch = short_optional(body, "epoch", max_epoch_bytes);
  request.resend = flag_member(body, "resend");
  if (auto m = body.find("meta"); m != body.end() && !m->is_null()) request.meta = parse_meta(*m);
  if (auto o = body.find("order"); o != body.end() && !o->is_null()) {
    if (!o->is_array()) throw ApiError(400, "order must be a list");
    // The count is checked before any id is read, so an oversized list costs no work per id.
    if (o->size() > max_order_ids) throw ApiError(400, "order holds too many ids");
    std::vector<std::string> order;
    for (const json& id : *o) {
      if (!id.is_string() || !valid_id(id.get<std::string>())) throw ApiError(400, "order must hold item ids");
      order.push_back(id.get<std::string>());
    }
    request.order = std::move(order);
  }
  // Only a present, non-null flag fills the optional: absent means the device says nothing of the
  // book's trash, which differs from false (restored).
  if (auto t = body.find("trashed"); t != body.end() && !t->is_null()) request.trashed = flag_member(body, "trashed");
  const json& items = member(body, "items");
  if (!items.is_array()) throw ApiError(400, "items must be a list");
  if (items.size() > max_sync_items)
    throw ApiError(400, "too many items in one exchange (at most " + std::to_string(max_sync_items) + ")");
  std::set<std::string> seen;
  for (const json& value : items) {
    request.items.push_back(parse_item(value));
    // Each item is parsed before its id is checked, so a malformed repeat reports its own fault
    // first; two entries with the same id refuse the whole request.
    if (!seen.insert(request.items.back().id).second) throw ApiError(400, "an item is sent twice");
  }
  return request;
}

}  // namespace tw
