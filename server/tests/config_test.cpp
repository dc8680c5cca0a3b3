// The command line and what follows from it.
#include <gtest/gtest.h>

#include <vector>

#include "service_config.h"

namespace tw {
namespace {

// Builds an argv whose first entry is the program name and whose other entries point into `args`.
// `args` is held by value, so the strings outlive the parse. complete_config then derives the
// settings the tests check, such as rp_id and secure cookies.
ServiceConfig parsed(std::vector<std::string> args) {
  std::vector<char*> argv{const_cast<char*>("tomewright-account")};
  for (auto& a : args) argv.push_back(a.data());
  ServiceConfig config = parse_arguments(static_cast<int>(argv.size()), argv.data());
  complete_config(config);
  return config;
}

TEST(ServiceConfig, DefaultsServeLocalhostWithPasskeysAndPlainCookies) {
  // Only --db is given; every value checked below comes from the defaults.
  ServiceConfig c = parsed({"--db", "sqlite:/tmp/tw-config-test.db"});
  EXPECT_EQ(c.origin, "http://localhost:8787") << "passkeys need a host name, not 127.0.0.1";
  EXPECT_EQ(c.rp_id, "localhost");
  EXPECT_FALSE(c.secure_cookies());
  EXPECT_EQ(c.app_origins, std::vector<std::string>{"tomewright://app"});
}

TEST(ServiceConfig, AnHttpsOriginGivesSecureCookiesAndItsHostAsRpId) {
  // The trailing slash of --origin is dropped. Repeated --google-issuer values accumulate in
  // order, while --app-origin replaces the default list.
  ServiceConfig c = parsed({"--db", "sqlite:x", "--listen", "0.0.0.0:9000", "--origin", "https://books.example.org/",
                            "--google-issuer", "https://a", "--google-issuer", "https://b", "--app-origin", "x://y"});
  EXPECT_EQ(c.origin, "https://books.example.org");
  EXPECT_EQ(c.rp_id, "books.example.org");
  EXPECT_EQ(c.listen_port, 9000);
  EXPECT_TRUE(c.secure_cookies());
  EXPECT_EQ(c.google_issuers, (std::vector<std::string>{"https://a", "https://b"}));
  EXPECT_EQ(c.app_origins, std::vector<std::string>{"x://y"});
}

TEST(ServiceConfig, SettingsThatCannotWorkAreRefused) {
  const std::vector<std::vector<std::string>> cases = {
      {"--origin", "http://books.example.org"},  // no passkeys or Secure cookies over plain HTTP
      {"--origin", "books.example.org"},
      {"--listen", "8787"},
      {"--listen", "127.0.0.1:port"},
      {"--threads", "0"},
      {"--db"},
      {"--unknown"},
  };
  // Each case must throw invalid_argument; args[0] names the case in the output.
  for (const auto& args : cases) EXPECT_THROW(parsed(args), std::invalid_argument) << args[0];
}

}  // namespace
}  // namespace tw
