#include "support/picker_fixture.h"

#include <unistd.h>

#include "console/printer.h"

namespace lp::testing {

void PickerTest::SetUp() {
  ConsoleTest::SetUp();
  for (DrawRow& row : drawTable) row.fill(0);
  drawCount = 1;
  pickSet = PickSet{};
  setPrinterPath((folder.path() / "printer").string());
  openPrinter();
}

void PickerTest::TearDown() {
  if (printer.fd >= 0) ::close(printer.fd);
  printer = channelAbout(SubjectKind::Printer);
  setPrinterPath({});
  ConsoleTest::TearDown();
}

std::string PickerTest::printed() const { return folder.read("printer"); }

void PickerTest::setRow(int r, const std::vector<std::int16_t>& values) {
  for (std::size_t j = 0; j < values.size(); ++j) drawTable[r][j + 1] = values[j];
}

}  // namespace lp::testing
