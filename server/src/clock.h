/*
 * Wall-clock milliseconds since the Unix epoch; system time can jump.
 */
#pragma once
#include <chrono>
#include <cstdint>

namespace tw {

inline std::int64_t now_ms() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace tw
