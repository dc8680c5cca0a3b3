/*
 * Tests how a bridge message is opened. The text must be the shared secret, a newline, and then a
 * JSON object within the size and nesting bounds. The secret comparison must cover the whole
 * string. The nesting count must skip brackets that sit inside JSON strings.
 */
#include "bridge_message.h"

#include <gtest/gtest.h>

#include <string>

#include "bounded_json.h"

namespace tomewright {
namespace {

constexpr std::string_view secret = "5f908f82a2cda46460580015d44c4bd0";

// For example, nested(3) gives "[[[1]]]".
std::string nested(std::size_t depth, std::string_view inner = "1") {
  return std::string(depth, '[') + std::string(inner) + std::string(depth, ']');
}

std::string signed_message(std::string_view record) { return std::string(secret) + "\n" + std::string(record); }

TEST(BridgeMessage, OpensOnlyASignedObjectWithinTheBounds) {
  const std::string record = R"({"kind":"invoke","cmd":"account_token","args":null})";
  const std::string wrong = "5f0c1e2d3a4b59687766554433221101";
  // The object adds one level, so max_json_depth - 1 arrays inside it sit exactly at the limit and
  // open, while one more array fails. Texts that are a secret only, a record only, a short secret,
  // a missing newline, an array or cut-off JSON are all refused.
  const struct {
    std::string text;
    bool opens;
  } cases[] = {
      {signed_message(record), true},
      {wrong + "\n" + record, false},
      {std::string(secret.substr(0, 31)) + "\n" + record, false},
      {std::string(secret) + record, false},
      {record, false},
      {std::string(secret), false},
      {signed_message("[1,2]"), false},
      {signed_message("{\"kind\":"), false},
      {signed_message(R"({"args":)" + nested(max_json_depth - 1) + "}"), true},
      {signed_message(R"({"args":)" + nested(max_json_depth) + "}"), false},
      {signed_message(R"({"args":)" + nested(200000) + "}"), false},
      // Brackets inside texts are not nesting, escaped quotes do not end a text.
      {signed_message(R"({"args":")" + std::string(500, '[') + R"(\"[[["})"), true},
      {signed_message(R"({"args":")" + std::string(max_bridge_message_bytes, 'x') + "\"}"), false},
  };
  for (const auto& c : cases) {
    const auto opened = open_bridge_message(c.text, secret);
    EXPECT_EQ(opened.has_value(), c.opens) << c.text.substr(0, 120);
  }
  EXPECT_EQ((*open_bridge_message(signed_message(record), secret))["cmd"], "account_token");
}

TEST(BridgeMessage, ComparesSecretsWhole) {
  EXPECT_TRUE(same_secret(secret, secret));
  // A difference only in the last character and a secret that is a prefix both fail, so the full
  // length is compared.
  EXPECT_FALSE(same_secret(std::string(secret.substr(0, 31)) + "1", secret));
  EXPECT_FALSE(same_secret(secret.substr(0, 31), secret));
  EXPECT_FALSE(same_secret("", secret));
}

TEST(BoundedJson, CountsNestingOutsideTexts) {
  const struct {
    std::string text;
    std::size_t depth;
    bool within;
  } cases[] = {
      {nested(3), 3, true},
      {nested(4), 3, false},
      {R"({"a":{"b":[1]}})", 3, true},
      {R"({"a":{"b":[{}]}})", 3, false},
      {R"(["[[[[", "\\", "{{{{"])", 1, true},
      {R"(["\"[[[[" ])", 1, true},
      {"]]]]" + nested(2), 2, true},
  };
  // In the fifth case "\\" is an escaped backslash. The quote after it therefore closes the text,
  // and the braces in the next string are still only text.
  for (const auto& c : cases) EXPECT_EQ(nesting_within(c.text, c.depth), c.within) << c.text;
}

}  // namespace
}  // namespace tomewright
