// The per-user directory that holds the program's own files.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "result.h"

namespace tomewright::data_dir {

using EnvLookup = std::function<std::optional<std::string>(const char* name)>;

// XDG_DATA_HOME (or ~/.local/share) joined with the application identifier.
// Nothing is created on disk.
Result<std::string> resolve(const EnvLookup& env);
Result<std::string> resolve_from_process();

// Records the directory for the rest of the process. Only the first call
// takes effect; it reports whether this call was that one.
bool record(std::string path);

// The recorded directory, or nothing before start-up recorded it.
std::optional<std::string> recorded();

}  // namespace tomewright::data_dir
