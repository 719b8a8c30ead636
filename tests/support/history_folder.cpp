/*
 * Gives each test its own folder around the console fixture, and builds and reads the history
 * files in it.
 */
#include "support/history_folder.h"

#include <filesystem>

namespace lp::testing {

void HistoryFolderTest::SetUp() {
  ConsoleTest::SetUp();
  folder_.emplace();
}

void HistoryFolderTest::TearDown() {
  ConsoleTest::TearDown();  // gives up the channels a stop left open, before the folder goes
  folder_.reset();
}

void HistoryFolderTest::putFile(const std::string& name, std::string_view bytes) const {
  folder_->write(name, std::string(bytes));
}

std::optional<std::string> HistoryFolderTest::readFile(const std::string& name) const {
  // Keeps a missing file distinct from an empty one.
  if (!std::filesystem::exists(name)) return std::nullopt;
  return folder_->read(name);
}

std::string HistoryFolderTest::repeatedDraws(int count, bool finalLineBreak) {
  std::string text;
  text.reserve(static_cast<std::size_t>(count) * 13);
  for (int i = 0; i < count; ++i) text += "1 2 3 4 5 6\r\n";
  // Drops the last CR LF: 3 draws take 39 bytes, or 37 without it.
  if (!finalLineBreak && count > 0) text.resize(text.size() - 2);
  return text;
}

}  // namespace lp::testing
