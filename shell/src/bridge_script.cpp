#include "injected_scripts.h"

#include <nlohmann/json.hpp>

#include "deployment.h"

namespace tomewright {

namespace {

constexpr std::string_view body = R"JS(  if (window.top !== window) return;
  const invoke = (cmd, args) => {
    let sent;
    try {
      sent = post({ kind: 'invoke', cmd: String(cmd), args: args === undefined ? null : args });
    } catch (error) {
      return Promise.reject(String((error && error.message) || error));
    }
    return sent.then((text) => {
      const reply = parse(text);
      if (reply.ok) return reply.value;
      throw reply.error;
    });
  };
  const core = Object.freeze({ invoke });
  Object.defineProperty(window, 'shellBridge', {
    value: Object.freeze({ core, accountServiceOrigin }),
    enumerable: false, configurable: false, writable: false,
  });
)JS";

}  // namespace

std::string bridge_script(std::string_view nonce) {
  // The workspace calls the account service this program was built for, the
  // same origin its content-security policy lets the page reach.
  std::string script = "  const accountServiceOrigin = " +
                       nlohmann::json(std::string(deployment::account_service_origin)).dump() + ";\n";
  script.append(body);
  return injected_script(script, nonce);
}

}  // namespace tomewright
