#pragma once
// A check of untrusted CBOR before any library decodes it. libcbor allocates
// what an array or map header claims before reading its items, so a few bytes
// can ask for gigabytes; this walk reads each header once, without allocating,
// and refuses any count or length larger than the bytes that are left, and
// nesting deeper than asked.
#include <cstddef>
#include <optional>
#include <string_view>

namespace tw {

// Where the CBOR item that starts at `offset` ends; nullopt when it is
// malformed, truncated, claims more than is left or nests deeper than `max_depth`.
std::optional<std::size_t> cbor_item_end(std::string_view bytes, std::size_t offset, int max_depth);

// True when `bytes` hold exactly one well-formed item within those bounds.
bool cbor_well_formed(std::string_view bytes, int max_depth);

}  // namespace tw
