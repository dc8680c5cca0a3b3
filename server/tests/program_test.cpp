// The installed program itself: options, start, a request, and a clean stop.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>

#include "device.h"
#include "service_process.h"
#include "test_service.h"

namespace tw::test {
namespace {

// The program as installed, run like a deployment would.
struct Program : ServiceProcess {
  explicit Program(std::vector<std::string> args) : ServiceProcess(ACCOUNT_PROGRAM, std::move(args)) {}
};

class ProgramTest : public ::testing::TestWithParam<std::string> {};
INSTANTIATE_TEST_SUITE_P(Engines, ProgramTest, ::testing::Values("sqlite", "postgres"), [](const auto& i) { return i.param; });

TEST_P(ProgramTest, StartsServesAndStopsOnSigterm) {
  auto dir = std::filesystem::temp_directory_path() / ("tw-program-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::string db;
  try {
    db = fresh_database(GetParam(), dir.string());
  } catch (const std::exception& e) {
    FAIL() << e.what();
  }
  Program program({"--db", db, "--listen", "127.0.0.1:0", "--origin", "https://books.test"});
  std::string first = program.line();
  std::smatch port;
  ASSERT_TRUE(std::regex_search(first, port, std::regex("listening on 127\\.0\\.0\\.1:([0-9]+)"))) << first;
  EXPECT_EQ(first.find("host="), std::string::npos) << "the database address is not printed";
  Device d(std::stoi(port[1]));
  EXPECT_EQ(d.get("/api/me").body, json({{"user", nullptr}}));

  // A second service on the same port fails instead of sharing it.
  Program second({"--db", "sqlite:" + (dir / "second.db").string(), "--listen", "127.0.0.1:" + port[1].str()});
  std::string refusal = second.line();
  bool refused = refusal.find("cannot listen") != std::string::npos;
  EXPECT_TRUE(refused) << refusal;
  EXPECT_EQ(refused ? second.wait() : second.stop(), 1);
  EXPECT_EQ(program.stop(), 0);
  std::filesystem::remove_all(dir);
}

// One program serves the web edition and its API on one origin.
TEST(Program, ServesTheWebEditionBesideTheApi) {
  auto web = std::filesystem::temp_directory_path() / ("tw-web-" + std::to_string(getpid()));
  std::filesystem::create_directories(web);
  std::ofstream(web / "index.html") << "<!doctype html><title>Tomewright</title>";
  std::ofstream(web / "content-policy.txt") << "default-src 'self'; connect-src 'self' https://www.googleapis.com\n";
  {
    TestService service({.web_dir = web.string()});
    HttpClient client("127.0.0.1", service.port());
    auto page = client.get("/?desktop=40123&state=abcdefghijklmnopqrstuv&challenge=x");
    EXPECT_EQ(page.status, 200);
    EXPECT_NE(page.body.find("Tomewright"), std::string::npos);
    // The build's policy goes with the page, and no other site may frame it.
    EXPECT_EQ(page.header("Content-Security-Policy"),
              "default-src 'self'; connect-src 'self' https://www.googleapis.com; frame-ancestors 'none'");
    auto unknown = client.get("/api/nothing");
    EXPECT_EQ(unknown.status, 404);
    EXPECT_EQ(json::parse(unknown.body)["error"], "not found");
    EXPECT_EQ(unknown.header("Content-Security-Policy"), "frame-ancestors 'none'");
    EXPECT_EQ(client.get("/../../etc/passwd").status, 404);
  }
  // A policy of more than one line would split the answer's headers: the service does not start.
  std::ofstream(web / "content-policy.txt") << "default-src 'self'\nSet-Cookie: x=1\n";
  EXPECT_THROW(TestService({.web_dir = web.string()}), std::invalid_argument);
  std::filesystem::remove_all(web);
}

TEST(Program, RefusesBadOptionsWithAMessage) {
  Program program({"--origin", "http://books.test", "--db", "sqlite:/nonexistent/x.db"});
  EXPECT_NE(program.line().find("https://"), std::string::npos);
  EXPECT_EQ(program.wait(), 1);
}

}  // namespace
}  // namespace tw::test
