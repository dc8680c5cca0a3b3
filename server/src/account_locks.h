#pragma once
// Slow work one account may run only one at a time in this process (its
// merges), so one account's hostile texts take one worker, not all of them.
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace tw {

class AccountLocks {
 public:
  // Holds an account's lock until destroyed.
  class Held {
   public:
    explicit Held(std::shared_ptr<std::mutex> lock) : lock_(std::move(lock)), guard_(*lock_) {}

   private:
    std::shared_ptr<std::mutex> lock_;  // outlives the guard: declared first
    std::unique_lock<std::mutex> guard_;
  };

  static AccountLocks& shared() {
    static AccountLocks locks;
    return locks;
  }

  // Waits until no other holder of `account_id`'s lock is left.
  Held hold(const std::string& account_id) {
    std::shared_ptr<std::mutex> lock;
    {
      std::lock_guard<std::mutex> guard(mutex_);
      // Locks nobody holds or waits for are dropped as others are made, so the
      // map stays as small as the accounts merging at once.
      for (auto it = locks_.begin(); it != locks_.end();) it = it->second.expired() ? locks_.erase(it) : std::next(it);
      auto& slot = locks_[account_id];
      lock = slot.lock();
      if (!lock) slot = lock = std::make_shared<std::mutex>();
    }
    return Held(std::move(lock));
  }

 private:
  std::mutex mutex_;
  std::map<std::string, std::weak_ptr<std::mutex>> locks_;
};

}  // namespace tw
