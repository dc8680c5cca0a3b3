// Strict UTF-8 checks for text that arrives from outside the process.
#pragma once

#include <cstddef>
#include <string_view>

namespace tomewright::utf8 {

// Rejects overlong forms, surrogates and code points above U+10FFFF;
// accepts NUL like any other code point.
bool is_valid(std::string_view bytes);

// Decodes the code point starting at `pos` of valid UTF-8 and advances `pos`.
char32_t next(std::string_view valid, std::size_t& pos);

// The Unicode White_Space property.
bool is_white_space(char32_t c);

}  // namespace tomewright::utf8
