// Content types of the files the web build is made of.
#pragma once

#include <string_view>

namespace tomewright {

// By the extension of the last path segment, case-insensitively;
// "application/octet-stream" for anything unknown.
std::string_view mime_type_for_path(std::string_view path);

}  // namespace tomewright
