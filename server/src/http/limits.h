#pragma once
// What one client may cost the service: each limit bounds memory, time or
// sockets that a stranger could otherwise take without signing in.
#include <chrono>
#include <cstddef>

#include "http/body_budget.h"

namespace tw::http {

// A request line and headers of a real browser fit in a few KiB; cookies and
// a bearer token included, 16 KiB leaves room to spare.
inline constexpr std::size_t max_header_bytes = 16 * 1024;
// The read buffer holds at most one header block plus what arrived after it.
inline constexpr std::size_t max_read_buffer = 64 * 1024;
// The whole request head must arrive in this time, so a client trickling a
// header byte at a time cannot hold a connection.
inline constexpr std::chrono::seconds head_deadline{10};
// Bodies may arrive slowly, but not slower than this after a grace period:
// a sign-in over the poorest link still passes. Past the first MiB a body
// must keep a higher rate (a 10 MiB exchange over a 256 kbit/s link passes),
// so large uploads cannot hold their budget for long at a trickle.
inline constexpr std::size_t min_body_bytes_per_second = 8 * 1024;
inline constexpr std::chrono::seconds body_grace{10};
inline constexpr std::size_t slow_body_bytes = 1024 * 1024;
inline constexpr std::size_t min_large_body_bytes_per_second = 32 * 1024;
// Answers may leave slowly, but not slower than this after a grace period:
// a page of the largest size (4 MiB) crosses a 3 Mbit/s link in a dozen
// seconds, and a client that falls behind 32 KiB/s is let go. Each step of
// the write sends at most `write_step_bytes`.
// Both are settings of the service (`AnswerPace`); these are their defaults.
inline constexpr std::chrono::seconds write_deadline{10};
inline constexpr std::size_t min_answer_bytes_per_second = 32 * 1024;
inline constexpr std::size_t write_step_bytes = 64 * 1024;

struct AnswerPace {
  std::chrono::milliseconds grace = write_deadline;
  std::size_t min_bytes_per_second = min_answer_bytes_per_second;
};
// A kept-alive connection waits this long for its next request's head.
inline constexpr std::chrono::seconds keep_alive_idle{5};
// When stopping, requests in hand get this long to be answered.
inline constexpr std::chrono::seconds shutdown_grace{3};
// An event stream that has sent nothing for this long sends a comment line,
// so proxies that close quiet connections (often after 30 s or more) and the
// client's own watch (a minute) see it alive.
inline constexpr std::chrono::seconds stream_heartbeat{20};
// An event stream ends after this long and the client opens another, so a
// session signed out elsewhere stops hearing of the account's changes.
inline constexpr std::chrono::minutes stream_lifetime{30};
// Bytes queued for an event stream's client beyond this: it is not reading,
// and is let go (it catches up with a full pass when it comes back).
inline constexpr std::size_t max_stream_backlog = 256 * 1024;
// Bodies being received at once: the memory a crowd of clients sending
// bodies can take. Small ones (up to every small route's 64 KiB) have 64 MiB
// of their own, 512 KiB of it per client address; larger ones 256 MiB, of
// which one client address, and one account, hold at most twice the largest
// body (the exchange's 10 MiB): an upload and its retry.
inline constexpr BodyBudgetLimits body_budget_limits{
    .small_body = 64 * 1024,
    .small_total = 64 * 1024 * 1024,
    .small_per_address = 512 * 1024,
    .large_total = 256 * 1024 * 1024,
    .large_per_holder = 20 * 1024 * 1024,
};

}  // namespace tw::http
