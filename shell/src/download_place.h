// Where a download is saved: the user's Downloads folder (home when there is
// none), under a free name, moved there in one step and never over a file.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "result.h"

namespace tomewright::downloads {

// File systems refuse names over 255 bytes; this leaves room for " (999)"
// and for the temporary name's additions.
inline constexpr std::size_t max_name_bytes = 200;
// "name (2).md" up to this number; a folder holding them all is not one to fill further.
inline constexpr int max_numbered = 999;

// The page's suggested name as a plain file name: no folder part, no control
// characters, no leading dot, valid UTF-8, at most `max_name_bytes` bytes cut
// at a character boundary with the extension kept; "download" when nothing is left.
std::string safe_name(std::string_view suggested);

// "notes.md", 2 -> "notes (2).md"; a name without an extension gets the number at the end.
std::string numbered(std::string_view name, int n);

// The XDG Downloads folder when it is configured and exists, the home folder otherwise.
std::string downloads_folder();

// A hidden name in `folder` no other download uses, for writing `name` before it is placed.
std::string temporary_path(const std::string& folder, std::string_view name);

// Moves the finished `temporary` file to `name` in `folder`, or to the first
// free "name (n)", atomically and never replacing what is there. Returns the
// path it now has; on failure the temporary file is left for the caller.
Result<std::string> place_without_overwrite(const std::string& temporary, const std::string& folder,
                                            std::string_view name);

}  // namespace tomewright::downloads
