/*
 * Finds entries by binary search over the span sorted by path, and decompresses one in a single
 * Brotli call into a buffer sized from its recorded raw size.
 */
#include "asset_table.h"

#include <brotli/decode.h>

#include <algorithm>

namespace tomewright {

const AssetEntry* AssetTable::find(std::string_view path) const {
  const auto it = std::lower_bound(entries_.begin(), entries_.end(), path,
                                   [](const AssetEntry& entry, std::string_view key) {
                                     // Orders entries against a bare key; if the table were not
                                     // sorted by path, lower_bound could miss entries that are
                                     // present.
                                     return entry.path < key;
                                   });
  if (it == entries_.end() || it->path != path) return nullptr;
  return &*it;
}

std::optional<std::string> AssetTable::read(std::string_view path) const {
  const AssetEntry* entry = find(path);
  if (!entry) return std::nullopt;
  // Sized to raw_size, so a stream that decodes to more fails, and one that decodes to less leaves
  // `size` short and is refused below.
  std::string bytes(entry->raw_size, '\0');
  std::size_t size = bytes.size();
  const auto status = BrotliDecoderDecompress(
      entry->compressed_size, entry->compressed, &size, reinterpret_cast<uint8_t*>(bytes.data()));
  if (status != BROTLI_DECODER_RESULT_SUCCESS || size != entry->raw_size) return std::nullopt;
  return bytes;
}

}  // namespace tomewright
