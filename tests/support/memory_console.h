#pragma once
// An in-memory console for tests: keys come from a string, the screen is the model, and a
// stop of the program becomes an exception that carries its exit code.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "console/backend.h"
#include "console/console.h"
#include "console/keys.h"
#include "console/test_hooks.h"

namespace lp::testing {

class MemoryConsole final : public ConsoleBackend, private console::ByteSource {
 public:
  // Each call is one burst of keys; between two bursts the keyboard pauses, so a lone Esc
  // at the end of a burst is the Esc key and not the start of a sequence.
  void type(std::string keys) { bursts_.push_back(std::move(keys)); }
  bool allTyped() const {
    return burst_ >= bursts_.size() || (burst_ + 1 == bursts_.size() && pos_ >= bursts_.back().size());
  }
  void failWrites(bool fail) { failWrites_ = fail; }
  // How many bursts a key has been taken from so far.
  std::size_t burstsBegun() const { return begun_; }

  KeyEvent nextKey() override { return decoder_.next(*this); }
  bool present(const console::Screen&) override { return !failWrites_; }

 private:
  // Typed keys end the input when they run out, as a closed pipe does.
  int nextByte(int timeoutMs) override {
    while (burst_ < bursts_.size()) {
      if (pos_ < bursts_[burst_].size()) {
        begun_ = burst_ + 1;
        return static_cast<unsigned char>(bursts_[burst_][pos_++]);
      }
      if (burst_ + 1 == bursts_.size()) break;
      ++burst_;
      pos_ = 0;
      if (timeoutMs >= 0) return console::kNoByte;
    }
    return timeoutMs >= 0 ? console::kNoByte : console::kInputEnd;
  }

  std::vector<std::string> bursts_;
  std::size_t burst_ = 0;
  std::size_t pos_ = 0;
  std::size_t begun_ = 0;
  bool failWrites_ = false;
  console::KeyDecoder decoder_;
};

// Fixture: the program state of a fresh start and a keyboard with nothing typed, per test;
// stops caught as ProgramStopped.
class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs body and gives the exit code of the stop it ended in, or -1 when it returned.
  template <class Body>
  static int stopCode(Body&& body) {
    return testing::stopCode(std::forward<Body>(body));
  }

  // Starts the fixture again within one test, as the next test would start: every loop over
  // cases that each need a fresh program calls this between them.
  void restartConsole() {
    TearDown();
    SetUp();
  }

  // Screen line n, counted from 1, trailing blanks removed.
  static std::string line(int n);
  static std::string screenText();
  // The line under the one that ends in the stop report with that code; "-" when none does.
  static std::string wordsUnderStop(int code);

  MemoryConsole keyboard;
};

}  // namespace lp::testing
