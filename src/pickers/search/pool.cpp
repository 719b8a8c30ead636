#include "pickers/search/pool.h"

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

namespace lp::search_detail {

namespace {

// The helpers keep their state in registers and a few frames: a small stack lets more of them
// start under an address-space limit.
constexpr std::size_t kHelperStack = std::size_t{256} << 10;

// Threads inherit the signal mask of the thread that starts them: everything is blocked while
// they start, so that the terminal's signals reach only the program's own thread. The mask
// comes back however the start ends.
class AllSignalsBlocked {
 public:
  AllSignalsBlocked() {
    sigset_t all;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous_);
  }
  ~AllSignalsBlocked() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
  AllSignalsBlocked(const AllSignalsBlocked&) = delete;
  AllSignalsBlocked& operator=(const AllSignalsBlocked&) = delete;

 private:
  sigset_t previous_;
};

// How many helpers the tests let start before a start fails as the system refuses one, from
// LOTTOPICK_TEST_THREAD_LIMIT; no bound without it.
std::size_t testThreadLimit() {
  const char* text = std::getenv(kThreadLimitVariable);
  if (text == nullptr) return ~std::size_t{0};
  std::size_t limit = 0;
  const char* end = text + std::char_traits<char>::length(text);
  const auto [stop, error] = std::from_chars(text, end, limit);
  return error == std::errc{} && stop == end ? limit : ~std::size_t{0};
}

// A round of work is one word: its number and how many helpers it lends, so that a helper
// reads both at once and takes part in a round only once. Helpers wait on the word (a short spin,
// then a futex), never on a lock; the caller waits on the count of those still at work.
class HelperPool {
 public:
  ~HelperPool() {
    quitting_.store(true);
    publish(roundOf(word_.load()) + 1, 0);
    for (pthread_t thread : threads_) pthread_join(thread, nullptr);
  }

  int begin(int helpers, void (*task)(void*), void* context) {
    const int ready = static_cast<int>(threads_.size());
    const int lent = std::clamp(helpers, 0, ready);
    task_ = task;
    context_ = context;
    running_.store(lent);
    const std::uint64_t round = roundOf(word_.load()) + 1;
    publish(round, lent);
    // Each helper started now takes part in this round from its first instruction.
    return helpers > ready ? grow(helpers, round) : lent;
  }

  void end() {
    for (int left = running_.load(); left != 0; left = running_.load()) running_.wait(left);
  }

 private:
  static constexpr std::uint64_t roundOf(std::uint64_t word) { return word >> 32; }
  static constexpr int lentOf(std::uint64_t word) { return static_cast<int>(word & 0xFFFFFFFFu); }

  void publish(std::uint64_t round, int lent) {
    word_.store(round << 32 | static_cast<std::uint32_t>(lent));
    word_.notify_all();
  }

  // As many as the system lets start, down to none: a thread it refuses (a process limit, no
  // room for a stack) leaves the search to those that run. Gives how many the round lends.
  int grow(int helpers, std::uint64_t round) {
    int lent = static_cast<int>(threads_.size());
    const std::size_t limit = testThreadLimit();
    AllSignalsBlocked blocked;
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return lent;
    pthread_attr_setstacksize(&attributes, kHelperStack);
    try {
      threads_.reserve(static_cast<std::size_t>(helpers));
    } catch (const std::bad_alloc&) {
      helpers = static_cast<int>(threads_.capacity());
    }
    while (lent < helpers) {
      // Counted before it starts, so that the round cannot end without it.
      running_.fetch_add(1);
      word_.store(round << 32 | static_cast<std::uint32_t>(lent + 1));
      pthread_t thread{};
      const int failed =
          threads_.size() >= limit ? EAGAIN : pthread_create(&thread, &attributes, serveThread, nullptr);
      if (failed != 0) {
        word_.store(round << 32 | static_cast<std::uint32_t>(lent));
        if (running_.fetch_sub(1) == 1) running_.notify_all();
        break;
      }
      threads_.push_back(thread);
      ++lent;
    }
    pthread_attr_destroy(&attributes);
    return lent;
  }

  static void* serveThread(void*);

  void serve() {
    pthread_setname_np(pthread_self(), kHelperName);
    // In the order they first run: every helper started is lent to the round it started in.
    const int index = started_.fetch_add(1);
    std::uint64_t served = 0;  // rounds start at 1
    for (;;) {
      std::uint64_t word = word_.load();
      // A round this helper served, or one that does not lend it: wait for the next.
      while (!quitting_.load() && (roundOf(word) == served || index >= lentOf(word))) {
        word_.wait(word);
        word = word_.load();
      }
      if (quitting_.load()) return;
      served = roundOf(word);
      task_(context_);
      if (running_.fetch_sub(1) == 1) running_.notify_all();
    }
  }

  std::atomic<std::uint64_t> word_{0};
  std::atomic<int> running_{0};
  std::atomic<bool> quitting_{false};
  std::atomic<int> started_{0};
  std::vector<pthread_t> threads_;
  void (*task_)(void*) = nullptr;
  void* context_ = nullptr;
};

HelperPool& pool() {
  static HelperPool helpers;
  return helpers;
}

void* HelperPool::serveThread(void*) {
  pool().serve();
  return nullptr;
}

}  // namespace

int beginHelpers(int helpers, void (*task)(void*), void* context) {
  return pool().begin(helpers, task, context);
}

void endHelpers() { pool().end(); }

}  // namespace lp::search_detail
