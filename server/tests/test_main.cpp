/*
 * Runs every Google Test test; issuer() hands all of them one lazily made FakeIssuer.
 */
#include <gtest/gtest.h>

#include "service_fixture.h"

namespace tw::test {
FakeIssuer& issuer() {
  static FakeIssuer instance;
  return instance;
}
}  // namespace tw::test

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
