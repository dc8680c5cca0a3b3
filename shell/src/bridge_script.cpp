#include "injected_scripts.h"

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
    value: Object.freeze({ core }),
    enumerable: false, configurable: false, writable: false,
  });
)JS";

}  // namespace

std::string bridge_script(std::string_view nonce) { return injected_script(body, nonce); }

}  // namespace tomewright
