#pragma once
// Published result files read into plain rows: the layout is recognised from the content,
// never from the file's name. Knows no game: the rows keep every number the file gives.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lp::tools {

// The largest result file read: twenty times the longest known (every draw of a game since
// 1982, some 200 KB). A larger file is no result file, and reading it would only fill memory.
inline constexpr std::int64_t kPublishedFileLimit = std::int64_t{4} << 20;

enum class FileLayout : std::uint8_t {
  HeaderColumns,  // a header line names the number columns, the date's (or month, day, year) too
  DatedRows,      // no header: an optional label, a date (one field, or M,D,YYYY), the numbers
  PlainNumbers,   // no header, no dates: the numbers only
};

// What the header calls the ball after the main numbers.
enum class ExtraBall : std::uint8_t { Unknown, None, Bonus, RedBall };

struct PublishedRow {
  int line = 0;              // from 1
  int date = 0;              // YYYYMMDD; 0 when the file gives none
  std::vector<int> numbers;  // in the file's order; with a header, the extra ball last
  int sequence = 0;          // above 0: an extra draw of that date, not the main draw
  std::string label;         // a leading text field, such as the game's name
};

struct BadRow {
  int line = 0;
  std::string why;
};

struct PublishedFile {
  FileLayout layout = FileLayout::PlainNumbers;
  std::vector<PublishedRow> rows;  // the readable rows, in file order
  std::vector<BadRow> badRows;
  // With a header: main number columns and the extra ball's column; 0 and Unknown otherwise.
  int mainColumns = 0;
  ExtraBall extraBall = ExtraBall::Unknown;
  bool dated = false;   // every row carries its date
  std::string refusal;  // not empty: no layout recognised, and why
};

PublishedFile readPublished(std::string_view bytes);

// YYYY-MM-DD, YYYY/MM/DD, M/D/YYYY, M-D-YYYY, D.M.YYYY, or a month's name with a day and a
// year ("Jun 12, 1982", "12-Jun-1982", a weekday before it); a time after it is ignored.
// 0 when not a date.
int parseDate(std::string_view text);
std::string dateText(int date);  // YYYY-MM-DD

}  // namespace lp::tools
