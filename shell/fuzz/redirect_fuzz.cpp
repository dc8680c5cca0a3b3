// libFuzzer target: what a connection to the loopback receiver can send.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "query_param.h"
#include "request_line.h"
#include "utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  if (!tomewright::utf8::is_valid(line)) return 0;
  const std::string_view query = tomewright::request_query(line);
  if (!query.empty() && line.find(query) == std::string_view::npos) __builtin_trap();
  for (const char* name : {"state", "code", "error"}) {
    if (const auto value = tomewright::query_param(query, name)) {
      // Whatever comes back must be text the rest of the program can trust.
      if (!tomewright::utf8::is_valid(*value) || value->size() > query.size()) __builtin_trap();
    }
  }
  return 0;
}
