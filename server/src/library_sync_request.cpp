#include "library_sync_request.h"

#include <cctype>
#include <set>

#include "api_error.h"

namespace tw {
namespace {

BookMeta parse_meta(const json& value) {
  if (!value.is_object()) throw ApiError(400, "meta must be an object");
  return BookMeta{string_member(value, "title"), string_member(value, "author"),
                  optional_string_member(value, "genre"), optional_string_member(value, "lang")};
}

SentItem parse_item(const json& value) {
  if (!value.is_object()) throw ApiError(400, "items must hold objects");
  SentItem item{string_member(value, "id"), string_member(value, "kind"), string_member(value, "title"),
                string_member(value, "body"), count_member(value, "baseSeq")};
  if (!valid_id(item.id)) throw ApiError(400, "bad item id");
  if (item.kind != "part" && item.kind != "chapter" && item.kind != "scene") throw ApiError(400, "bad item kind");
  if (auto d = value.find("deleted"); d != value.end() && !d->is_null()) {
    if (!d->is_boolean()) throw ApiError(400, "deleted must be a boolean");
    item.deleted = d->get<bool>();
  }
  return item;
}

}  // namespace

bool valid_id(const std::string& id) {
  if (id.empty() || id.size() > 64) return false;
  for (char c : id)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_')) return false;
  return true;
}

SyncRequest parse_sync_request(const json& body) {
  SyncRequest request;
  request.cursor = count_member(body, "cursor");
  if (auto m = body.find("meta"); m != body.end() && !m->is_null()) request.meta = parse_meta(*m);
  if (auto o = body.find("order"); o != body.end() && !o->is_null()) {
    if (!o->is_array()) throw ApiError(400, "order must be a list");
    if (o->size() > max_sync_items) throw ApiError(400, "order holds too many ids");
    std::vector<std::string> order;
    for (const json& id : *o) {
      if (!id.is_string() || !valid_id(id.get<std::string>())) throw ApiError(400, "order must hold item ids");
      order.push_back(id.get<std::string>());
    }
    request.order = std::move(order);
  }
  const json& items = member(body, "items");
  if (!items.is_array()) throw ApiError(400, "items must be a list");
  if (items.size() > max_sync_items)
    throw ApiError(400, "too many items in one exchange (at most " + std::to_string(max_sync_items) + ")");
  std::set<std::string> seen;
  for (const json& value : items) {
    request.items.push_back(parse_item(value));
    if (!seen.insert(request.items.back().id).second) throw ApiError(400, "an item is sent twice");
  }
  return request;
}

}  // namespace tw
