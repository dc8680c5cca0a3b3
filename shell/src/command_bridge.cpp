#include "command_bridge.h"

#include <memory>

#include "bounded_json.h"

namespace tomewright {

namespace {

// Pool threads wait on browsers for minutes; several sign-ins may run at once.
constexpr int max_worker_threads = 8;

struct Job {
  std::function<Result<Json>(const Json&)> body;
  Json args;
  CommandBridge::Reply reply;
  Result<Json> outcome{Failure{"not run"}};
};

// Exceptions must not cross the C callbacks above us; they become failure texts.
Result<Json> run_guarded(const std::function<Result<Json>(const Json&)>& body, const Json& args) {
  try {
    return body(args);
  } catch (const std::exception& error) {
    return Failure{error.what()};
  } catch (...) {
    return Failure{"the command failed"};
  }
}

void deliver(CommandBridge::Reply& reply, const Result<Json>& outcome) noexcept {
  try {
    reply(outcome);
  } catch (...) {
    // The page has nobody else to tell; the command is answered or lost with it.
  }
}

gboolean deliver_on_main_loop(gpointer data) noexcept {
  std::unique_ptr<Job> job(static_cast<Job*>(data));
  deliver(job->reply, job->outcome);
  return G_SOURCE_REMOVE;
}

void run_on_worker(gpointer data, gpointer) noexcept {
  auto* job = static_cast<Job*>(data);
  job->outcome = run_guarded(job->body, job->args);
  g_idle_add(deliver_on_main_loop, job);
}

}  // namespace

CommandBridge::CommandBridge()
    : pool_(g_thread_pool_new(run_on_worker, nullptr, max_worker_threads, FALSE, nullptr)) {}

CommandBridge::~CommandBridge() {
  // A command still waiting for a browser is abandoned, not awaited.
  g_thread_pool_free(pool_, TRUE, FALSE);
}

void CommandBridge::add(std::string name, Command command) {
  commands_.insert_or_assign(std::move(name), std::move(command));
}

void CommandBridge::invoke(std::string_view request, Reply reply) {
  auto message = parse_bounded_json(request);
  invoke_message(message ? std::move(*message) : Json(), std::move(reply));
}

void CommandBridge::invoke_message(Json&& message, Reply reply) {
  if (!message.is_object() || !message.contains("cmd") || !message["cmd"].is_string()) {
    deliver(reply, Failure{"malformed command message"});
    return;
  }
  Json args;
  if (const auto found = message.find("args"); found != message.end()) args = std::move(*found);
  invoke(message["cmd"].get<std::string>(), std::move(args), std::move(reply));
}

void CommandBridge::invoke(const std::string& name, Json args, Reply reply) {
  const auto found = commands_.find(name);
  if (found == commands_.end()) {
    deliver(reply, Failure{"unknown command: " + name});
    return;
  }
  const Command& command = found->second;
  if (command.runs_on == RunsOn::caller) {
    deliver(reply, run_guarded(command.body, args));
    return;
  }
  auto job = std::make_unique<Job>(Job{command.body, std::move(args), std::move(reply)});
  g_thread_pool_push(pool_, job.release(), nullptr);
}

}  // namespace tomewright
