#include "tools/subcommands.h"

#include <algorithm>
#include <array>
#include <sstream>
#include <string>

#include "tools/check_tool.h"
#include "tools/export_tool.h"
#include "tools/import_plan.h"
#include "tools/import_tool.h"
#include "tools/odds_tool.h"
#include "tools/stats_tool.h"
#include "tools/ticket_tool.h"
#include "tools/update_tool.h"

namespace lp::tools {

namespace {
constexpr std::array<OptionRow, 1> kCheckOptions{{
    {.name = "--json", .help = "the same as a JSON array: per file its name, draws and problems"},
}};

// --form's values, from the forms table, a line per game and no line past the help's width.
std::string formValuesHelp() {
  constexpr std::size_t kWidth = 58;
  std::ostringstream text;
  text << "plain lines without dates are draws of this form:";
  for (const Game game : kMenuOrder) {
    std::size_t width = gameName(game).size() + 1;
    text << "\n" << gameName(game) << ":";
    bool first = true;
    for (const GameProfile& form : allForms()) {
      if (form.game != game) continue;
      const std::string key = formKey(form);
      if (!first) text << ",";
      if (width + key.size() + 2 > kWidth) {
        text << "\n ";
        width = 1;
      }
      text << " " << key;
      width += key.size() + 2;
      first = false;
    }
  }
  return text.str();
}

const std::string kFormValuesHelp = formValuesHelp();

const std::array<OptionRow, 6> kImportOptions{{
    {.name = "--newest-first", .help = "plain lines without dates list the newest draw first"},
    {.name = "--form", .value = "FORM", .help = kFormValuesHelp},
    {.name = "--replace",
     .value = "",
     .help = "when the history's latest draws are not in the files,\n"
             "rebuild the history from the files, keeping the old one\n"
             "under a name given"},
    {.name = "--skip-bad", .help = "leave out the rows that cannot be read instead of refusing"},
    {.name = "--dry-run", .help = "report what would be done and write nothing"},
    {.name = "--json", .help = "give the report as one JSON object, also when it refused"},
}};

constexpr std::array<OptionRow, 1> kExportOptions{{
    {.name = "--format", .value = "csv|json", .help = "the form of the output (in any letter case)"},
}};

constexpr std::array<OptionRow, 3> kStatsOptions{{
    {.name = "--last", .value = "N", .help = "only the latest N draws"},
    {.name = "--test",
     .help = "test instead whether the numbers came up equally often:\n"
             "Pearson's chi-square over the counts of the main numbers,\n"
             "times (n - 1) / (n - k) for drawing k of n without\n"
             "replacement, against the chi-square law of n - 1 degrees\n"
             "of freedom, with its p-value; the bonus or red ball apart,\n"
             "over its own range; a history too short for the test\n"
             "(each number expected fewer than 5 times) is said to be so"},
    {.name = "--json", .help = "one JSON object instead, for scripts"},
}};

constexpr std::array<OptionRow, 4> kTicketOptions{{
    {.name = "--bonus", .value = "B", .help = "the ticket's red ball (powerball only)"},
    {.name = "--file",
     .value = "FILE",
     .help = "many tickets, one a line: the numbers separated by blanks\n"
             "or commas, the red ball last; '#' starts a comment, empty\n"
             "lines are skipped; each is checked as if alone, then the\n"
             "totals"},
    {.name = "--latest", .help = "the latest draw only: one line per ticket, the tier it won"},
    {.name = "--json", .help = "one JSON object instead, for scripts"},
}};

constexpr std::array<OptionRow, 1> kOddsOptions{{
    {.name = "--json", .help = "one JSON object instead, for scripts"},
}};

constexpr std::array<OptionRow, 4> kUpdateOptions{{
    {.name = "--from",
     .value = "URL|FILE",
     .help = "fetch from here instead (an https:// or http:// address,\n"
             "or a file); with one GAME only"},
    {.name = "--timeout", .value = "SECONDS", .help = "give up a fetch after this long (120 unless given)"},
    {.name = "--dry-run", .help = "report what would be added and write nothing"},
    {.name = "--json", .help = "one JSON object per game, in an array"},
}};

// One row per command, in the order of `lottopick --help`.
constexpr Subcommand kSubcommands[] = {
    {.name = "check",
     .summary = "report every problem of the histories, with its line and column",
     .words = {.usage = "[GAME]...", .manyGames = true},
     .options = kCheckOptions,
     .about = "Read the histories of the games named (canadian, powerball, texas; all those\n"
              "present by default) as the program reads them and report every problem, one\n"
              "line each, as FILE:LINE:COLUMN: what, then one summary line per file. Nothing\n"
              "is written.\n",
     .closing = "Exit status: 0 when every file is clean, 1 when a problem was found, 2 when a\n"
                "file could not be read, 64 for a bad command line.\n",
     .work = runCheck},
    {.name = "import",
     .summary = "add the draws of published result files to a game's history",
     .words = {.usage = "GAME FILE...", .more = true, .needed = "FILE"},
     .options = kImportOptions,
     .about = "Add to GAME's history (canadian, powerball or texas) the draws of published\n"
              "result files that it lacks, and nothing else. The layout of each file is\n"
              "recognised from its content: CSV or text with a header naming a date and the\n"
              "numbers (one column each, or several in one field), rows without a header\n"
              "led by a game's name or a running number ('Lotto Texas,M,D,YYYY,n1,...'),\n"
              "JSON (an array of objects or of arrays), XLSX workbooks (the sheet that holds\n"
              "the game's draws), and plain lines of numbers without dates (oldest first).\n"
              "Dates: ISO, M/D/YYYY or D/M/YYYY (the file's own dates decide, else the\n"
              "game's draw days), two-digit years, month names, D.M.YYYY, day numbers.\n"
              "Rows that name another game are left out and counted.\n"
              "Only draws of the form this program plays are taken (texas: 6 of 50 to\n"
              "2000-07-15; powerball: 5 of 45 and a red ball of 1 to 45 to 1997-11-01;\n"
              "canadian: 6 of 49 and a bonus, main draws only); with --games today, texas:\n"
              "6 of 54, 2000-07-19 to 2003-05-03 and from 2006-04-26; powerball: 5 of 69 and\n"
              "a Powerball of 1 to 26 from 2015-10-07, and every other dated draw is counted\n"
              "by its form. Undated lines are taken as the form of the set in play, but\n"
              "lines that all fit a narrower form of the game, beyond a chance of one in a\n"
              "million, are refused until --form names their form. The form's draw days\n"
              "between the first and last dated rows that the files give no draw on are\n"
              "named, and so are rows dated on other days; a file most of whose dated rows\n"
              "fall on other days is refused. The history's latest draws are looked for in\n"
              "the files, and the draws after them are appended; an empty history takes\n"
              "them all.\n",
     .closing = "Exit status: 0 when it worked (also when nothing was new), 1 when it refused,\n"
                "3 when the history was changed but this report could not be written, 64 for\n"
                "a bad command line.\n",
     .work = runImport},
    {.name = "export",
     .summary = "write a game's history to standard output as CSV or JSON",
     .words = {.usage = "GAME"},
     .options = kExportOptions,
     .about = "Write GAME's history (canadian, powerball or texas) to standard output, oldest\n"
              "draw first, numbered from 1: as CSV with a header line (the default), or as a\n"
              "JSON array of objects. The draws are the history's complete records, cut by\n"
              "count as the program reads them; a short last record is left out (lottopick\n"
              "check reports it).\n",
     .closing = "Exit status: 0 when the history was written, 1 when it holds a token that is\n"
                "not a number, 2 when it is missing or cannot be read, 64 for a bad command\n"
                "line.\n",
     .work = runExport},
    {.name = "stats",
     .summary = "how often and how lately each number came up, as a chart or JSON",
     .words = {.usage = "GAME"},
     .options = kStatsOptions,
     .about = "Show how often each number of GAME (canadian, powerball or texas) came up in\n"
              "its history, as a bar chart: the draws it came up in and their share of all\n"
              "draws; then the numbers longest away, the commonest pairs of main numbers, how\n"
              "many draws had 0, 1, ... odd and low main numbers, and the least, greatest and\n"
              "mean sum of the main numbers.\n"
              "The bonus and the red ball are counted apart from the main numbers.\n",
     .closing = "The bars are drawn with block characters when the locale is UTF-8, with '#'\n"
                "otherwise; colour only on a terminal, never with NO_COLOR set (not empty) or\n"
                "TERM=dumb.\n"
                "Exit status: 0 when the figures were written, 1 when the history holds a token\n"
                "that is not a number, 2 when it is missing or cannot be read, 64 for a bad\n"
                "command line.\n",
     .work = runStats},
    {.name = "ticket",
     .summary = "how a ticket, or a file of them, would have done in every draw",
     .words = {.usage = "GAME [N1 N2 ...]", .more = true},
     .options = kTicketOptions,
     .about = "Check one ticket against every draw of GAME's history (canadian, powerball or\n"
              "texas): six numbers for texas and canadian, five and the red ball (--bonus B)\n"
              "for powerball; or, with --file, every ticket of a file. Shows how many draws\n"
              "the ticket matched in 0, 1, ... main numbers, with the bonus or red ball or\n"
              "without, and the ten best draws with the matched numbers in brackets; then each\n"
              "prize tier of the game, best first: the draws the ticket won it in beside the\n"
              "draws a ticket picked at random is expected to win it in.\n"
              "A canadian draw's bonus is matched when it is one of the ticket's six numbers.\n",
     .closing = "Exit status: 0 when the tickets were checked (with --latest: when a ticket\n"
                "won a prize tier), 1 when none won (with --latest) or the history holds a\n"
                "token that is not a number, 2 when the history or FILE is missing or cannot\n"
                "be read (with --latest also when the history holds no draw), 64 for a bad\n"
                "command line, a ticket that could not be played or a bad line of FILE\n"
                "(reported as FILE:LINE: why; then nothing is checked).\n",
     .work = runTicket},
    {.name = "update",
     .summary = "fetch the lotteries' results files and add the draws a history lacks",
     .words = {.usage = "[GAME...]", .manyGames = true},
     .options = kUpdateOptions,
     .about = "Fetch each game's results file from the lottery and add to the game's history\n"
              "the draws it lacks, as 'lottopick import' does with a file (all three games\n"
              "when none is named: canadian, powerball, texas). The sources:\n"
              "  canadian   https://www.playnow.com/resources/documents/downloadable-numbers/\n"
              "             649.zip (a ZIP archive holding 649.csv)\n"
              "  texas      https://www.texaslottery.com/export/sites/lottery/Games/\n"
              "             Lotto_Texas/Winning_Numbers/lottotexas.csv\n"
              "  powerball  https://data.ny.gov/api/views/d6yy-54nr/rows.csv?\n"
              "             accessType=DOWNLOAD (New York's open data)\n"
              "Only the draws of the form the history keeps are taken, chosen by their dates.\n"
              "Nothing is sent but the request; a proxy is taken from http_proxy,\n"
              "https_proxy, all_proxy and no_proxy (these three in capitals too, never\n"
              "HTTP_PROXY). A redirect is followed up to 5 times, never from https:// to\n"
              "http://.\n",
     .closing = "Exit status: 0 when every game named was updated or already up to date, 1 when\n"
                "a game could not be (the others are still updated), 64 for a bad command line.\n",
     .work = runUpdate},
    {.name = "odds",
     .summary = "the odds of every prize tier, and what a play is worth",
     .words = {.usage = "GAME"},
     .options = kOddsOptions,
     .about = "Show every prize tier of GAME (canadian, powerball or texas), best first, with\n"
              "the odds of winning it in one play as \"1 in N\", its prize and its kind; then\n"
              "the odds of winning any prize, the price of a play and the expected value of\n"
              "the fixed prizes (a jackpot, a pool share and a Free Play count as no money\n"
              "there). The odds are counted exactly, from the numbers drawn and the numbers a\n"
              "ticket holds; one marked ~ is rounded to two places (--json gives each in\n"
              "full). No way of picking numbers changes them.\n"
              "The classic forms of the games show no price and no prizes: they are no longer\n"
              "known.\n",
     .closing = "Exit status: 0 when the odds were written, 64 for a bad command line.\n",
     .work = runOdds},
};

std::vector<OptionRow> rowsWithHelp(std::span<const OptionRow> options,
                                    std::span<const OptionRow> programRows) {
  std::vector<OptionRow> rows(options.begin(), options.end());
  rows.insert(rows.end(), programRows.begin(), programRows.end());
  rows.push_back(kHelpOption);
  return rows;
}

// The GAME words; a message when they are not what the command takes.
std::string readWords(const Subcommand& command, CommandCall& call) {
  const CommandWords& words = command.words;
  const std::vector<std::string>& given = call.args.words;
  if (given.empty() && !words.manyGames)
    return words.needed.empty() ? "a GAME is needed"
                                : "a GAME and a " + std::string(words.needed) + " are needed";
  const std::size_t gameWords = words.manyGames ? given.size() : std::min<std::size_t>(given.size(), 1);
  for (std::size_t i = 0; i < gameWords; ++i) {
    const std::optional<Game> game = parseGameName(given[i]);
    if (!game) return "unknown game '" + given[i] + "': expected " + gameNameList();
    if (std::find(call.games.begin(), call.games.end(), *game) == call.games.end())
      call.games.push_back(*game);
  }
  call.rest.assign(given.begin() + static_cast<std::ptrdiff_t>(gameWords), given.end());
  if (!words.more && !call.rest.empty()) return "only one GAME is taken";
  if (!words.needed.empty() && call.rest.empty()) return "a " + std::string(words.needed) + " is needed";
  return {};
}
}  // namespace

ParsedArguments Subcommand::read(std::span<const std::string> args,
                                 std::span<const OptionRow> programRows) const {
  return parseArguments(args, rowsWithHelp(options, programRows));
}

int Subcommand::run(std::span<const std::string> args, ToolStreams io,
                    std::span<const OptionRow> programRows) const {
  CommandCall call{name, read(args, programRows), {}, {}};
  if (!call.args.error.empty()) return usageError(io, name, call.args.error);
  if (call.has(kHelpOption.name)) {
    io.out << help(programRows);
    return kToolSuccess;
  }
  if (const std::string wrong = readWords(*this, call); !wrong.empty()) return usageError(io, name, wrong);
  return work(call, io);
}

std::string Subcommand::help(std::span<const OptionRow> programRows) const {
  return usageLine(name, words.usage, options) + std::string(about) + "\n" +
         optionTable(rowsWithHelp(options, programRows)) + "\n" + std::string(closing) + "\n" +
         historyFilesText();
}

std::span<const Subcommand> subcommands() { return kSubcommands; }

const Subcommand* findSubcommand(std::string_view name) {
  const auto found = std::find_if(std::begin(kSubcommands), std::end(kSubcommands),
                                  [&](const Subcommand& tool) { return tool.name == name; });
  return found == std::end(kSubcommands) ? nullptr : found;
}

std::string subcommandListing() {
  std::size_t width = 0;
  for (const Subcommand& tool : kSubcommands) width = std::max(width, tool.name.size());
  std::string listing;
  for (const Subcommand& tool : kSubcommands) {
    listing += "  " + std::string(tool.name) + std::string(width - tool.name.size() + 3, ' ');
    listing += std::string(tool.summary) + "\n";
  }
  return listing;
}

}  // namespace lp::tools
