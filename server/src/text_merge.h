#pragma once
#include <optional>
#include <string>

namespace tw {

// Three-way merge of an item's text through libgit2's line merge. Two edits of
// one base come together when they changed different lines; an overlap, or a
// text libgit2 takes for binary, gives nothing and the caller reports a conflict.
std::optional<std::string> merge_texts(const std::string& base, const std::string& ours, const std::string& theirs);

}  // namespace tw
