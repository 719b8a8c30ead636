// Any byte stream through the key decoder: it ends with the input, and every key is a code
// below 256 or a scan code.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "console/keys.h"
#include "fuzz/targets/targets.h"

namespace {
class BytesSource final : public lp::console::ByteSource {
 public:
  BytesSource(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  // A byte 0xFE stands for a pause, so sequences cut by a pause are explored too.
  int nextByte(int timeoutMs) override {
    while (pos_ < size_) {
      const std::uint8_t b = data_[pos_++];
      if (b != 0xFE) return b;
      if (timeoutMs >= 0) return lp::console::kNoByte;
    }
    return timeoutMs >= 0 ? lp::console::kNoByte : lp::console::kInputEnd;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};
}  // namespace

namespace lp::fuzz {

void keyDecoder(const std::uint8_t* data, std::size_t size) {
  BytesSource source(data, size);
  lp::console::KeyDecoder decoder;
  for (std::size_t keys = 0;; ++keys) {
    if (keys > size + 1) std::abort();  // every key consumes at least one byte
    const lp::KeyEvent key = decoder.next(source);
    if (key.kind == lp::KeyEvent::Kind::End) break;
    if (key.code < 0 || key.code > 255) std::abort();
  }
}

}  // namespace lp::fuzz
