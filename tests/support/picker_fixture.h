#pragma once
// A console test with a cleared draw table and the printer writing into a temporary file.

#include <cstdint>
#include <string>
#include <vector>

#include "history/games.h"
#include "support/memory_console.h"
#include "support/seed_stepper.h"
#include "support/temp_folder.h"

namespace lp::testing {

class PickerTest : public ConsoleTest {
 protected:
  void SetUp() override;

  // What the printer has received so far.
  std::string printed() const;
  // A new, empty printer file in place of the one so far (the printer appends to a file).
  void freshPrinter() const;
  // Fills row r from column 1 with the given values.
  static void setRow(int r, const std::vector<std::int16_t>& values);

  TempFolder folder;
};

}  // namespace lp::testing
