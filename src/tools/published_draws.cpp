#include "tools/published_draws.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <span>

#include "tools/tool_support.h"

namespace lp::tools {

namespace {
struct TextLine {
  int number;
  std::string_view text;
};

// CR LF, LF and CR each end a line; lines of blanks only are left out.
std::vector<TextLine> linesOf(std::string_view bytes) {
  std::vector<TextLine> lines;
  int number = 1;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= bytes.size(); ++i) {
    const bool end = i == bytes.size();
    if (!end && bytes[i] != '\n' && bytes[i] != '\r') continue;
    const std::string_view text = bytes.substr(start, i - start);
    if (text.find_first_not_of(" \t\f\v") != std::string_view::npos) lines.push_back({number, text});
    if (!end && bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    start = i + 1;
    ++number;
  }
  return lines;
}

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

constexpr char kBlanks = ' ';  // stands for "split on runs of blanks"

char delimiterOf(std::string_view line) {
  std::array<std::pair<char, int>, 3> counts{{{',', 0}, {'\t', 0}, {';', 0}}};
  bool quoted = false;
  for (char c : line) {
    if (c == '"') quoted = !quoted;
    for (auto& [delimiter, count] : counts)
      if (!quoted && c == delimiter) ++count;
  }
  const auto best = std::max_element(counts.begin(), counts.end(),
                                     [](const auto& a, const auto& b) { return a.second < b.second; });
  return best->second > 0 ? best->first : kBlanks;
}

std::vector<std::string> fieldsOf(std::string_view line, char delimiter) {
  std::vector<std::string> fields;
  if (delimiter == kBlanks) {
    std::size_t i = 0;
    while (i < line.size()) {
      while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
      const std::size_t start = i;
      while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
      if (i > start) fields.emplace_back(line.substr(start, i - start));
    }
    return fields;
  }
  std::string field;
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"' && trimmed(field).empty()) {
      field.clear();
      quoted = true;
    } else if (c == delimiter) {
      fields.emplace_back(trimmed(field));
      field.clear();
    } else {
      field += c;
    }
  }
  fields.emplace_back(trimmed(field));
  return fields;
}

// Whole numbers as results are published: digits only, zero padding allowed.
std::optional<int> integerOf(std::string_view text) {
  if (text.empty() || text.size() > 6) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

int daysIn(int year, int month) {
  static constexpr std::array<int, 12> kDays{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[static_cast<std::size_t>(month - 1)];
}

int dateOf(int year, int month, int day) {
  if (year < 1900 || year > 2199 || month < 1 || month > 12 || day < 1 || day > daysIn(year, month)) return 0;
  return year * 10000 + month * 100 + day;
}

int dateOfTriple(const std::vector<std::string>& fields, std::size_t at) {
  if (at + 3 > fields.size()) return 0;
  const auto month = integerOf(fields[at]), day = integerOf(fields[at + 1]), year = integerOf(fields[at + 2]);
  if (!month || !day || !year || fields[at + 2].size() != 4) return 0;
  return dateOf(*year, *month, *day);
}

bool isLabel(std::string_view field) { return !field.empty() && !integerOf(field) && parseDate(field) == 0; }

std::string normalizedName(std::string_view name) {
  std::string normal;
  for (char c : name) {
    if (c >= 'a' && c <= 'z') normal += static_cast<char>(c - 'a' + 'A');
    else if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) normal += c;
  }
  return normal;
}

enum class ColumnRole : std::uint8_t { Ignored, Date, Month, Day, Year, Sequence, Main, Bonus, RedBall };

ColumnRole roleOf(std::string_view header) {
  const std::string name = normalizedName(header);
  const auto has = [&](std::string_view part) { return name.find(part) != std::string::npos; };
  if (has("DATE")) return ColumnRole::Date;
  if (name == "MONTH" || name == "MM") return ColumnRole::Month;
  if (name == "DAY" || name == "DD") return ColumnRole::Day;
  if (name == "YEAR" || name == "YYYY") return ColumnRole::Year;
  if (has("SEQUENCE") || name == "SEQ") return ColumnRole::Sequence;
  if (has("POWERPLAY") || name == "PP" || has("MULTIPLIER")) return ColumnRole::Ignored;
  if (has("BONUS")) return ColumnRole::Bonus;
  if (has("POWERBALL") || name == "PB" || has("REDBALL") || name == "RED") return ColumnRole::RedBall;
  // A main number: a known word, then its place.
  const auto digits = name.find_first_of("0123456789");
  if (digits == std::string::npos || digits == 0 ||
      name.find_first_not_of("0123456789", digits) != std::string::npos)
    return ColumnRole::Ignored;
  static constexpr std::array<std::string_view, 12> kWords{
      "N", "NUM", "NUMBER", "NUMBERDRAWN", "DRAWN", "BALL", "B", "WB", "WHITEBALL", "WHITE", "NR", "NO"};
  const std::string_view word = std::string_view(name).substr(0, digits);
  return std::find(kWords.begin(), kWords.end(), word) != kWords.end() ? ColumnRole::Main
                                                                       : ColumnRole::Ignored;
}

// Separated by blanks, a header's two-word name ("Draw Date") is one column.
std::vector<std::string> headerNames(std::vector<std::string> fields, char delimiter) {
  if (delimiter != kBlanks) return fields;
  std::vector<std::string> names;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i + 1 < fields.size() && roleOf(fields[i]) == ColumnRole::Ignored &&
        normalizedName(fields[i + 1]) == "DATE") {
      names.push_back(fields[i] + " " + fields[i + 1]);
      ++i;
    } else {
      names.push_back(fields[i]);
    }
  }
  return names;
}

