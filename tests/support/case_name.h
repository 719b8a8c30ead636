#pragma once
// Names each case of a parameterized suite after the `name` field of its row.

#include <gtest/gtest.h>

#include <string>

namespace lp::testing {

struct CaseName {
  template <class Row>
  std::string operator()(const ::testing::TestParamInfo<Row>& row) const {
    return std::string(row.param.name);
  }
};

}  // namespace lp::testing
