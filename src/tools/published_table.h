#pragma once
// The readers of published files behind readPublished: each turns its format (text, JSON,
// a workbook's sheets) into records of text fields, and one table reader finds the header,
// the dates and the numbers in them.

#include <string>
#include <string_view>
#include <vector>

#include "tools/published_draws.h"

namespace lp::tools {

struct Record {
  int line = 0;
  std::vector<std::string> fields;
};

struct Table {
  std::vector<Record> records;
  std::string kind;          // "a CSV file", "JSON: an array of objects", "sheet 'Draws'"
  bool header = false;       // the first record is known to name the columns
  bool blankHeader = false;  // split on blanks: a header's "Draw Date" is one name
  int titleLines = 0;        // lines before the table (a title, a note), left out
  std::string refusal;       // not empty: the format itself could not be read
  bool date1904 = false;     // a workbook's day numbers count from 1904, not from 1900
};

// Finds the header (or the shape of headerless rows) and reads every record into file.
void readTable(const Table& table, const DrawCalendar& calendar, PublishedFile& file);
// Whether a first record reads as a header rather than as a row of results.
bool looksLikeHeader(const std::vector<std::string>& fields);
// Whether the table can begin with this record: a header that names number columns, or a row;
// first: the file's first record, not one below a title.
bool beginsTable(const std::vector<std::string>& fields, bool blanks, bool first);
// Lines a table may have above it (a title, a note) before its header or first row.
inline constexpr std::size_t kTitleLinesLimit = 10;

// JSON: an array of objects (keys name the columns) or of arrays, also under a member.
Table jsonTable(std::string_view bytes);

// A workbook's sheets, each with its name; refusal set when the archive cannot be read.
struct Sheet {
  std::string name;
  Table table;
};
std::vector<Sheet> workbookSheets(std::string_view bytes, std::string& refusal);
// One sheet's XML with the workbook's shared strings: a record per row.
Table sheetTable(std::string_view xml, const std::vector<std::string>& sharedStrings);

std::string quotedField(std::string_view field);

}  // namespace lp::tools