std::string quotedField(std::string_view field) { return quotedText(field); }

struct Columns {
  int date = -1;
  std::array<int, 3> dateParts{-1, -1, -1};  // month, day and year in columns of their own
  int sequence = -1;
  std::vector<int> numbers;  // mains, then the extra ball
  int needed = 0;            // fields a row must have
};

class Reader {
 public:
  explicit Reader(PublishedFile& file) : file_(file) {}

  void bad(int line, std::string why) { file_.badRows.push_back({line, std::move(why)}); }

  // Numbers from fields[from] on; false, with the row reported, when one is no number.
  bool takeNumbers(const std::vector<std::string>& fields, std::size_t from, PublishedRow& row, int line) {
    for (std::size_t i = from; i < fields.size(); ++i) {
      if (fields[i].empty()) continue;
      const auto value = integerOf(fields[i]);
      if (!value) {
        bad(line, quotedField(fields[i]) + " is not a number");
        return false;
      }
      row.numbers.push_back(*value);
    }
    return true;
  }

  void headerRow(const std::vector<std::string>& fields, const Columns& columns, int line) {
    if (static_cast<int>(fields.size()) < columns.needed) {
      bad(line,
          std::to_string(fields.size()) + " fields where the header names " + std::to_string(columns.needed));
      return;
    }
    PublishedRow row;
    row.line = line;
    if (columns.date >= 0) {
      const std::string& text = fields[static_cast<std::size_t>(columns.date)];
      row.date = parseDate(text);
      if (row.date == 0) return bad(line, quotedField(text) + " is not a date");
    } else if (columns.dateParts[0] >= 0) {
      std::vector<std::string> parts;
      for (int column : columns.dateParts) parts.push_back(fields[static_cast<std::size_t>(column)]);
      row.date = dateOfTriple(parts, 0);
      if (row.date == 0)
        return bad(line, quotedField(parts[0] + "/" + parts[1] + "/" + parts[2]) + " is not a date");
    }
    if (columns.sequence >= 0) {
      const std::string& text = fields[static_cast<std::size_t>(columns.sequence)];
      const auto sequence = integerOf(text);
      if (!sequence) return bad(line, quotedField(text) + " is not a sequence number");
      row.sequence = *sequence;
    }
    for (int column : columns.numbers) {
      const std::string& text = fields[static_cast<std::size_t>(column)];
      const auto value = integerOf(text);
      if (!value)
        return bad(line,
                   (text.empty() ? std::string("an empty field") : quotedField(text)) + " is not a number");
      row.numbers.push_back(*value);
    }
    file_.rows.push_back(std::move(row));
  }

 private:
  PublishedFile& file_;
};

