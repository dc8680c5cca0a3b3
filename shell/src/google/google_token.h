// Google Drive access tokens: refreshed from the stored refresh token, or
// granted through a browser sign-in that returns to the loopback receiver.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "google/token_response.h"
#include "http_post.h"
#include "result.h"
#include "secret_store.h"
#include "url_encoding.h"
#include "url_opener.h"

namespace tomewright::google {

// Drive's per-file scope, the same the web edition asks for.
inline constexpr std::string_view drive_file_scope = "https://www.googleapis.com/auth/drive.file";
inline constexpr std::string_view store_key = "google-drive";
inline constexpr std::string_view connected_message =
    "Tomewright is connected to Google Drive. You can close this tab.";

struct GoogleConfig {
  std::string client_id;
  std::string client_secret;
  std::string authorization_endpoint;
  std::string token_endpoint;
  bool allow_plain_http = false;  // tests' fakes only
  HttpLimits limits{};

  // The values this build was configured with.
  static GoogleConfig deployed();
};

struct AccessToken {
  std::string access_token;
  std::uint64_t expires_in = 0;
};

// The address the browser opens: the endpoint and the nine parameters in their order.
std::string authorization_address(const GoogleConfig& config, std::string_view redirect_uri,
                                  std::string_view challenge, std::string_view state);

// POSTs the pairs, form-encoded in their order, to the token endpoint.
Result<TokenResponse> post_token_form(const GoogleConfig& config, const FormPairs& pairs);

// A fresh access token; with `interactive` false it never opens a browser.
Result<AccessToken> google_token(bool interactive, const GoogleConfig& config, const SecretStore& store,
                                 const OpenUrl& open);

}  // namespace tomewright::google
