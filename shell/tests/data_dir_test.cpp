/*
 * Tests the data directory. It resolves from an injected environment lookup, using an absolute
 * XDG_DATA_HOME when there is one and HOME/.local/share otherwise. Recording keeps only the first
 * value ever given.
 */
#include "data_dir.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace tomewright {
namespace {

using Env = std::map<std::string, std::string>;

Result<std::string> resolve_with(const Env& env) {
  // Resolves from the map instead of the process environment, and answers nullopt for absent
  // names.
  return data_dir::resolve([&](const char* name) -> std::optional<std::string> {
    const auto found = env.find(name);
    if (found == env.end()) return std::nullopt;
    return found->second;
  });
}

TEST(DataDir, FollowsXdgDataHomeOrTheHomeDirectory) {
  const struct {
    Env env;
    const char* expected;
  } cases[] = {
      {{{"XDG_DATA_HOME", "/data"}, {"HOME", "/home/u"}}, "/data/app.tomewright.desktop"},
      {{{"XDG_DATA_HOME", "/data/"}}, "/data/app.tomewright.desktop"},
      {{{"HOME", "/home/u"}}, "/home/u/.local/share/app.tomewright.desktop"},
      {{{"HOME", "/home/u/"}}, "/home/u/.local/share/app.tomewright.desktop"},
      // Empty and relative values are not directories the convention allows.
      {{{"XDG_DATA_HOME", ""}, {"HOME", "/home/u"}}, "/home/u/.local/share/app.tomewright.desktop"},
      {{{"XDG_DATA_HOME", "rel/data"}, {"HOME", "/home/u"}},
       "/home/u/.local/share/app.tomewright.desktop"},
  };
  for (const auto& c : cases) {
    const auto result = resolve_with(c.env);
    ASSERT_TRUE(result) << result.failure();
    EXPECT_EQ(result.value(), c.expected);
  }
}

TEST(DataDir, IsRecordedOnceAndNeverChanged) {
  // Process-wide state: the first expectation holds only while no earlier test in this binary has
  // recorded a directory.
  EXPECT_EQ(data_dir::recorded(), std::nullopt);
  EXPECT_TRUE(data_dir::record("/first/app.tomewright.desktop"));
  EXPECT_FALSE(data_dir::record("/second/app.tomewright.desktop"));
  EXPECT_EQ(data_dir::recorded(), "/first/app.tomewright.desktop");
}

}  // namespace
}  // namespace tomewright