// Where the date stands in a row without a header: after labelCount labels, one field or three.
struct DatedShape {
  std::size_t labels = 0;
  std::size_t dateFields = 0;  // 0: no date
};

std::optional<DatedShape> shapeOf(const std::vector<std::string>& fields) {
  DatedShape shape;
  while (shape.labels < fields.size() && isLabel(fields[shape.labels])) ++shape.labels;
  if (shape.labels == fields.size()) return std::nullopt;
  if (parseDate(fields[shape.labels]) != 0) shape.dateFields = 1;
  else if (dateOfTriple(fields, shape.labels) != 0) shape.dateFields = 3;
  else if (shape.labels > 0) return std::nullopt;
  for (std::size_t i = shape.labels + shape.dateFields; i < fields.size(); ++i)
    if (!fields[i].empty() && !integerOf(fields[i])) return std::nullopt;
  return shape;
}

void readHeaderFile(const std::vector<TextLine>& lines, char delimiter, PublishedFile& file) {
  const std::vector<std::string> names = headerNames(fieldsOf(lines.front().text, delimiter), delimiter);
  Columns columns;
  int extra = -1;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const int index = static_cast<int>(i);
    switch (roleOf(names[i])) {
      case ColumnRole::Date:
        if (columns.date < 0) columns.date = index;
        break;
      case ColumnRole::Month:
      case ColumnRole::Day:
      case ColumnRole::Year: {
        int& part = columns.dateParts[static_cast<std::size_t>(roleOf(names[i])) -
                                      static_cast<std::size_t>(ColumnRole::Month)];
        if (part < 0) part = index;
        break;
      }
      case ColumnRole::Sequence:
        if (columns.sequence < 0) columns.sequence = index;
        break;
      case ColumnRole::Main: columns.numbers.push_back(index); break;
      case ColumnRole::Bonus:
      case ColumnRole::RedBall:
        if (extra < 0) {
          extra = index;
          file.extraBall = roleOf(names[i]) == ColumnRole::Bonus ? ExtraBall::Bonus : ExtraBall::RedBall;
        }
        break;
      case ColumnRole::Ignored: break;
    }
  }
  if (columns.numbers.empty()) {
    file.refusal = "the header names no number columns";
    return;
  }
  // A date in three columns counts only when all three are there and no column holds it whole.
  if (columns.date >= 0 ||
      std::find(columns.dateParts.begin(), columns.dateParts.end(), -1) != columns.dateParts.end())
    columns.dateParts = {-1, -1, -1};
  file.dated = columns.date >= 0 || columns.dateParts[0] >= 0;
  file.mainColumns = static_cast<int>(columns.numbers.size());
  if (extra >= 0) columns.numbers.push_back(extra);
  else file.extraBall = ExtraBall::None;
  columns.needed =
      1 + std::max({columns.date, columns.sequence, columns.dateParts[0], columns.dateParts[1],
                    columns.dateParts[2], *std::max_element(columns.numbers.begin(), columns.numbers.end())});
  Reader reader(file);
  for (std::size_t i = 1; i < lines.size(); ++i)
    reader.headerRow(fieldsOf(lines[i].text, delimiter), columns, lines[i].number);
}

// Without a header each line may be separated in its own way (a file pieced together).
void readRows(const std::vector<TextLine>& lines, DatedShape shape, PublishedFile& file) {
  Reader reader(file);
  for (const TextLine& line : lines) {
    const std::vector<std::string> fields = fieldsOf(line.text, delimiterOf(line.text));
    PublishedRow row;
    row.line = line.number;
    std::size_t at = 0;
    for (; at < shape.labels && at < fields.size(); ++at) {
      if (!row.label.empty()) row.label += ' ';
      row.label += fields[at];
    }
    if (shape.dateFields > 0) {
      if (at + shape.dateFields > fields.size()) {
        reader.bad(line.number, "no date");
        continue;
      }
      row.date = shape.dateFields == 1 ? parseDate(fields[at]) : dateOfTriple(fields, at);
      if (row.date == 0) {
        std::string text = fields[at];
        for (std::size_t i = 1; i < shape.dateFields; ++i) text += "," + fields[at + i];
        reader.bad(line.number, quotedField(text) + " is not a date");
        continue;
      }
      at += shape.dateFields;
    }
    if (reader.takeNumbers(fields, at, row, line.number)) file.rows.push_back(std::move(row));
  }
}
}  // namespace

