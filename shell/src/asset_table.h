// The web build, compiled into the program as Brotli-compressed entries.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tomewright {

struct AssetEntry {
  std::string_view path;            // absolute, e.g. "/index.html"
  const unsigned char* compressed;  // Brotli stream
  std::size_t compressed_size;
  std::size_t raw_size;
};

class AssetTable {
 public:
  // `entries` must be sorted by path, as the generator writes them.
  explicit AssetTable(std::span<const AssetEntry> entries) : entries_(entries) {}

  const AssetEntry* find(std::string_view path) const;

  // The decompressed bytes, or nothing for a path outside the table (or an
  // entry that does not decompress to its recorded size).
  std::optional<std::string> read(std::string_view path) const;

  std::span<const AssetEntry> entries() const { return entries_; }

 private:
  std::span<const AssetEntry> entries_;
};

// The table of this program's web build (generated at build time).
std::span<const AssetEntry> compiled_assets();

}  // namespace tomewright
