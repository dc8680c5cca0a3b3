// libFuzzer target: what any frame of the page can post to the script handler.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "bridge_message.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::string_view secret = "0123456789abcdef0123456789abcdef";
  const std::string_view body(reinterpret_cast<const char*>(data), size);
  // Both with and without the secret, so the parser behind it is reached.
  const std::string signed_text = std::string(secret) + "\n" + std::string(body);
  for (const std::string_view text : {body, std::string_view(signed_text)}) {
    const auto record = tomewright::open_bridge_message(text, secret);
    if (record && !record->is_object()) __builtin_trap();
    if (record && text.substr(0, secret.size()) != secret) __builtin_trap();
  }
  return 0;
}
