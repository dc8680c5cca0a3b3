#include "injected_scripts.h"

namespace tomewright {

std::string injected_script(std::string_view body, std::string_view nonce) {
  std::string script =
      "(() => {\n"
      "  'use strict';\n"
      "  const handler = window.webkit && window.webkit.messageHandlers &&\n"
      "    window.webkit.messageHandlers.tomewright;\n"
      "  if (!handler) return;\n"
      "  const postMessage = handler.postMessage.bind(handler);\n"
      "  const stringify = JSON.stringify;\n"
      "  const parse = JSON.parse;\n"
      "  const nonce = '";
  script.append(nonce);
  script.append("';\n");
  // The secret is joined to the text, never put into an object that page
  // code could reach through a replaced global or a toJSON of its own.
  script.append("  const post = (record) => postMessage(nonce + '\\n' + stringify(record));\n");
  script.append(body);
  script.append("})();\n");
  return script;
}

}  // namespace tomewright
