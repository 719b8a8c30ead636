#pragma once
// Fixture: the in-memory console in a fresh, empty current folder, so that the history
// files a test puts in place are the only ones the program sees.

#include <optional>
#include <string>
#include <string_view>

#include "support/memory_console.h"
#include "support/temp_folder.h"

namespace lp::testing {

class HistoryFolderTest : public ConsoleTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  void putFile(const std::string& name, std::string_view bytes) const;
  std::optional<std::string> readFile(const std::string& name) const;
  // The names in the folder, sorted, each followed by a blank.
  std::string listing() const { return folder_->listing(); }

  // count lines of "1 2 3 4 5 6" (CR LF), the last one with or without its line break.
  static std::string repeatedDraws(int count, bool finalLineBreak = true);

 private:
  std::optional<TempFolder> folder_;
};

}  // namespace lp::testing
