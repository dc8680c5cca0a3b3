// A JSON record in a server's reply, read strictly.
#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

#include "result.h"

namespace tomewright {

// The reply's object, or the parser's text: not JSON, not an object, nested
// deeper than a reply needs, or (with `unique_members`) a member given twice.
Result<nlohmann::json> read_json_reply(std::string_view body, bool unique_members);

// Field readers whose failure texts name the field.
Result<std::string> required_text(const nlohmann::json& record, const char* field);

}  // namespace tomewright
