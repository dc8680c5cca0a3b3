#pragma once
// The web edition's files under one folder. A path is percent-decoded once and
// refused when a segment is empty, "." or "..", or holds a NUL or a slash of
// its own; the file type comes from the decoded name, never from the request.
#include <string>

#include "http/router.h"

namespace tw::http {

// A handler answering GET for files under `folder` ("/" is index.html).
// Throws std::invalid_argument when the folder does not exist.
Handler static_files(const std::string& folder);

// The decoded path below the folder, or empty when the path is refused.
std::string safe_relative_path(const std::string& target_path);

}  // namespace tw::http
