#pragma once
// A draw's numbers written in a test as a list, the columns past it 0.

#include <algorithm>
#include <initializer_list>

#include "history/history_reader.h"

namespace lp::testing {

inline DrawNumbers draw(std::initializer_list<int> values) {
  DrawNumbers d{};
  std::copy(values.begin(), values.end(), d.begin());
  return d;
}

}  // namespace lp::testing
