#include "pickers/search/pool.h"

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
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

class HelperPool {
 public:
  ~HelperPool() {
    {
      std::lock_guard lock(mutex_);
      quitting_ = true;
    }
    wake_.notify_all();
    for (pthread_t thread : threads_) pthread_join(thread, nullptr);
  }

  int begin(int helpers, void (*task)(void*), void* context) {
    std::unique_lock lock(mutex_);
    grow(helpers);
    const int lent = std::min(helpers, static_cast<int>(threads_.size()));
    task_ = task;
    context_ = context;
    lent_ = lent;
    running_ = lent;
    ++round_;
    lock.unlock();
    wake_.notify_all();
    return lent;
  }

  void end() {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return running_ == 0; });
    task_ = nullptr;
  }

 private:
  // As many as the system lets start, down to none: a thread it refuses (a process limit, no
  // room for a stack) leaves the search to those that run.
  void grow(int helpers) {
    if (static_cast<int>(threads_.size()) >= helpers) return;
    const std::size_t limit = testThreadLimit();
    AllSignalsBlocked blocked;
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) return;
    pthread_attr_setstacksize(&attributes, kHelperStack);
    try {
      threads_.reserve(static_cast<std::size_t>(helpers));
    } catch (const std::bad_alloc&) {
      helpers = static_cast<int>(threads_.capacity());
    }
    while (static_cast<int>(threads_.size()) < helpers) {
      pthread_t thread{};
      const int failed =
          threads_.size() >= limit ? EAGAIN : pthread_create(&thread, &attributes, serveThread, nullptr);
      if (failed != 0) break;
      threads_.push_back(thread);
    }
    pthread_attr_destroy(&attributes);
  }

  static void* serveThread(void*);

  void serve() {
    pthread_setname_np(pthread_self(), kHelperName);
    unsigned long seen = 0;
    std::unique_lock lock(mutex_);
    const int index = started_++;  // in the order they first run: any order serves
    for (;;) {
      wake_.wait(lock, [&] { return quitting_ || round_ != seen; });
      if (quitting_) return;
      seen = round_;
      if (index >= lent_) continue;
      void (*task)(void*) = task_;
      void* context = context_;
      lock.unlock();
      task(context);
      lock.lock();
      if (--running_ == 0) done_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::vector<pthread_t> threads_;
  void (*task_)(void*) = nullptr;
  void* context_ = nullptr;
  int started_ = 0;
  int lent_ = 0;
  int running_ = 0;
  unsigned long round_ = 0;
  bool quitting_ = false;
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
