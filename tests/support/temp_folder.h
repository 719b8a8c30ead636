#pragma once
// A fresh folder that is the current directory for the length of a test.

#include <filesystem>
#include <string>

namespace lp::testing {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  void write(const std::string& name, const std::string& bytes) const;
  std::string read(const std::string& name) const;
  bool exists(const std::string& name) const;
  // The names in the folder, sorted.
  std::string listing() const;

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

}  // namespace lp::testing
