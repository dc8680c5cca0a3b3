#pragma once
// The bytes of request bodies being received at once, across connections:
// a body takes its place before it is read and gives it back when answered.
#include <atomic>
#include <cstddef>

namespace tw::http {

class BodyBudget {
 public:
  explicit BodyBudget(std::size_t total) : total_(total) {}
  // True when `bytes` more fit; the caller must give them back with release().
  bool reserve(std::size_t bytes) {
    std::size_t used = used_.load();
    do {
      if (bytes > total_ - used) return false;
    } while (!used_.compare_exchange_weak(used, used + bytes));
    return true;
  }
  void release(std::size_t bytes) { used_ -= bytes; }

 private:
  const std::size_t total_;
  std::atomic<std::size_t> used_{0};
};

}  // namespace tw::http
