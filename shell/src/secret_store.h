// The shell's token store: "secrets.json" in the data directory, one JSON
// object of texts, readable and writable by its owner only.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "result.h"

namespace tomewright {

struct Stored {};

class SecretStore {
 public:
  // The store in `directory`; nothing when the data directory was never
  // recorded (it then reads as empty and refuses writes with "not ready").
  explicit SecretStore(std::optional<std::string> directory);

  // The store in the directory recorded at start-up.
  static SecretStore for_process();

  // Never fails: a missing, unreadable or damaged file reads as empty.
  std::optional<std::string> get(std::string_view key) const;
  // Writes the whole file again through "secrets.tmp" and a rename.
  Result<Stored> set(std::string_view key, std::string_view value) const;
  // Removing a key that is not there writes nothing.
  Result<Stored> remove(std::string_view key) const;

 private:
  std::optional<std::string> directory_;
};

}  // namespace tomewright
