#include "item_merge.h"

#include <algorithm>

#include "text_merge.h"

namespace tw {
namespace {

// A rename on one side is taken; two different renames are a conflict.
std::optional<std::string> merge_titles(const std::string& base, const std::string& service, const std::string& sent) {
  if (sent == service || sent == base) return service;
  if (service == base) return sent;
  return std::nullopt;
}

bool within_bounds(const std::string& text) {
  return text.size() <= max_merge_bytes &&
         static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) < max_merge_lines;
}

}  // namespace

bool mergeable_size(const std::string& base, const std::string& service, const std::string& sent) {
  return within_bounds(base) && within_bounds(service) && within_bounds(sent);
}

std::optional<SentItem> merge_item(const KeptBody& base, const SentItem& sent, const ServiceItem& service) {
  if (sent.deleted || service.deleted || sent.kind != service.kind) return std::nullopt;
  if (!mergeable_size(base.body, service.body, sent.body)) return std::nullopt;
  auto title = merge_titles(base.title, service.title, sent.title);
  if (!title) return std::nullopt;
  auto body = merge_texts(base.body, service.body, sent.body);
  if (!body) return std::nullopt;
  SentItem merged = sent;
  merged.title = *title;
  merged.body = *body;
  // A target the sender did not change since the base is the service's.
  if (!sent.target || *sent.target == base.target) merged.target = service.target;
  return merged;
}

}  // namespace tw
