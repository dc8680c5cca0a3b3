#include "item_merge.h"

#include "kept_bodies.h"
#include "text_merge.h"

namespace tw {
namespace {

// A rename on one side is taken; two different renames are a conflict.
std::optional<std::string> merge_titles(const std::string& base, const std::string& service, const std::string& sent) {
  if (sent == service || sent == base) return service;
  if (service == base) return sent;
  return std::nullopt;
}

}  // namespace

std::optional<SentItem> merge_sent_item(Transaction& tx, const std::string& account_id, const std::string& book_id,
                                        const SentItem& sent, const ServiceItem& service) {
  if (sent.deleted || service.deleted || sent.base_seq <= 0 || sent.kind != service.kind) return std::nullopt;
  auto base = kept_body(tx, account_id, book_id, sent.id, sent.base_seq);
  if (!base) return std::nullopt;
  auto title = merge_titles(base->title, service.title, sent.title);
  if (!title) return std::nullopt;
  auto body = merge_texts(base->body, service.body, sent.body);
  if (!body) return std::nullopt;
  SentItem merged = sent;
  merged.title = *title;
  merged.body = *body;
  return merged;
}

}  // namespace tw
