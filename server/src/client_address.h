#pragma once
// Which limits a client address falls under. One IPv6 subscriber holds a
// whole /64 and can change addresses within it at will, so every IPv6 address
// counts as its /64; IPv4 addresses (also when mapped into IPv6) count alone.
#include <string>

namespace tw {

// "203.0.113.7", "2001:db8:1:2::/64"; text that is no address is returned as is.
std::string address_bucket(const std::string& address);

// The wider bucket an address shares with its neighbours when places run
// short: an IPv4 address alone, an IPv6 address as its /48 (one site's).
std::string site_bucket(const std::string& address);

// The bucket of the client behind a request: the TCP peer's, or behind a
// trusted proxy the last address of X-Forwarded-For (the one the proxy saw;
// anything before it is the client's own word).
std::string client_bucket(const std::string& peer, const std::string& forwarded_for, bool trust_proxy);

}  // namespace tw
