// A book with more items than one exchange carries still sends its whole order.
#include "crypto.h"
#include "service_fixture.h"

namespace tw::test {
namespace {

class BookOrderTest : public ServiceTest {};
TW_BOTH_ENGINES(BookOrderTest);

TEST_P(BookOrderTest, AnOrderLongerThanOneExchangesItemsIsTakenButNotWithoutBound) {
  SoftAuthenticator passkey;
  Device writer = signed_in_device(passkey);
  std::string book = random_uuid();
  json order = json::array();
  for (int n = 0; n < 12'000; ++n) order.push_back(random_uuid());
  json first = {{"id", order[0]}, {"kind", "chapter"}, {"title", ""}, {"body", "# One"}, {"baseSeq", 0}};
  Reply taken = writer.post("/api/books/" + book + "/sync",
                            {{"cursor", 0}, {"meta", {{"title", "Long"}, {"author", ""}}}, {"order", order}, {"items", {first}}});
  ASSERT_EQ(taken.status, 200) << taken.body.dump();
  // Another device of the account learns the whole order.
  Reply learnt = writer.post("/api/books/" + book + "/sync", {{"cursor", 0}, {"items", json::array()}});
  ASSERT_EQ(learnt.status, 200);
  EXPECT_EQ(learnt.body["order"].size(), 12'000u);

  json too_long = json::array();
  for (int n = 0; n < 100'001; ++n) too_long.push_back("x");
  EXPECT_EQ(writer.post("/api/books/" + book + "/sync", {{"cursor", 0}, {"order", too_long}, {"items", json::array()}}).status, 400);
}

}  // namespace
}  // namespace tw::test
