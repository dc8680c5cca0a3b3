// libFuzzer over what a request body goes through before any storage: JSON
// parsing with its depth limit and the exchange's shape and type checks.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "api_error.h"
#include "library_sync_request.h"
#include "request_json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view body(reinterpret_cast<const char*>(data), size);
  try {
    tw::json parsed = tw::parse_request_json(body);
    tw::SyncRequest request = tw::parse_sync_request(parsed);
    for (const auto& item : request.items)
      if (!tw::valid_id(item.id)) __builtin_trap();  // parsing let a bad id through
  } catch (const tw::ApiError& e) {
    if (e.status != 400) __builtin_trap();
  }
  return 0;
}
