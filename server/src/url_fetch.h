#pragma once
// One GET of a small document over HTTP or HTTPS (certificates checked
// against the system's store and the host name), within a deadline and a
// size limit; for the ID-token issuer's published keys.
#include <chrono>
#include <optional>
#include <string>

namespace tw {

// The body of a 200 answer, or nullopt for any failure.
std::optional<std::string> fetch_url(const std::string& url, std::chrono::seconds deadline, std::size_t max_bytes);

}  // namespace tw
