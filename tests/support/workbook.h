#pragma once
// Workbooks made in a test: each sheet a name and rows of cells, written as the parts of an
// XLSX archive. A cell that is a whole number is stored as a number, any other as text; the
// first row's texts go through the shared strings, as spreadsheet programs write them.

#include <string>
#include <vector>

namespace lp::testing {

struct SheetFixture {
  std::string name;
  std::vector<std::vector<std::string>> rows;
};

// date1904: the workbook says its dates are day numbers from 1904, as some spreadsheets keep them.
// written: where given, sheet i's XML as written, in place of its rows.
std::string workbookBytes(const std::vector<SheetFixture>& sheets, bool date1904 = false,
                          const std::vector<std::string>& written = {});

// The one sheet's XML as a workbook holds it, with the shared strings it refers to.
std::string sheetXml(const std::vector<std::vector<std::string>>& rows, std::vector<std::string>& shared);

}  // namespace lp::testing
