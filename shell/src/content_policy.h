// The content-security policy every served page carries.
#pragma once

#include <string>

namespace tomewright {

// Scripts fall back to 'self'. The shell's own scripts are injected as user
// scripts, which the policy does not govern, so they need no source here.
std::string content_security_policy();

}  // namespace tomewright
