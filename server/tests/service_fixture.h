#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "device.h"
#include "fake_issuer.h"
#include "test_service.h"

namespace tw::test {

// One issuer for the whole run: RSA key generation is slow.
FakeIssuer& issuer();

// Each test gets the real service over a fresh database, once per engine.
class ServiceTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    try {
      service_ = std::make_unique<TestService>(TestServiceOptions{.engine = GetParam(), .google_keys_url = issuer().keys_url()});
    } catch (const std::exception& e) {
      FAIL() << "could not start the service on " << GetParam() << ": " << e.what();
    }
  }
  Device device() { return Device(service_->port()); }
  // A device signed in to a new account.
  Device signed_in_device(SoftAuthenticator& passkey) {
    Device d = device();
    d.create_account(passkey);
    return d;
  }

  std::unique_ptr<TestService> service_;
};

#define TW_BOTH_ENGINES(suite) \
  INSTANTIATE_TEST_SUITE_P(Engines, suite, ::testing::Values("sqlite", "postgres"), [](const auto& i) { return i.param; })

}  // namespace tw::test
