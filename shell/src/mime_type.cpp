/*
 * Maps a path to a content type by the extension of its last segment, scanning a fixed table in
 * order and falling back to a generic binary type when nothing matches.
 */
#include "mime_type.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace tomewright {

namespace {

struct Mapping {
  std::string_view extension;
  std::string_view type;
};

constexpr Mapping mappings[] = {
    {"html", "text/html"},
    {"htm", "text/html"},
    {"js", "text/javascript"},
    {"mjs", "text/javascript"},
    {"css", "text/css"},
    {"svg", "image/svg+xml"},
    {"woff2", "font/woff2"},
    {"woff", "font/woff"},
    {"ttf", "font/ttf"},
    {"otf", "font/otf"},
    {"json", "application/json"},
    {"webmanifest", "application/manifest+json"},
    {"map", "application/json"},
    {"png", "image/png"},
    {"jpg", "image/jpeg"},
    {"jpeg", "image/jpeg"},
    {"gif", "image/gif"},
    {"webp", "image/webp"},
    {"ico", "image/x-icon"},
    {"txt", "text/plain"},
    {"wasm", "application/wasm"},
};

}  // namespace

std::string_view mime_type_for_path(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  // Only the last segment counts, so a dot in a directory such as "a.b/c" leaves the name "c" with
  // no extension at all.
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  if (dot != std::string_view::npos) {
    // Lowercased before the lookup, so "dir/Font.WOFF2" finds "woff2" and answers "font/woff2"; a
    // name ending in "." gives an empty extension, which matches no entry.
    std::string extension(name.substr(dot + 1));
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const auto& mapping : mappings) {
      if (mapping.extension == extension) return mapping.type;
    }
  }
  return "application/octet-stream";
}

}  // namespace tomewright
