#include "support/picker_fixture.h"

#include "files/printer.h"

namespace lp::testing {

void PickerTest::SetUp() {
  ConsoleTest::SetUp();
  drawCount = 1;
  setPrinterPath((folder.path() / "printer").string());
  openPrinter();
}

std::string PickerTest::printed() const { return folder.read("printer"); }

void PickerTest::freshPrinter() const {
  ::unlink((folder.path() / "printer").c_str());
  openPrinter();
}

void PickerTest::setRow(int r, const std::vector<std::int16_t>& values) {
  for (std::size_t j = 0; j < values.size(); ++j) drawTable[r][j + 1] = values[j];
}

}  // namespace lp::testing
