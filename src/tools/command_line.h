#pragma once
// One reader of command lines, for the program's own options and for every command: each
// option is a row (its name, its value, its help), and the same rows give the --help text.
// It knows no game; what the words mean is its caller's.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lp::tools {

inline constexpr int kToolSuccess = 0;
inline constexpr int kToolProblems = 1;           // problems found, or the tool refused
inline constexpr int kToolUnreadable = 2;         // a file could not be read
inline constexpr int kToolChangedUnreported = 3;  // a history was changed, but the report was lost
// A bad command line, for the program and every command; no stop of the running program uses it.
inline constexpr int kToolUsage = 64;

// An option may have more than one row: each is one form in --help, and the first is read.
struct OptionRow {
  std::string_view name;            // with its dashes: "--format"
  std::string_view value = {};      // the value's name in --help ("csv|json"); empty: it takes none
  std::string_view help = {};       // one or more lines, the later ones set under the first
  std::string_view shortName = {};  // "-C", its value joined ("-Cdir") or next; empty: none
  // Checks the value as it is read, so that errors come in the order of the line: gives the
  // error's line, empty when the value is good. Unset: any value is taken here.
  std::string (*check)(std::string_view given, std::string_view value) = nullptr;
};

// Every command's, and the program's.
inline constexpr OptionRow kHelpOption{.name = "--help", .help = "show this help and exit"};

// Where the options end.
enum class WordRule : std::uint8_t {
  // Options and words mixed; "--" ends the options, "-" is a word (a command's line).
  WordsAnywhere,
  // The first word ends the options; it and everything after it are the rest (the program's line).
  FirstWordEnds,
};

struct GivenOption {
  std::string_view name;  // the row's: "--directory"
  std::string given;      // as written: "-C" or "--directory"
  std::string value;      // "" for an option without a value
};

struct ParsedArguments {
  std::vector<GivenOption> options;  // in the order given, up to an error
  std::vector<std::string> words;    // with FirstWordEnds: the first word and all after it
  std::string error;                 // one line; empty when the command line is good

  bool has(std::string_view name) const;
  std::optional<std::string> value(std::string_view name) const;  // the last one given
};

ParsedArguments parseArguments(std::span<const std::string> args, std::span<const OptionRow> rows,
                               WordRule rule = WordRule::WordsAnywhere);

// "--format csv|json", or "-C DIR, --directory DIR".
std::string optionLabel(const OptionRow& row);
// The rows as --help lists them: "  LABEL   help", the help in one column; a label too long
// for the column stands on a line of its own.
std::string optionTable(std::span<const OptionRow> rows);
// "Usage: lottopick NAME WORDS [--option VALUE]...", wrapped to fit 80 columns.
std::string usageLine(std::string_view command, std::string_view words, std::span<const OptionRow> rows);

// Text from a command line or a file name as a message shows it: any byte that is not
// printable ASCII as \xHH, so that no name sends control bytes to a terminal.
std::string shownText(std::string_view text);

}  // namespace lp::tools
