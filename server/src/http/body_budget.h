#pragma once
// The bytes of request bodies being received at once: a body takes its place
// before it is read and gives it back when answered. Small bodies (sign-ins,
// codes, passkeys) draw on a budget of their own that large uploads cannot
// touch, and no one client address or account may hold more than its share of
// either, so one writer's slow uploads never keep everyone else out.
#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace tw::http {

struct BodyBudgetLimits {
  std::size_t small_body;         // a body up to this size is small
  std::size_t small_total;        // small bodies, all together
  std::size_t small_per_address;  // small bodies of one client address
  std::size_t large_total;        // larger bodies, all together
  std::size_t large_per_holder;   // larger bodies of one client address, and of one account
};

class BodyBudget {
 public:
  explicit BodyBudget(BodyBudgetLimits limits) : limits_(limits) {}

  // A body's place; gives it back exactly once, when destroyed.
  class Reservation {
   public:
    Reservation() = default;
    Reservation(Reservation&& other) noexcept { *this = std::move(other); }
    Reservation& operator=(Reservation&& other) noexcept {
      if (this != &other) {
        give_back();
        budget_ = std::exchange(other.budget_, nullptr);
        bytes_ = other.bytes_;
        address_ = std::move(other.address_);
        account_ = std::move(other.account_);
      }
      return *this;
    }
    ~Reservation() { give_back(); }
    void give_back() {
      if (budget_) std::exchange(budget_, nullptr)->release(bytes_, address_, account_);
    }

   private:
    friend class BodyBudget;
    BodyBudget* budget_ = nullptr;
    std::size_t bytes_ = 0;
    std::string address_, account_;
  };

  // A place for `bytes` from this client address (and account, when known),
  // or none when the budget or the client's share of it is taken.
  std::optional<Reservation> reserve(std::size_t bytes, const std::string& address, const std::string& account = {});

 private:
  struct Pool {
    std::size_t used = 0;
    std::map<std::string, std::size_t> by_address, by_account;
  };
  Pool& pool_for(std::size_t bytes) { return bytes <= limits_.small_body ? small_ : large_; }
  void release(std::size_t bytes, const std::string& address, const std::string& account);

  const BodyBudgetLimits limits_;
  std::mutex mutex_;
  Pool small_, large_;
};

}  // namespace tw::http
