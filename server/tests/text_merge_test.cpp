// The three-way merge of an item's text: edits of different paragraphs come
// together; edits of the same lines, or of lines that touch, do not.
#include <gtest/gtest.h>

#include "text_merge.h"

namespace tw {
namespace {

struct Case {
  const char* name;
  const char* base;
  const char* ours;
  const char* theirs;
  const char* merged;  // nullptr: no merge
};

const Case cases[] = {
    {"neighbouring paragraphs", "# T\n\nOne.\n\nTwo.\n", "# T\n\nOne, A.\n\nTwo.\n", "# T\n\nOne.\n\nTwo, B.\n",
     "# T\n\nOne, A.\n\nTwo, B.\n"},
    {"a text without a final line break", "# T\n\nOne.\n\nTwo.", "# T\n\nOne, A.\n\nTwo.", "# T\n\nOne.\n\nTwo, B.",
     "# T\n\nOne, A.\n\nTwo, B."},
    {"a paragraph added at each end", "Middle.\n", "Start.\n\nMiddle.\n", "Middle.\n\nEnd.\n", "Start.\n\nMiddle.\n\nEnd.\n"},
    {"one side unchanged", "Same.\n", "Same.\n", "Changed.\n", "Changed.\n"},
    {"both sides the same", "Old.\n", "New.\n", "New.\n", "New.\n"},
    {"the same line", "She opened the door.\n", "She opened the door. Slowly.\n", "She opened the door. At once.\n", nullptr},
    {"touching lines", "One.\nTwo.\n", "One, A.\nTwo.\n", "One.\nTwo, B.\n", nullptr},
    {"a deleted paragraph against an edit of it", "Keep.\n\nGo.\n", "Keep.\n", "Keep.\n\nGo, edited.\n", nullptr},
};

TEST(TextMerge, DifferentParagraphsMergeAndOverlapsDoNot) {
  for (const Case& c : cases) {
    auto merged = merge_texts(c.base, c.ours, c.theirs);
    if (c.merged) {
      ASSERT_TRUE(merged.has_value()) << c.name;
      EXPECT_EQ(*merged, c.merged) << c.name;
    } else {
      EXPECT_FALSE(merged.has_value()) << c.name << ": " << merged.value_or("");
    }
  }
}

}  // namespace
}  // namespace tw
