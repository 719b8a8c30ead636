#include "tools/published_draws.h"

#include <gtest/gtest.h>

#include <sstream>

namespace lp::tools {
namespace {

// Rows as "line date numbers [sSEQ] [label]" lines, bad rows as "line: why".
std::string described(const PublishedFile& file) {
  std::ostringstream text;
  for (const PublishedRow& row : file.rows) {
    text << row.line << ' ' << row.date;
    for (int n : row.numbers) text << ' ' << n;
    if (row.sequence != 0) text << " s" << row.sequence;
    if (!row.label.empty()) text << " [" << row.label << ']';
    text << '\n';
  }
  for (const BadRow& bad : file.badRows) text << bad.line << ": " << bad.why << '\n';
  if (!file.refusal.empty()) text << "refused: " << file.refusal << '\n';
  return text.str();
}

TEST(PublishedDraws, EachLayoutFamily) {
  struct Case {
    const char* name;
    std::string bytes;
    FileLayout layout;
    int mainColumns;
    ExtraBall extra;
    const char* rows;
  };
  const Case cases[] = {
      {"649.csv quoted, with a mark, CR LF",
       "\xEF\xBB\xBF\"PRODUCT\",\"DRAW NUMBER\",\"SEQUENCE NUMBER\",\"DRAW DATE\","
       "\"NUMBER DRAWN 1\",\"NUMBER DRAWN 2\",\"NUMBER DRAWN 3\",\"NUMBER DRAWN 4\",\"NUMBER DRAWN "
       "5\",\"NUMBER DRAWN 6\","
       "\"BONUS NUMBER\"\r\n\"649\",1,0,\"1982-06-12\",3,11,12,14,41,43,13\r\n",
       FileLayout::HeaderColumns, 6, ExtraBall::Bonus, "2 19820612 3 11 12 14 41 43 13 [649]\n"},
      {"649.csv plain, US dates, an extra draw",
       "PRODUCT,DRAW NUMBER,SEQUENCE NUMBER,DRAW DATE,NUMBER DRAWN 1,NUMBER DRAWN 2,NUMBER DRAWN 3,NUMBER "
       "DRAWN 4,"
       "NUMBER DRAWN 5,NUMBER DRAWN 6,BONUS NUMBER\n649,2000,0,10/1/2011,1,2,3,4,5,6,7\n"
       "649,2000,1,10/1/2011,8,9,10,11,12,13,0\n",
       FileLayout::HeaderColumns, 6, ExtraBall::Bonus,
       "2 20111001 1 2 3 4 5 6 7 [649]\n3 20111001 8 9 10 11 12 13 0 s1 [649]\n"},
      {"Texas rows", "Lotto Texas,11,14,1992,13,16,22,29,32,36\nLotto Texas,1,4,2025,46,40,35,17,15,53\n",
       FileLayout::DatedRows, 0, ExtraBall::Unknown,
       "1 19921114 13 16 22 29 32 36 [Lotto Texas]\n2 20250104 46 40 35 17 15 53 [Lotto Texas]\n"},
      {"PowerBall text, empty PP column",
       "Draw Date   WB1 WB2 WB3 WB4 WB5 PB  PP\r\n12/16/2017  35  63  37  09  50  11  2\r\n"
       "11/01/1997  37  28  33  22  25  20  \r\n",
       FileLayout::HeaderColumns, 5, ExtraBall::RedBall,
       "2 20171216 35 63 37 9 50 11\n3 19971101 37 28 33 22 25 20\n"},
      {"date, white balls, Powerball", "date,n1,n2,n3,n4,n5,powerball\r\n1992-04-22,2,25,35,41,42,15\r\n",
       FileLayout::HeaderColumns, 5, ExtraBall::RedBall, "2 19920422 2 25 35 41 42 15\n"},
      {"tabs and CR alone",
       "Date\tBall 1\tBall 2\tBall 3\tBall 4\tBall 5\tBall 6\rx\t1\t2\t3\t4\t5\t6\r"
       "2000-01-05\t1\t2\t3\t4\t5\t6\r",
       FileLayout::HeaderColumns, 6, ExtraBall::None, "3 20000105 1 2 3 4 5 6\n2: 'x' is not a date\n"},
      {"month, day and year in columns",
       "Game Name,Month,Day,Year,Num1,Num2,Num3,Num4,Num5,Num6\n"
       "Lotto Texas,11,14,1992,13,16,22,29,32,36\nLotto Texas,2,30,1993,1,2,3,4,5,6\n",
       FileLayout::HeaderColumns, 6, ExtraBall::None,
       "2 19921114 13 16 22 29 32 36 [Lotto Texas]\n3: '2/30/1993' is not a date\n"},
      {"a header without dates", "Ball1;Ball2;Ball3;Ball4;Ball5;Ball6\n1;2;3;4;5;6\n",
       FileLayout::HeaderColumns, 6, ExtraBall::None, "2 0 1 2 3 4 5 6\n"},
      {"dated rows without a header", "1997-11-01;37;28;33;22;25;20\n1997-10-29;1;2;3;4;5;6\n",
       FileLayout::DatedRows, 0, ExtraBall::Unknown,
       "1 19971101 37 28 33 22 25 20\n2 19971029 1 2 3 4 5 6\n"},
      {"plain lines", "3 11 12 14 41 43 13\r\n\r\n8,33,36,37,39,41,9\r\n", FileLayout::PlainNumbers, 0,
       ExtraBall::Unknown, "1 0 3 11 12 14 41 43 13\n3 0 8 33 36 37 39 41 9\n"},
      {"bad rows",
       "date,n1,n2,n3,n4,n5,pb\n2019-02-30,1,2,3,4,5,6\n2019-03-01,1,2,x,4,5,6\n2019-03-02,1,2\n"
       "2019-03-06,1,2,,4,5,6\n2019-03-09,1,2,\x1B[2J,4,5,6\n",
       FileLayout::HeaderColumns, 5, ExtraBall::RedBall,
       "2: '2019-02-30' is not a date\n3: 'x' is not a number\n4: 3 fields where the header names 7\n"
       "5: an empty field is not a number\n6: '\\x1B[2J' is not a number\n"},
      {"plain lines, a word among them", "1 2 3 4 5 6\n1 2 three 4 5 6\n", FileLayout::PlainNumbers, 0,
       ExtraBall::Unknown, "1 0 1 2 3 4 5 6\n2: 'three' is not a number\n"},
      {"nothing but blanks", " \r\n\r\n", FileLayout::PlainNumbers, 0, ExtraBall::Unknown,
       "refused: a text without rows\n"},
      {"a header without numbers", "name,city\nAnn,Oslo\n", FileLayout::HeaderColumns, 0, ExtraBall::Unknown,
       "refused: a CSV file whose header (line 1) names no number columns\n"},
  };
  for (const Case& c : cases) {
    const PublishedFile file = readPublished(c.bytes);
    EXPECT_EQ(described(file), c.rows) << c.name;
    if (!file.refusal.empty() && c.layout == FileLayout::PlainNumbers) continue;
    EXPECT_EQ(file.layout, c.layout) << c.name;
    EXPECT_EQ(file.mainColumns, c.mainColumns) << c.name;
    EXPECT_EQ(file.extraBall, c.extra) << c.name;
    // Dated exactly when the rows carry dates.
    if (!file.rows.empty()) {
      EXPECT_EQ(file.dated, file.rows.front().date != 0) << c.name;
    }
  }
}

TEST(PublishedDraws, Dates) {
  const std::pair<const char*, int> cases[] = {
      {"1982-06-12", 19820612},
      {"2024/11/02", 20241102},
      {"11/1/1997", 19971101},
      {"02-29-2000", 20000229},
      {"2019-05-08 00:00:00", 20190508},
      {"2019-05-08T20:00", 20190508},
      {"02/29/1900", 0},
      {"2019-13-01", 0},
      {"12.06.1982", 19820612},
      {"Jun 12, 1982", 19820612},
      {"12-Jun-1982", 19820612},
      {"Saturday, June 12, 1982", 19820612},
      {"12 June 1982 20:00", 19820612},
      {"Lotto Texas", 0},
      {"June 1982", 0},
      {"Jun 12, 1982, Jul", 0},
      {"Sat 12 1982", 0},
      {"Ju 12 1982", 0},
      {"12/16/17", 0},
      {"2019-05", 0},
      {"20190508", 0},
      {"2019-05-08-01", 0},
      {"", 0},
  };
  for (const auto& [text, date] : cases) EXPECT_EQ(parseDate(text), date) << text;
  EXPECT_EQ(dateText(19820612), "1982-06-12");
}

}  // namespace
}  // namespace lp::tools