namespace {
// 1982-06-12, 1982/06/12, 6/12/1982, 6-12-1982 or 12.06.1982.
int numericDate(std::string_view text) {
  const auto separator = text.find_first_of("-/.");
  if (separator == std::string_view::npos) return 0;
  const char mark = text[separator];
  const auto second = text.find(mark, separator + 1);
  if (second == std::string_view::npos || text.find(mark, second + 1) != std::string_view::npos) return 0;
  const auto a = integerOf(text.substr(0, separator));
  const auto b = integerOf(text.substr(separator + 1, second - separator - 1));
  const auto c = integerOf(text.substr(second + 1));
  if (!a || !b || !c) return 0;
  if (separator == 4) return dateOf(*a, *b, *c);  // year first: Y-M-D
  if (text.size() - second - 1 != 4) return 0;
  return mark == '.' ? dateOf(*c, *b, *a) : dateOf(*c, *a, *b);  // D.M.Y, else M-D-Y
}

int nameIndex(std::string_view word, std::span<const std::string_view> names) {
  if (word.size() < 3 || std::any_of(word.begin(), word.end(),
                                     [](char c) { return !std::isalpha(static_cast<unsigned char>(c)); }))
    return -1;
  const std::string head = normalizedName(word.substr(0, 3));
  for (std::size_t i = 0; i < names.size(); ++i)
    if (head == names[i]) return static_cast<int>(i);
  return -1;
}

// "Jun 12, 1982", "12-Jun-1982", "Saturday, June 12, 1982": a month's name, a day and a year.
int namedMonthDate(std::string_view text) {
  static constexpr std::array<std::string_view, 12> kMonths{"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                            "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  static constexpr std::array<std::string_view, 7> kWeekdays{"MON", "TUE", "WED", "THU", "FRI", "SAT", "SUN"};
  int month = 0, day = 0, year = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t start = i;
    while (i < text.size() && std::string_view(" ,-/.").find(text[i]) == std::string_view::npos) ++i;
    const std::string_view word = text.substr(start, i - start);
    ++i;
    if (word.empty() || word.find(':') != std::string_view::npos) continue;  // a time of day
    if (const auto number = integerOf(word)) {
      int& slot = word.size() == 4 ? year : day;
      if (slot != 0) return 0;
      slot = *number;
    } else if (const int m = nameIndex(word, kMonths); m >= 0 && month == 0) {
      month = m + 1;
    } else if (nameIndex(word, kWeekdays) < 0) {
      return 0;
    }
  }
  return month == 0 ? 0 : dateOf(year, month, day);
}
}  // namespace

int parseDate(std::string_view text) {
  // A time of day after the date is left out.
  if (const int date = numericDate(text.substr(0, std::min(text.find(' '), text.find('T'))))) return date;
  return namedMonthDate(text);
}

std::string dateText(int date) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", date / 10000, date / 100 % 100, date % 100);
  return text;
}

PublishedFile readPublished(std::string_view bytes) {
  PublishedFile file;
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  const std::vector<TextLine> lines = linesOf(bytes);
  if (lines.empty()) {
    file.refusal = "no rows";
    return file;
  }
  const char delimiter = delimiterOf(lines.front().text);
  const std::vector<std::string> first = fieldsOf(lines.front().text, delimiter);
  if (const std::optional<DatedShape> shape = shapeOf(first)) {
    file.layout = shape->dateFields > 0 ? FileLayout::DatedRows : FileLayout::PlainNumbers;
    file.dated = shape->dateFields > 0;
    readRows(lines, *shape, file);
    return file;
  }
  if (std::any_of(first.begin(), first.end(), [](const std::string& f) { return isLabel(f); })) {
    file.layout = FileLayout::HeaderColumns;
    readHeaderFile(lines, delimiter, file);
    return file;
  }
  file.refusal =
      "line " + std::to_string(lines.front().number) + " is neither a header nor a row of draw results";
  return file;
}

}  // namespace lp::tools
