// Any bytes as a downloaded ZIP archive: read cleanly or refused in words, never past the
// limit on what it unpacks to, and read alike every time.
#include <cstdlib>
#include <string_view>

#include "fuzz/targets/targets.h"
#include "published/zip_archive.h"

namespace lp::fuzz {

void zipArchive(const std::uint8_t* data, std::size_t size) {
  constexpr std::int64_t kLimit = 1 << 20;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const published::ArchiveRead read = published::readZip(bytes, kLimit);
  if (read.ok == !read.error.empty()) std::abort();
  std::int64_t unpacked = 0;
  for (const published::ArchiveMember& member : read.members) {
    if (member.name.empty() || member.name.back() == '/') std::abort();
    unpacked += static_cast<std::int64_t>(member.bytes.size());
  }
  if (unpacked > kLimit) std::abort();
  const published::ArchiveRead again = published::readZip(bytes, kLimit);
  if (again.ok != read.ok || again.members.size() != read.members.size()) std::abort();
  for (std::size_t i = 0; i < read.members.size(); ++i)
    if (again.members[i].name != read.members[i].name || again.members[i].bytes != read.members[i].bytes)
      std::abort();
}

}  // namespace lp::fuzz
