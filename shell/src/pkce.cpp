/*
 * Builds the random tokens and the S256 challenge of the sign-ins: random bytes from getrandom, or
 * a SHA-256 digest, pass through base64_url, which turns GLib's standard Base64 into the unpadded
 * URL-safe alphabet.
 */
#include "pkce.h"

#include <glib.h>
#include <sys/random.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace tomewright {

std::string random_bytes(std::size_t count) {
  std::string bytes(count, '\0');
  std::size_t filled = 0;
  // getrandom may return fewer bytes than asked, so the loop keeps filling from where it stopped;
  // an interrupted call is retried, while an error or a zero return aborts.
  while (filled < count) {
    const ssize_t got = getrandom(bytes.data() + filled, count - filled, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      std::fprintf(stderr, "random bytes unavailable: %s\n", std::strerror(errno));
      std::abort();
    }
    filled += static_cast<std::size_t>(got);
  }
  return bytes;
}

std::string base64_url(std::string_view bytes) {
  g_autofree char* standard = g_base64_encode(reinterpret_cast<const guchar*>(bytes.data()), bytes.size());
  std::string text(standard);
  while (!text.empty() && text.back() == '=') text.pop_back();
  for (char& c : text) {
    if (c == '+') c = '-';
    if (c == '/') c = '_';
  }
  return text;
}

std::string random_url_token(std::size_t count) { return base64_url(random_bytes(count)); }

std::string pkce_challenge(std::string_view verifier) {
  g_autoptr(GChecksum) checksum = g_checksum_new(G_CHECKSUM_SHA256);
  g_checksum_update(checksum, reinterpret_cast<const guchar*>(verifier.data()),
                    static_cast<gssize>(verifier.size()));
  guint8 digest[32];
  gsize length = sizeof digest;
  g_checksum_get_digest(checksum, digest, &length);
  // The 32 digest bytes encode to 44 characters with one "=", which base64_url strips to 43.
  return base64_url(std::string_view(reinterpret_cast<const char*>(digest), length));
}

}  // namespace tomewright
