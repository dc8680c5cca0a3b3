/*
 * Tests the command bridge through its asynchronous invoke. Malformed messages, unknown commands
 * and bad arguments fail with fixed texts. The shell commands answer before any data directory is
 * recorded. Worker commands run on another thread, while their answers, including exceptions
 * turned into failures, arrive on the main thread.
 */
#include "command_bridge.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include "shell_commands.h"

namespace tomewright {
namespace {

// Runs the default main loop until the bridge answers, as the window would.
struct Answer {
  // This stays empty until the callback runs, which can happen while invoke is still on the stack.
  std::optional<Result<Json>> outcome;
  // The thread the callback ran on, compared below with the test's own thread.
  std::thread::id thread;
};

Answer invoke_and_wait(CommandBridge& bridge, std::string_view request) {
  Answer answer;
  // nullptr selects the default main context, the one a window's loop would also run.
  GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
  bridge.invoke(request, [&](const Result<Json>& outcome) {
    answer.outcome = outcome;
    answer.thread = std::this_thread::get_id();
    g_main_loop_quit(loop);
  });
  // If the answer came during invoke, the loop is never run. A quit issued before g_main_loop_run
  // is forgotten once the loop starts, so the wait would never end.
  if (!answer.outcome) g_main_loop_run(loop);
  g_main_loop_unref(loop);
  return answer;
}

TEST(CommandBridge, RejectsUnknownCommandsAndMalformedMessages) {
  CommandBridge bridge;
  register_shell_commands(bridge);
  // The case with 100000 brackets fails as a malformed message, not as bad arguments, so the depth
  // bound applies before the command is looked up. A missing or non-string cmd, or text that is
  // not JSON, fails the same way.
  const struct {
    std::string request;
    const char* failure;
  } cases[] = {
      {R"({"cmd":"format_disk","args":null})", "unknown command: format_disk"},
      {R"({"cmd":"google_token","args":{}})",
       "invalid arguments for google_token: `interactive` must be true or false"},
      {R"({"cmd":"google_token","args":{"interactive":"yes"}})",
       "invalid arguments for google_token: `interactive` must be true or false"},
      {R"({"cmd":"account_sign_out","args":[1]})", "invalid arguments for account_sign_out: expected none"},
      {R"({"args":{}})", "malformed command message"},
      {R"({"cmd":7})", "malformed command message"},
      {R"(not json)", "malformed command message"},
      {R"({"cmd":"account_token","args":)" + std::string(100000, '[') + std::string(100000, ']') + "}",
       "malformed command message"},
  };
  for (const auto& c : cases) {
    const Answer answer = invoke_and_wait(bridge, c.request);
    ASSERT_TRUE(answer.outcome);
    ASSERT_FALSE(*answer.outcome) << c.request;
    EXPECT_EQ(answer.outcome->failure(), c.failure);
  }
}

// Before start-up recorded a data directory nobody is signed in, and nothing
// can be stored. (`account_sign_in` would open a browser; its flow is tested
// against fakes elsewhere.)
TEST(CommandBridge, TheCommandsAnswerBeforeAnythingIsStored) {
  CommandBridge bridge;
  register_shell_commands(bridge);
  // account_token ignores whatever arguments it gets. Both sign-outs answer null even when nothing
  // is stored. google_token with interactive false fails with "needs sign-in" instead of opening a
  // browser.
  const struct {
    const char* request;
    bool ok;
    const char* text;  // the failure, or the JSON result
  } cases[] = {
      {R"({"cmd":"account_token"})", true, "null"},
      {R"({"cmd":"account_token","args":"anything"})", true, "null"},
      {R"({"cmd":"google_token","args":{"interactive":false}})", false, "needs sign-in"},
      {R"({"cmd":"google_sign_out","args":null})", true, "null"},
      {R"({"cmd":"account_sign_out"})", true, "null"},
  };
  for (const auto& c : cases) {
    const Answer answer = invoke_and_wait(bridge, c.request);
    ASSERT_TRUE(answer.outcome);
    ASSERT_EQ(answer.outcome->ok(), c.ok) << c.request;
    EXPECT_EQ(c.ok ? answer.outcome->value().dump() : answer.outcome->failure(), c.text);
  }
}

TEST(CommandBridge, WorkerCommandsRunOffTheMainThreadAndAnswerOnIt) {
  CommandBridge bridge;
  std::thread::id ran_on;
  // ran_on is written on the worker thread. The test reads it only after the loop has delivered
  // the answer.
  bridge.add("slow", {RunsOn::worker, [&](const Json& args) -> Result<Json> {
                        ran_on = std::this_thread::get_id();
                        return Json{{"echo", args}};
                      }});
  // An exception thrown by a worker handler must come back as a failure carrying its what() text,
  // without ending the test.
  bridge.add("throws", {RunsOn::worker, [](const Json&) -> Result<Json> {
                          throw std::runtime_error("went wrong");
                        }});
  const Answer answer = invoke_and_wait(bridge, R"({"cmd":"slow","args":{"n":1}})");
  ASSERT_TRUE(answer.outcome && answer.outcome->ok());
  EXPECT_EQ(answer.outcome->value(), Json::parse(R"({"echo":{"n":1}})"));
  EXPECT_NE(ran_on, std::this_thread::get_id());
  EXPECT_EQ(answer.thread, std::this_thread::get_id());

  const Answer thrown = invoke_and_wait(bridge, R"({"cmd":"throws"})");
  ASSERT_TRUE(thrown.outcome);
  EXPECT_EQ(thrown.outcome->failure(), "went wrong");
}

}  // namespace
}  // namespace tomewright
