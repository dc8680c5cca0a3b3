#include "text_merge.h"

#include <git2.h>

#include <memory>
#include <mutex>

namespace tw {
namespace {

// libgit2 keeps global state that must be set up once per process before any call.
void init_once() {
  static std::once_flag once;
  std::call_once(once, [] { git_libgit2_init(); });
}

struct ResultFree {
  void operator()(git_merge_file_result* r) const noexcept {
    git_merge_file_result_free(r);
    delete r;
  }
};

git_merge_file_input input(const std::string& text) {
  git_merge_file_input in = GIT_MERGE_FILE_INPUT_INIT;
  in.ptr = text.data();
  in.size = text.size();
  in.path = "item";
  in.mode = 0100644;
  return in;
}

}  // namespace

std::optional<std::string> merge_texts(const std::string& base, const std::string& ours, const std::string& theirs) {
  if (ours == theirs) return ours;
  if (base == ours) return theirs;
  if (base == theirs) return ours;
  init_once();
  git_merge_file_input b = input(base), o = input(ours), t = input(theirs);
  git_merge_file_options options = GIT_MERGE_FILE_OPTIONS_INIT;
  // Refuse rather than pick a side: an overlap is the writer's to settle.
  options.favor = GIT_MERGE_FILE_FAVOR_NORMAL;
  std::unique_ptr<git_merge_file_result, ResultFree> result(new git_merge_file_result{});
  if (git_merge_file(result.get(), &b, &o, &t, &options) != 0) return std::nullopt;
  if (!result->automergeable || result->ptr == nullptr) return std::nullopt;
  return std::string(result->ptr, result->len);
}

}  // namespace tw
