// Named commands the page may call, with JSON arguments and results.
#pragma once

#include <glib.h>

#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "result.h"

namespace tomewright {

using Json = nlohmann::json;

enum class RunsOn {
  caller,  // short work, done on the main thread when called
  worker,  // may block for minutes; a pool thread runs it
};

struct Command {
  RunsOn runs_on = RunsOn::caller;
  std::function<Result<Json>(const Json& args)> body;
};

class CommandBridge {
 public:
  // Called on the main loop, exactly once per invocation.
  using Reply = std::function<void(const Result<Json>&)>;

  CommandBridge();
  ~CommandBridge();
  CommandBridge(const CommandBridge&) = delete;
  CommandBridge& operator=(const CommandBridge&) = delete;

  void add(std::string name, Command command);

  // `request` is the page's JSON text {"cmd": name, "args": value}.
  void invoke(std::string_view request, Reply reply);
  // The same message, already parsed; its arguments are moved, never copied.
  void invoke_message(Json&& message, Reply reply);
  void invoke(const std::string& name, Json args, Reply reply);

 private:
  std::map<std::string, Command, std::less<>> commands_;
  GThreadPool* pool_;
};

}  // namespace tomewright
