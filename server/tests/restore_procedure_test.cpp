// The README's backup and restore, run word for word through the program on
// both engines: every word a device had acknowledged before the restore
// survives in an item or a conflict.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "crypto.h"
#include "device.h"
#include "service_process.h"
#include "test_service.h"

namespace tw::test {
namespace {

namespace fs = std::filesystem;

// The commands of the README's backup and restore section, in their order.
std::vector<std::string> readme_commands() {
  std::ifstream in(TW_README);
  std::stringstream all;
  all << in.rdbuf();
  std::string text = all.str();
  auto start = text.find("**Backing up and restoring.**");
  auto end = text.find("Its tests (", start);
  if (start == std::string::npos || end == std::string::npos) return {};
  std::vector<std::string> commands;
  for (auto open = text.find('`', start); open < end; open = text.find('`', open)) {
    auto close = text.find('`', open + 1);
    std::string span = text.substr(open + 1, close - open - 1);
    for (const char* lead : {"sqlite3 ", "pg_dump ", "rm -f ", "cp ", "pg_restore ", "tomewright-account "})
      if (span.rfind(lead, 0) == 0) commands.push_back(span);
    open = close + 1;
  }
  return commands;
}

void replace_all(std::string& text, const std::string& from, const std::string& to) {
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

// One device's copy of one book, speaking the exchange as the workspace does:
// it keeps the epoch beside the cursor, re-sends all it holds when asked
// (marking the texts it holds as the service gave them, and its deletions
// the service took), and follows pages.
struct Replica {
  Device* device;
  std::string book;
  std::int64_t cursor = 0;
  std::string epoch;
  std::map<std::string, std::int64_t> seqs;
  std::map<std::string, std::string> bodies;
  std::set<std::string> deleted;  // ids this device deleted forever
  std::vector<std::string> conflicts;  // ids whose own text the service did not take

  json entry(const std::string& id, const std::string& body, bool unchanged = false) const {
    auto seq = seqs.find(id);
    json out{{"id", id}, {"kind", "chapter"}, {"title", ""}, {"body", body},
             {"baseSeq", seq == seqs.end() ? 0 : seq->second}};
    if (deleted.count(id)) out["deleted"] = true;
    if (unchanged && seq != seqs.end()) out["unchanged"] = true;
    return out;
  }

  // Deletes an item forever; the next exchange sends the deletion.
  Reply remove(const std::string& id) {
    deleted.insert(id);
    bodies.erase(id);
    return exchange({{id, ""}});
  }

  Reply post(json items, bool resend) {
    json body{{"cursor", resend ? 0 : cursor}, {"items", std::move(items)}};
    if (!epoch.empty()) body["epoch"] = epoch;
    if (resend) body["resend"] = true;
    return device->post("/api/books/" + book + "/sync", body);
  }

  // Sends edits (id → new text) and pulls; returns the first answer.
  Reply exchange(const std::map<std::string, std::string>& edits = {}) {
    json items = json::array();
    for (const auto& [id, body] : edits) items.push_back(entry(id, body));
    Reply r = post(items, false);
    if (r.body.value("resend", false)) {
      json all = json::array();
      std::map<std::string, std::string> held = bodies;
      for (const auto& [id, body] : edits) held[id] = body;
      for (const std::string& id : deleted) held[id] = "";
      for (const auto& [id, body] : held) all.push_back(entry(id, body, !edits.count(id)));
      r = post(all, true);
    }
    apply(r, edits);
    while (r.status == 200 && r.body.value("more", false)) apply(r = post(json::array(), false), {});
    return r;
  }

  void apply(const Reply& r, const std::map<std::string, std::string>& edits) {
    if (r.status != 200) return;
    for (const auto& [id, body] : edits)
      if (!deleted.count(id)) bodies[id] = body;
    for (auto& [id, seq] : r.body["accepted"].items()) seqs[id] = seq;
    for (const json& c : r.body["conflicts"]) conflicts.push_back(c["id"]);
    for (const json& i : r.body["items"]) {
      seqs[i["id"]] = i["seq"];
      if (i.value("deleted", false)) bodies.erase(i["id"].get<std::string>());
      else bodies[i["id"]] = i["body"];
    }
    cursor = r.body["cursor"];
    epoch = r.body["epoch"];
  }
};

class RestoreProcedureTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("tw-restore-" + std::to_string(getpid()) + "-" + GetParam());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "backups");
    try {
      database_ = GetParam() == "sqlite" ? "sqlite:" + (dir_ / "account.db").string()
                                         : fresh_database(GetParam(), dir_.string());
    } catch (const std::exception& e) {
      GTEST_SKIP() << e.what();
    }
  }
  void TearDown() override { fs::remove_all(dir_); }

