/*
 * Connects the asset rules to WebKitGTK. register_asset_scheme installs serve as the scheme's
 * handler, with the table as its user data, and marks the scheme secure and CORS-enabled. serve
 * passes each request's URI and path through respond_to_asset_request. It then builds a WebKit
 * response from the answer, with its status, content type and, when present, a
 * Content-Security-Policy header.
 */
#include "asset_scheme.h"

#include <libsoup/soup.h>

#include "config.h"
#include "asset_response.h"

namespace tomewright {

namespace {

// noexcept with a function try block: any C++ exception ends in a finished error request instead
// of escaping into the C callback, and the request is finished either way.
void serve(WebKitURISchemeRequest* request, gpointer data) noexcept try {
  const auto& table = *static_cast<const AssetTable*>(data);
  const char* uri = webkit_uri_scheme_request_get_uri(request);
  const char* path = webkit_uri_scheme_request_get_path(request);
  // A null URI or path from WebKit is read as empty text, which falls through to Not Found.
  AssetResponse answer = respond_to_asset_request(table, asset_uri_host(uri ? uri : ""), path ? path : "");

  // The decompressed bytes go to the webview as they are, without a second copy.
  const auto size = static_cast<gint64>(answer.body.size());
  // The heap string belongs to the GBytes, whose free function deletes it when its last reference
  // is released.
  auto* body = new std::string(std::move(answer.body));
  g_autoptr(GBytes) bytes = g_bytes_new_with_free_func(
      body->data(), body->size(), [](gpointer owned) noexcept { delete static_cast<std::string*>(owned); }, body);
  g_autoptr(GInputStream) stream = g_memory_input_stream_new_from_bytes(bytes);
  g_autoptr(WebKitURISchemeResponse) response = webkit_uri_scheme_response_new(stream, size);
  webkit_uri_scheme_response_set_status(response, answer.status,
                                        answer.status == 200 ? "OK" : "Not Found");
  webkit_uri_scheme_response_set_content_type(response, answer.content_type.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_append(headers, "Content-Type", answer.content_type.c_str());
  // Only HTML answers carry a policy.
  if (!answer.content_security_policy.empty()) {
    soup_message_headers_append(headers, "Content-Security-Policy",
                                answer.content_security_policy.c_str());
  }
  webkit_uri_scheme_response_set_http_headers(response, headers);  // takes the headers
  webkit_uri_scheme_request_finish_with_response(request, response);
} catch (...) {
  g_autoptr(GError) error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_FAILED, "the asset could not be served");
  webkit_uri_scheme_request_finish_error(request, error);
}

}  // namespace

void register_asset_scheme(WebKitWebContext* context, const AssetTable& table) {
  const std::string scheme(config::scheme);
  // The table pointer is cast to non-const only so it can pass as gpointer, and serve reads it
  // back as const; with no destroy notify, the caller keeps ownership.
  webkit_web_context_register_uri_scheme(context, scheme.c_str(), serve,
                                         const_cast<AssetTable*>(&table), nullptr);
  // A secure origin gets IndexedDB, local storage and the other APIs that
  // need a secure context; CORS lets it load its own module scripts.
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

}  // namespace tomewright
