/*
 * Turns a client address into the key its limits are counted under: IPv6 addresses are cut to a
 * /64 or /48 prefix, IPv4 and IPv4-mapped addresses stand alone, and behind a trusted proxy the
 * forwarded header replaces the TCP peer.
 */
#include "client_address.h"

#include <arpa/inet.h>

#include <cstring>

namespace tw {

namespace {

// The address's IPv6 prefix of `bits` (64 or 48), or the IPv4 address alone.
std::string prefix_bucket(const std::string& address, int bits) {
  std::string text = address;
  // Brackets as in "[2001:db8::1]" are dropped before parsing; text that still fails as IPv6, IPv4
  // included, comes back unchanged.
  if (text.size() > 2 && text.front() == '[' && text.back() == ']') text = text.substr(1, text.size() - 2);
  in6_addr v6{};
  if (inet_pton(AF_INET6, text.c_str(), &v6) != 1) return address;
  char out[INET6_ADDRSTRLEN] = {};
  if (IN6_IS_ADDR_V4MAPPED(&v6)) {
    in_addr v4{};
    std::memcpy(&v4, &v6.s6_addr[12], 4);
    inet_ntop(AF_INET, &v4, out, sizeof out);
    return out;
  }
  // Zeroes every byte after the prefix: 2001:db8:1:2:3:4:5:6 at 48 bits loses bytes 6 to 15 and
  // reads "2001:db8:1::/48".
  std::memset(&v6.s6_addr[bits / 8], 0, 16 - bits / 8);
  inet_ntop(AF_INET6, &v6, out, sizeof out);
  return std::string(out) + "/" + std::to_string(bits);
}

}  // namespace

std::string address_bucket(const std::string& address) { return prefix_bucket(address, 64); }

std::string site_bucket(const std::string& address) { return prefix_bucket(address, 48); }

std::string client_bucket(const std::string& peer, const std::string& forwarded_for, bool trust_proxy) {
  if (trust_proxy && !forwarded_for.empty()) {
    // Only the entry after the last comma counts, trimmed of spaces; one of only spaces falls back
    // to the peer.
    auto comma = forwarded_for.rfind(',');
    std::string last = comma == std::string::npos ? forwarded_for : forwarded_for.substr(comma + 1);
    auto first = last.find_first_not_of(' ');
    auto end = last.find_last_not_of(' ');
    if (first != std::string::npos) return address_bucket(last.substr(first, end - first + 1));
  }
  return address_bucket(peer);
}

}  // namespace tw