  void start() {
    service_.reset();
    service_ = std::make_unique<ServiceProcess>(
        ACCOUNT_PROGRAM, std::vector<std::string>{"--db", database_, "--listen", "127.0.0.1:0", "--origin", test_origin});
    port_ = service_->wait_for_port();
  }

  // Runs the README's commands that begin with one of `leads`, with this
  // test's paths and database in place of the README's.
  void run_readme(std::initializer_list<const char*> leads) {
    std::vector<std::string> commands = readme_commands();
    ASSERT_FALSE(commands.empty()) << "the README's section is where the test looks for it";
    int ran = 0;
    for (std::string command : commands) {
      bool wanted = false;
      for (const char* lead : leads) wanted |= command.rfind(lead, 0) == 0;
      if (!wanted) continue;
      replace_all(command, "/var/lib/tomewright-account/", (dir_ / "").string());
      replace_all(command, "/backups/", (dir_ / "backups" / "").string());
      replace_all(command, "DBNAME", "'" + database_ + "'");
      replace_all(command, "--db DATABASE", "--db '" + database_ + "'");
      if (command.rfind("tomewright-account ", 0) == 0) command.replace(0, 18, ACCOUNT_PROGRAM);
      EXPECT_EQ(std::system((command + " >/dev/null").c_str()), 0) << command;
      ++ran;
    }
    EXPECT_GT(ran, 0);
  }

  // The README's backup, then its restore: the service stops, the backup
  // goes in place, the program runs once with --after-restore and starts.
  void backup() { run_readme({GetParam() == "sqlite" ? "sqlite3 " : "pg_dump "}); }
  void restore() {
    EXPECT_EQ(service_->stop(), 0);
    if (GetParam() == "sqlite") run_readme({"rm -f ", "cp "});
    else run_readme({"pg_restore "});
    run_readme({"tomewright-account "});
    start();
  }

  fs::path dir_;
  std::string database_;
  std::unique_ptr<ServiceProcess> service_;
  int port_ = 0;
};
INSTANTIATE_TEST_SUITE_P(Engines, RestoreProcedureTest, ::testing::Values("sqlite", "postgres"),
                         [](const auto& i) { return i.param; });

TEST_P(RestoreProcedureTest, NoAcknowledgedWordIsLostAcrossTheReadmeRestore) {
  start();
  SoftAuthenticator passkey;
  Device a(port_), b(port_);
  a.create_account(passkey);
  ASSERT_EQ(b.sign_in(passkey), 200);
  const std::string book = random_uuid();
  Replica on_a{&a, book}, on_b{&b, book};
  ASSERT_EQ(on_a.exchange({{"c1", "Opening.\n\nMiddle.\n\nEnding.\n"}, {"c2", "Second chapter.\n"}}).status, 200);
  ASSERT_EQ(on_b.exchange().status, 200);

  backup();

  // Acknowledged after the backup: A's paragraph, A's new chapter, and a
  // chapter both devices then change in the same line.
  on_a.exchange({{"c1", "Opening, by A.\n\nMiddle.\n\nEnding.\n"}, {"c3", "Written after the backup.\n"}});
  on_a.exchange({{"c2", "Second chapter, by A.\n"}});
  ASSERT_EQ(on_a.conflicts.size(), 0u);

  restore();
  Device a_again(port_), b_again(port_);
  ASSERT_EQ(b_again.sign_in(passkey), 200);
  ASSERT_EQ(a_again.sign_in(passkey), 200);
  on_a.device = &a_again;
  on_b.device = &b_again;

  // B's stale edits reach the restored service first.
  on_b.exchange({{"c1", "Opening.\n\nMiddle.\n\nEnding, by B.\n"}, {"c2", "Second chapter, by B.\n"}});
  on_a.exchange();
  on_b.exchange();

  const std::string merged = "Opening, by A.\n\nMiddle.\n\nEnding, by B.\n";
  EXPECT_EQ(on_a.bodies["c1"], merged);
  EXPECT_EQ(on_b.bodies["c1"], merged);
  EXPECT_EQ(on_b.bodies["c3"], "Written after the backup.\n");
  // The same line changed on both: the service keeps B's, A is told so and keeps its own.
  EXPECT_EQ(on_a.conflicts, std::vector<std::string>{"c2"});
  EXPECT_EQ(on_b.bodies["c2"], "Second chapter, by B.\n");
  EXPECT_EQ(on_a.epoch, on_b.epoch);
  EXPECT_EQ(service_->stop(), 0);
}

