/*
 * Table-driven checks of query_param. It returns the value of the first pair whose name matches
 * exactly, case included, and whose value percent-decodes to valid UTF-8, and nullopt otherwise.
 * Pairs without "=" and empty segments are skipped, and the value is split at the first "=". A +
 * stays +, and escapes that are not two hex digits are kept as written.
 */
#include "query_param.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tomewright {
namespace {

// expected is nullopt when no pair should match.
struct Case {
  const char* query;
  const char* name;
  std::optional<std::string> expected;
};

class QueryParam : public testing::TestWithParam<Case> {};

TEST_P(QueryParam, FindsTheFirstDecodableValue) {
  const Case& c = GetParam();
  // The query is printed on failure, because the parameter alone does not show which row failed.
  EXPECT_EQ(query_param(c.query, c.name), c.expected) << "query: " << c.query;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QueryParam,
    testing::Values(
        Case{"code=abc&state=xyz", "code", "abc"},
        Case{"scope=drive&state=xyz&code=abc", "code", "abc"},
        Case{"code=abc", "state", std::nullopt},
        Case{"", "code", std::nullopt},
        Case{"code=", "code", ""},
        Case{"code", "code", std::nullopt},                    // no "=": not a match
        Case{"state&state=second", "state", "second"},
        Case{"state=first&state=second", "state", "first"},
        Case{"state=a%2Db", "state", "a-b"},
        Case{"state=a%2db", "state", "a-b"},                   // either letter case
        Case{"state=a+b", "state", "a+b"},                     // plus is not a space
        Case{"state=a%20b", "state", "a b"},
        Case{"state=100%", "state", "100%"},                   // lone percent kept
        Case{"state=%zz%4", "state", "%zz%4"},
        Case{"state=%C3%A9", "state", "\xC3\xA9"},
        Case{"state=%FF&state=ok", "state", "ok"},             // invalid UTF-8 skipped
        Case{"st%61te=x", "state", std::nullopt},              // names are not decoded
        Case{"code=a=b", "code", "a=b"},                       // split at the first "="
        Case{"&&code=x&", "code", "x"},
        Case{"CODE=x", "code", std::nullopt}));

}  // namespace
}  // namespace tomewright
