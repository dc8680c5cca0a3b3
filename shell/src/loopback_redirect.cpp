#include "loopback_redirect.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <system_error>
#include <vector>

#include "query_param.h"
#include "request_line.h"
#include "utf8.h"

namespace tomewright {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

constexpr milliseconds poll_interval{100};
constexpr std::size_t read_buffer_size = 8192;
// No honest redirect comes near this; a longer line is dropped unanswered.
constexpr std::size_t line_limit = 8192;
// Browsers open speculative connections that never send a request, so lines
// are read from several connections at once and none of them can stall the
// one that carries the redirect.
constexpr std::size_t max_pending = 16;
// A browser sends its request line as soon as it connects; a connection that
// has not done so by then is dropped, so no local program can hold the slots.
constexpr milliseconds line_time_limit{5000};

Failure system_failure(int error) { return Failure{std::system_category().message(error)}; }

bool set_non_blocking(int fd, bool on) {
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0) return false;
  return fcntl(fd, F_SETFL, on ? flags | O_NONBLOCK : flags & ~O_NONBLOCK) == 0;
}

// accept() hands on network errors of connections that already went away;
// those say nothing about the listener.
bool is_transient_accept_error(int error) {
  switch (error) {
    case ECONNABORTED: case EPROTO: case ENETDOWN: case ENOPROTOOPT: case EHOSTDOWN:
    case ENONET: case EHOSTUNREACH: case EOPNOTSUPP: case ENETUNREACH:
      return true;
    default:
      return false;
  }
}

void send_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    // MSG_NOSIGNAL: a browser that already hung up must not end the process.
    const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
}

// Reads what already arrived after the request line, so that closing does
// not reset the connection before the browser has read the page.
void finish_answered(int fd) {
  ::shutdown(fd, SHUT_WR);
  char buffer[read_buffer_size];
  for (int rounds = 0; rounds < 8; ++rounds) {
    const ssize_t got = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (got <= 0 && !(got < 0 && errno == EINTR)) return;
  }
}

struct Connection {
  UniqueFd socket;
  Clock::time_point accepted;
  std::string line;
};

// `broken`: the peer reset or the read failed; only that connection goes.
enum class ReadState { waiting, complete, too_long, broken };

// Reads what is there; a line ends at its first line feed or when the peer closes.
ReadState read_some(Connection& connection) {
  char buffer[read_buffer_size];
  for (;;) {
    const ssize_t got = ::recv(connection.socket.get(), buffer, sizeof buffer, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return ReadState::waiting;
    if (got < 0) return ReadState::broken;
    if (got == 0) return ReadState::complete;
    const std::string_view chunk(buffer, static_cast<std::size_t>(got));
    const std::size_t feed = chunk.find('\n');
    connection.line.append(chunk.substr(0, feed == std::string_view::npos ? chunk.size() : feed + 1));
    if (connection.line.size() > line_limit) return ReadState::too_long;
    if (feed != std::string_view::npos) return ReadState::complete;
  }
}

// The answer to a complete line: nothing when it does not carry the state.
// A line that is not UTF-8 is a stray, like any other without the state.
std::optional<Result<std::string>> answer(const Connection& connection,
                                          std::string_view expected_state,
                                          std::string_view success_message) {
  if (!utf8::is_valid(connection.line)) return std::nullopt;
  const std::string_view query = request_query(connection.line);
  const auto state = query_param(query, "state");
  if (!state || *state != expected_state) return std::nullopt;

  const auto code = query_param(query, "code");
  send_all(connection.socket.get(), redirect_response(code ? success_message : cancel_message));
  finish_answered(connection.socket.get());
  if (code) return Result<std::string>(*code);
  const auto error = query_param(query, "error");
  return Result<std::string>(Failure{error ? *error : "cancelled"});
}

}  // namespace

