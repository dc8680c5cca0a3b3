/*
 * Percent-encodes text one byte at a time: uri_encode keeps the unreserved characters, form_encode
 * keeps the form set and turns spaces into "+", and form_body joins encoded pairs with "=" and
 * "&".
 */
#include "url_encoding.h"

namespace tomewright {

namespace {

// Plain ASCII ranges, so the locale has no effect.
bool is_alphanumeric(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Upper-case digits: a space gives "%20", byte 0xC3 gives "%C3".
void append_escaped(std::string& out, unsigned char c) {
  static constexpr char digits[] = "0123456789ABCDEF";
  out.push_back('%');
  out.push_back(digits[c >> 4]);
  out.push_back(digits[c & 15]);
}

}  // namespace

std::string uri_encode(std::string_view text) {
  std::string out;
  for (const unsigned char c : text) {
    if (is_alphanumeric(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out.push_back(static_cast<char>(c));
    } else {
      append_escaped(out, c);
    }
  }
  return out;
}

// Here "~" is escaped and "*" kept, so "a b~" gives "a+b%7E".
std::string form_encode(std::string_view text) {
  std::string out;
  for (const unsigned char c : text) {
    if (is_alphanumeric(c) || c == '*' || c == '-' || c == '.' || c == '_') {
      out.push_back(static_cast<char>(c));
    } else if (c == ' ') {
      out.push_back('+');
    } else {
      append_escaped(out, c);
    }
  }
  return out;
}

// No pairs give "". A pair {"b","x y"} after {"a","1"} gives "a=1&b=x+y".
std::string form_body(const FormPairs& pairs) {
  std::string body;
  for (const auto& [name, value] : pairs) {
    if (!body.empty()) body.push_back('&');
    body.append(form_encode(name));
    body.push_back('=');
    body.append(form_encode(value));
  }
  return body;
}

}  // namespace tomewright
