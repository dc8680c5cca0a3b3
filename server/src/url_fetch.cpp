/*
 * Fetches one URL with a single HTTP/1.1 GET on a private io_context. fetch_url parses the URL
 * into a Url, starts the fetch coroutine, and runs the context for the deadline plus one second.
 * fetch resolves the host and connects, adding a TLS handshake for https. exchange then writes the
 * request and reads an answer of limited size into the caller's optional. Any exception, any
 * status other than 200, or a run that does not finish gives nullopt.
 */
#include "url_fetch.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

namespace tw {
namespace asio = boost::asio;
namespace beast = boost::beast;
namespace bhttp = beast::http;
using asio::use_awaitable;

namespace {

// Pieces of an absolute URL; the port stays text because the resolver takes a service string.
struct Url {
  bool https = false;
  std::string host;
  std::string port;
  std::string target;
};

std::optional<Url> parse_url(const std::string& url) {
  Url out;
  std::string rest;
  if (url.rfind("https://", 0) == 0) out.https = true, rest = url.substr(8);
  else if (url.rfind("http://", 0) == 0) rest = url.substr(7);
  else return std::nullopt;
  auto slash = rest.find('/');
  std::string authority = rest.substr(0, slash);
  // With no path the target is "/"; in the example above it becomes /keys.
  out.target = slash == std::string::npos ? "/" : rest.substr(slash);
  auto colon = authority.rfind(':');
  // A colon counts as the port separator only when no ] follows it. So [::1]:8443 splits into
  // [::1] and 8443, while a bare [::1] has its last colon inside the brackets and takes the
  // default port.
  if (colon != std::string::npos && authority.find(']', colon) == std::string::npos) {
    out.host = authority.substr(0, colon);
    out.port = authority.substr(colon + 1);
  } else {
    out.host = authority;
    out.port = out.https ? "443" : "80";
  }
  // The brackets of an IPv6 literal are stripped for the resolver and the Host field, giving ::1.
  if (out.host.size() > 2 && out.host.front() == '[') out.host = out.host.substr(1, out.host.size() - 2);
  if (out.host.empty()) return std::nullopt;
  return out;
}

template <typename Stream>
asio::awaitable<void> exchange(Stream& stream, const Url& url, std::size_t max_bytes, std::optional<std::string>& result) {
  // The version number 11 means HTTP/1.1; the target is the path as parsed.
  bhttp::request<bhttp::empty_body> request{bhttp::verb::get, url.target, 11};
  request.set(bhttp::field::host, url.host);
  request.set(bhttp::field::user_agent, "tomewright-account");
  co_await bhttp::async_write(stream, request, use_awaitable);
  beast::flat_buffer buffer;
  bhttp::response_parser<bhttp::string_body> parser;
  // A larger body makes async_read throw, and fetch_url reports that as nullopt.
  parser.body_limit(max_bytes);
  co_await bhttp::async_read(stream, buffer, parser, use_awaitable);
  // Any other status, redirects included, leaves result empty.
  if (parser.get().result_int() == 200) result = std::move(parser.get().body());
}

asio::awaitable<void> fetch(asio::io_context& context, const Url& url, std::chrono::seconds deadline,
                            std::size_t max_bytes, std::optional<std::string>& result) {
  asio::ip::tcp::resolver resolver(context);
  auto endpoints = co_await resolver.async_resolve(url.host, url.port, use_awaitable);
  if (!url.https) {
    beast::tcp_stream stream(context);
    // This timer covers the connect, the write and the read on this stream.
    stream.expires_after(deadline);
    co_await stream.async_connect(endpoints, use_awaitable);
    co_await exchange(stream, url, max_bytes, result);
    co_return;
  }
  asio::ssl::context tls(asio::ssl::context::tls_client);
  tls.set_default_verify_paths();
  tls.set_verify_mode(asio::ssl::verify_peer);
  beast::ssl_stream<beast::tcp_stream> stream(context, tls);
  // Sets the SNI name; if that fails the coroutine ends without error and the result stays empty.
  if (!SSL_set_tlsext_host_name(stream.native_handle(), url.host.c_str())) co_return;
  // Besides verifying the chain against the default paths, the certificate must name url.host.
  stream.set_verify_callback(asio::ssl::host_name_verification(url.host));
  // The deadline sits on the TCP layer under TLS, so it also bounds the handshake and the
  // exchange.
  beast::get_lowest_layer(stream).expires_after(deadline);
  co_await beast::get_lowest_layer(stream).async_connect(endpoints, use_awaitable);
  co_await stream.async_handshake(asio::ssl::stream_base::client, use_awaitable);
  co_await exchange(stream, url, max_bytes, result);
}

}  // namespace

std::optional<std::string> fetch_url(const std::string& url, std::chrono::seconds deadline, std::size_t max_bytes) {
  auto parsed = parse_url(url);
  if (!parsed) return std::nullopt;
  asio::io_context context;
  std::optional<std::string> result;
  bool failed = false;
  // Any exception that escapes fetch reaches this handler and marks the fetch as failed.
  asio::co_spawn(context, fetch(context, *parsed, deadline, max_bytes, result),
                 [&failed](std::exception_ptr error) { failed = error != nullptr; });
  // The resolver is not covered by the stream's deadline.
  context.run_for(deadline + std::chrono::seconds(1));
  // If run_for stops before fetch finishes, result is still empty and nullopt is returned.
  if (failed) return std::nullopt;
  return result;
}

}  // namespace tw
