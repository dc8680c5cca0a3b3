#include "injected_scripts.h"

namespace tomewright {

std::string injected_script(std::string_view body, std::string_view nonce) {
  std::string script =
      "(() => {\n"
      "  'use strict';\n"
      "  const handler = window.webkit && window.webkit.messageHandlers &&\n"
      "    window.webkit.messageHandlers.tomewright;\n"
      "  if (!handler) return;\n"
      "  const post = handler.postMessage.bind(handler);\n"
      "  const nonce = '";
  script.append(nonce);
  script.append("';\n");
  script.append(body);
  script.append("})();\n");
  return script;
}

}  // namespace tomewright
