#pragma once
// What the file-level targets share: a console that accepts every screen write and has no
// keys, program stops caught as exit codes, and one scratch folder per process.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "console/test_hooks.h"
#include "files/channel.h"
#include "history/games.h"

namespace lp::fuzz {

// Reports a broken invariant and aborts, so the fuzzer keeps the input.
[[noreturn]] void broken(const char* what);

// For the length of one input: the quiet console, stops caught, and the scratch folder
// (created once) as the current directory; everything is given back at the end.
class Session {
 public:
  Session();
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Runs body and gives the exit code of the program stop it ended in, or -1.
  template <class Body>
  int stopCode(Body&& body) {
    return testing::stopCode(std::forward<Body>(body));
  }

  // Empties the folder and the channels, and clears a pending failure.
  void reset();

 private:
  int previousFolder_ = -1;
};

// Runs check over the bytes for each game in one session, emptied between games.
using GameCheck = void (*)(Session& session, Game game, std::string_view bytes);
void forEachGame(const std::uint8_t* data, std::size_t size, GameCheck check);

// Files in the current directory, written and read as raw bytes.
void putFile(const std::string& name, std::string_view bytes);
std::string fileText(const std::string& name);
bool fileExists(const std::string& name);

}  // namespace lp::fuzz
