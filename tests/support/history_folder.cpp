#include "support/history_folder.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>

#include "history/draw_files.h"

namespace lp::testing {

namespace {
// A stop may leave a channel open; the next test starts with both closed.
void forget(TextChannel& channel) {
  if (channel.fd >= 0) ::close(channel.fd);
  channel = TextChannel{};
}
}  // namespace

void HistoryFolderTest::SetUp() {
  ConsoleTest::SetUp();
  forget(dataFile);
  forget(workFile);
  home_ = std::filesystem::current_path();
  std::string pattern = (std::filesystem::temp_directory_path() / "lottopick-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  folder_ = pattern;
  std::filesystem::current_path(folder_);
}

void HistoryFolderTest::TearDown() {
  forget(dataFile);
  forget(workFile);
  std::filesystem::current_path(home_);
  std::filesystem::remove_all(folder_);
  ConsoleTest::TearDown();
}

void HistoryFolderTest::putFile(const std::string& name, std::string_view bytes) {
  std::ofstream(name, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::optional<std::string> HistoryFolderTest::readFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> HistoryFolderTest::folderNames() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string HistoryFolderTest::repeatedDraws(int count, bool finalLineBreak) {
  std::string text;
  text.reserve(static_cast<std::size_t>(count) * 13);
  for (int i = 0; i < count; ++i) text += "1 2 3 4 5 6\r\n";
  if (!finalLineBreak && count > 0) text.resize(text.size() - 2);
  return text;
}

}  // namespace lp::testing
