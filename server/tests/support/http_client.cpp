/*
 * Sends test requests over one Beast TCP stream that lives across calls. request() wraps
 * attempt(), which connects on demand, writes the request and reads one whole answer. attempt()
 * drops the stream when the answer does not allow keep-alive, so the next call connects anew. A
 * failure on a reused stream gets exactly one retry on a fresh connection.
 */
#include "http_client.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/http.hpp>
#include <stdexcept>

namespace tw::test {
namespace beast = boost::beast;
namespace bhttp = beast::http;

HttpClient::HttpClient(std::string host, int port) : host_(std::move(host)), port_(port) {}
HttpClient::~HttpClient() = default;

HttpReply HttpClient::request(const std::string& method, const std::string& target, const http::Headers& headers,
                              const std::string& body) {
  // Taken before the attempt, since a failing attempt resets stream_.
  bool reused = stream_ != nullptr;
  try {
    return attempt(method, target, headers, body);
  } catch (const std::exception&) {
    stream_.reset();
    // A kept-alive connection the service closed meanwhile: once more, afresh.
    if (!reused) throw;
    // A failure here propagates; no further retry follows.
    return attempt(method, target, headers, body);
  }
}

HttpReply HttpClient::attempt(const std::string& method, const std::string& target, const http::Headers& headers,
                              const std::string& body) {
  if (!stream_) {
    stream_ = std::make_unique<beast::tcp_stream>(*context_);
    stream_->connect(boost::asio::ip::tcp::endpoint(boost::asio::ip::make_address(host_), static_cast<unsigned short>(port_)));
  }
  bhttp::request<bhttp::string_body> message{bhttp::string_to_verb(method), target, 11};
  message.set(bhttp::field::host, host_);
  for (const auto& [name, value] : headers) message.insert(name, value);
  // A POST always gets a body, even an empty one, so prepare_payload sends its length; other
  // methods carry one only when it is not empty.
  if (!body.empty() || method == "POST") message.body() = body;
  message.prepare_payload();
  beast::error_code ec;
  bhttp::write(*stream_, message, ec);
  if (ec) throw std::runtime_error("request failed: " + ec.message());
  beast::flat_buffer buffer;
  bhttp::response_parser<bhttp::string_body> parser;
  // No cap on the answer's size, so large bodies are read whole.
  parser.body_limit(boost::none);
  bhttp::read(*stream_, buffer, parser, ec);
  if (ec) throw std::runtime_error("no answer: " + ec.message());
  auto answer = parser.release();
  HttpReply reply{static_cast<int>(answer.result_int()), {}, std::move(answer.body())};
  for (const auto& field : answer) reply.headers.emplace_back(field.name_string(), field.value());
  // The next request then reconnects instead of writing to a closed connection.
  if (!answer.keep_alive()) stream_.reset();
  return reply;
}

}  // namespace tw::test
