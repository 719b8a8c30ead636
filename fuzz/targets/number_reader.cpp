// Any bytes through the number reader: no crash, every token either read or refused.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <string_view>
#include "fuzz/targets/targets.h"

#include "console/number_text.h"
#include "fuzz/targets/targets.h"

namespace {
class BytesReader final : public lp::console::CharReader {
 public:
  BytesReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  int peek() override {
    if (pos_ >= size_ || data_[pos_] == 26) return lp::console::kEndOfData;
    return data_[pos_];
  }
  void advance() override { ++pos_; }
  std::size_t pos() const { return pos_; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};
}  // namespace

namespace lp::fuzz {

void numberReader(const std::uint8_t* data, std::size_t size) {
  BytesReader reader(data, size);
  for (;;) {
    const std::size_t before = reader.pos();
    const lp::console::ReadResult result = lp::console::readNumberFrom(reader);
    if (result.bad && result.value != 0) std::abort();
    if (reader.pos() == before) break;  // nothing left to read
    if (reader.peek() == lp::console::kEndOfData) break;
  }
  lp::console::skipLineIn(reader);
  const std::string_view token(reinterpret_cast<const char*>(data), size < 40 ? size : 40);
  (void)lp::console::convertToken(token);
}

}  // namespace lp::fuzz
