/*
 * Checks that request_query takes the second blank-separated word of a request line and returns
 * what follows its first question mark, or empty text when there is no such word or no question
 * mark; each case's line is printed when it fails.
 */
#include "request_line.h"

#include <gtest/gtest.h>

namespace tomewright {
namespace {

struct Case {
  const char* line;
  const char* query;
};

class RequestQuery : public testing::TestWithParam<Case> {};

TEST_P(RequestQuery, TakesTheQueryOfTheSecondWord) {
  EXPECT_EQ(request_query(GetParam().line), GetParam().query) << GetParam().line;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RequestQuery,
    testing::Values(Case{"GET /?code=abc&state=s HTTP/1.1\r\n", "code=abc&state=s"},
                    Case{"GET ?code=abc HTTP/1.1\r\n", "code=abc"},
                    Case{"GET /callback/path?x=1?y=2 HTTP/1.1\r\n", "x=1?y=2"},
                    Case{"GET /favicon.ico HTTP/1.1\r\n", ""},
                    Case{"GET\r\n", ""},
                    Case{"", ""},
                    Case{"   \t  ", ""},
                    Case{"\t GET \t\t /?a=b   HTTP/1.1", "a=b"},
                    Case{"GET\xC2\xA0/?a=b", "a=b"},               // no-break space separates
                    Case{"GET\xE3\x80\x80/?a=b\xE2\x80\xA8rest", "a=b"},
                    Case{"GET /?a=\xC3\xA9 HTTP/1.1", "a=\xC3\xA9"}));

}  // namespace
}  // namespace tomewright
