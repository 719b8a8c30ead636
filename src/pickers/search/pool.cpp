#include "pickers/search/pool.h"

#include <pthread.h>
#include <signal.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace lp::search_detail {

namespace {

class HelperPool {
 public:
  ~HelperPool() {
    {
      std::lock_guard lock(mutex_);
      quitting_ = true;
    }
    wake_.notify_all();
    for (std::thread& thread : threads_) thread.join();
  }

  void begin(int helpers, void (*task)(void*), void* context) {
    std::unique_lock lock(mutex_);
    grow(helpers);
    task_ = task;
    context_ = context;
    lent_ = helpers;
    running_ = helpers;
    ++round_;
    lock.unlock();
    wake_.notify_all();
  }

  void end() {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return running_ == 0; });
    task_ = nullptr;
  }

 private:
  // Threads inherit the signal mask of the thread that starts them: block everything for the
  // start, so that the terminal's signals reach only the program's own thread.
  void grow(int helpers) {
    if (static_cast<int>(threads_.size()) >= helpers) return;
    sigset_t all;
    sigset_t previous;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    while (static_cast<int>(threads_.size()) < helpers) {
      const int index = static_cast<int>(threads_.size());
      threads_.emplace_back([this, index] { serve(index); });
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  }

  void serve(int index) {
    pthread_setname_np(pthread_self(), kHelperName);
    unsigned long seen = 0;
    std::unique_lock lock(mutex_);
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
  std::vector<std::thread> threads_;
  void (*task_)(void*) = nullptr;
  void* context_ = nullptr;
  int lent_ = 0;
  int running_ = 0;
  unsigned long round_ = 0;
  bool quitting_ = false;
};

HelperPool& pool() {
  static HelperPool helpers;
  return helpers;
}

}  // namespace

void beginHelpers(int helpers, void (*task)(void*), void* context) { pool().begin(helpers, task, context); }

void endHelpers() { pool().end(); }

}  // namespace lp::search_detail