Result<LoopbackListener> bind_loopback_listener() {
  UniqueFd socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!socket.valid()) return system_failure(errno);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  if (::bind(socket.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(socket.get(), SOMAXCONN) != 0) {
    return system_failure(errno);
  }
  socklen_t length = sizeof address;
  if (::getsockname(socket.get(), reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    return system_failure(errno);
  }
  return LoopbackListener{std::move(socket), ntohs(address.sin_port)};
}

// The last page the browser shows after a sign-in: the workspace's colours and
// type on a card, light or dark as the desktop prefers, and nothing to load.
constexpr std::string_view redirect_page_head =
    "<!doctype html><html lang=en><meta charset=utf-8>"
    "<meta name=viewport content=\"width=device-width,initial-scale=1\"><title>Tomewright</title>"
    "<style>"
    ":root{color-scheme:light dark;--bg:#faf9f6;--card:#fff;--ink:#17291e;--muted:#63735f;--border:#dedfd6;--logo:#7fb671}"
    "@media(prefers-color-scheme:dark){:root{--bg:#14181a;--card:#1c2124;--ink:#e8ece6;--muted:#a1ab9f;--border:#2e3538}}"
    "body{margin:0;min-height:100vh;display:grid;place-items:center;background:var(--bg);color:var(--ink);"
    "font:16px/1.5 system-ui,-apple-system,\"Segoe UI\",sans-serif;padding:16px;box-sizing:border-box}"
    "main{max-width:28rem;background:var(--card);border:1px solid var(--border);border-radius:16px;"
    "padding:28px 30px;box-shadow:0 20px 50px rgb(0 0 0/.12)}"
    "h1{margin:0 0 10px;font:600 24px/1.2 Charter,\"Bitstream Charter\",Georgia,serif}"
    "h1::before{content:\"\";display:inline-block;width:.7em;height:.7em;border-radius:50%;"
    "background:var(--logo);margin-inline-end:.45em}"
    "p{margin:0;color:var(--muted)}"
    "</style><main><h1>Tomewright</h1><p>";

std::string redirect_response(std::string_view message) {
  std::string page{redirect_page_head};
  // The message is one of the program's own fixed texts, never page input.
  page.append(message);
  page.append("</p></main></html>");
  std::string response =
      "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: ";
  response.append(std::to_string(page.size()));
  response.append("\r\nConnection: close\r\n\r\n");
  response.append(page);
  return response;
}

Result<std::string> wait_for_redirect(UniqueFd listener, std::string_view expected_state,
                                      std::string_view success_message) {
  return wait_for_redirect(std::move(listener), expected_state, success_message,
                           std::chrono::duration_cast<milliseconds>(redirect_timeout));
}

Result<std::string> wait_for_redirect(UniqueFd listener, std::string_view expected_state,
                                      std::string_view success_message, milliseconds timeout) {
  if (!set_non_blocking(listener.get(), true)) return system_failure(errno);
  const auto deadline = Clock::now() + timeout;
  std::vector<Connection> pending;

  for (;;) {
    // At most a slot-full of newcomers per round, so that each is read before
    // a flood behind it could push it out.
    for (std::size_t round = 0; round < max_pending; ++round) {
      UniqueFd accepted(::accept4(listener.get(), nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
      if (accepted.valid()) {
        // Every slot taken: the oldest has had the longest to speak, and the
        // newcomer may be the browser.
        if (pending.size() == max_pending) pending.erase(pending.begin());
        pending.push_back(Connection{std::move(accepted), Clock::now(), {}});
        continue;
      }
      if (errno == EINTR || is_transient_accept_error(errno)) continue;
      if (errno == EAGAIN || errno == EWOULDBLOCK) break;
      return system_failure(errno);
    }

    for (auto it = pending.begin(); it != pending.end();) {
      const ReadState state = read_some(*it);
      if (state == ReadState::waiting && Clock::now() - it->accepted < line_time_limit) {
        ++it;
        continue;
      }
      if (state == ReadState::complete) {
        if (auto result = answer(*it, expected_state, success_message)) return std::move(*result);
      }
      it = pending.erase(it);  // closes a connection without the state, unanswered
    }

    const auto now = Clock::now();
    if (now > deadline) return Failure{"timed out"};
    const auto remaining = std::chrono::duration_cast<milliseconds>(deadline - now) + milliseconds(1);

    std::vector<pollfd> watched;
    watched.push_back({listener.get(), POLLIN, 0});
    for (const auto& connection : pending) watched.push_back({connection.socket.get(), POLLIN, 0});
    const int wait_ms = static_cast<int>(std::min(poll_interval, remaining).count());
    if (::poll(watched.data(), watched.size(), wait_ms) < 0 && errno != EINTR) {
      return system_failure(errno);
    }
  }
}

}  // namespace tomewright