TEST_P(RestoreProcedureTest, ItemsDeletedForeverStayDeletedAcrossTwoRestoresOfOneBackup) {
  start();
  SoftAuthenticator passkey;
  Device a(port_), b(port_);
  a.create_account(passkey);
  ASSERT_EQ(b.sign_in(passkey), 200);
  const std::string book = random_uuid();
  Replica on_a{&a, book}, on_b{&b, book};
  ASSERT_EQ(on_a.exchange({{"c1", "Kept.\n"}, {"c2", "Doomed.\n"}}).status, 200);
  backup();
  // Acknowledged after the backup, and seen by both devices.
  ASSERT_EQ(on_a.exchange({{"c2", "Doomed, and edited after the backup.\n"}}).status, 200);
  ASSERT_EQ(on_b.exchange().status, 200);
  ASSERT_EQ(on_b.bodies["c2"], "Doomed, and edited after the backup.\n");

  restore();
  Device a_again(port_), b_again(port_);
  ASSERT_EQ(a_again.sign_in(passkey), 200);
  ASSERT_EQ(b_again.sign_in(passkey), 200);
  on_a.device = &a_again;
  on_b.device = &b_again;
  // A deletes the text it saw; B, which never heard of that, sends the same text again.
  ASSERT_EQ(on_a.remove("c2").status, 200);
  ASSERT_EQ(on_b.exchange().status, 200);
  EXPECT_FALSE(on_b.bodies.count("c2"));
  // Written and deleted forever after the restore, once B had it.
  ASSERT_EQ(on_a.exchange({{"c3", "Short-lived.\n"}}).status, 200);
  ASSERT_EQ(on_b.exchange().status, 200);
  ASSERT_EQ(on_a.remove("c3").status, 200);

  // The same backup again: the epoch A and B hold is one this copy never saw.
  restore();
  Device a_third(port_), b_third(port_);
  ASSERT_EQ(a_third.sign_in(passkey), 200);
  ASSERT_EQ(b_third.sign_in(passkey), 200);
  on_a.device = &a_third;
  on_b.device = &b_third;
  ASSERT_EQ(on_a.exchange().status, 200);
  ASSERT_EQ(on_b.exchange().status, 200);
  ASSERT_EQ(on_a.exchange().status, 200);
  EXPECT_EQ(on_a.conflicts, std::vector<std::string>{});
  Replica fresh{&a_third, book};
  ASSERT_EQ(fresh.exchange().status, 200);
  EXPECT_EQ(fresh.bodies, (std::map<std::string, std::string>{{"c1", "Kept.\n"}}));
  EXPECT_EQ(on_b.bodies, fresh.bodies);
  EXPECT_EQ(service_->stop(), 0);
}

TEST(RestoreOption, IsParsedByTheProgramAndRunsOnce) {
  auto dir = fs::temp_directory_path() / ("tw-after-restore-" + std::to_string(getpid()));
  fs::create_directories(dir);
  ServiceProcess once(ACCOUNT_PROGRAM, {"--db", "sqlite:" + (dir / "account.db").string(), "--after-restore"});
  EXPECT_NE(once.line().find("start the service as usual"), std::string::npos);
  EXPECT_EQ(once.wait(), 0);
  fs::remove_all(dir);
}

}  // namespace
}  // namespace tw::test
