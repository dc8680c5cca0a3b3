#pragma once
// A plain HTTP/1.1 client for tests: one connection kept alive between
// requests and opened again when the service closed it.
#include <boost/asio/io_context.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <memory>
#include <string>

#include "http/request.h"

namespace tw::test {

struct HttpReply {
  int status = 0;
  http::Headers headers;
  std::string body;
  std::string header(std::string_view name) const { return http::header_value(headers, name); }
};

class HttpClient {
 public:
  HttpClient(std::string host, int port);
  ~HttpClient();
  HttpClient(HttpClient&&) = default;
  // Throws std::runtime_error when no answer comes.
  HttpReply request(const std::string& method, const std::string& target, const http::Headers& headers = {},
                    const std::string& body = {});
  HttpReply get(const std::string& target, const http::Headers& headers = {}) { return request("GET", target, headers); }

 private:
  HttpReply attempt(const std::string& method, const std::string& target, const http::Headers& headers,
                    const std::string& body);
  std::string host_;
  int port_;
  // Behind pointers, so that a client (and a Device) can be moved.
  std::unique_ptr<boost::asio::io_context> context_ = std::make_unique<boost::asio::io_context>();
  std::unique_ptr<boost::beast::tcp_stream> stream_;
};

}  // namespace tw::test
