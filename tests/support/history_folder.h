#pragma once
// Fixture: the in-memory console in a fresh, empty current folder, so that the history
// files a test puts in place are the only ones the program sees.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/memory_console.h"

namespace lp::testing {

class HistoryFolderTest : public ConsoleTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  static void putFile(const std::string& name, std::string_view bytes);
  static std::optional<std::string> readFile(const std::string& name);
  // The names in the folder, sorted.
  static std::vector<std::string> folderNames();

  // count lines of "1 2 3 4 5 6" (CR LF), the last one with or without its line break.
  static std::string repeatedDraws(int count, bool finalLineBreak = true);

 private:
  std::filesystem::path home_;
  std::filesystem::path folder_;
};

}  // namespace lp::testing
