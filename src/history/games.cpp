#include "history/games.h"

#include <algorithm>

namespace lp {

namespace {
struct FormDraw {
  int mainCount;
  int mainMax;
  ExtraKind extra;
  int extraMax;  // 0 without an extra ball
};

constexpr GameProfile makeForm(Game game, FormDraw shape, std::array<DateRun, 2> runs,
                               std::array<std::string_view, 3> names, std::array<std::string_view, 2> banner,
                               const GameWords& words, const ReportPlaces& report) {
  const bool hasExtra = shape.extra != ExtraKind::None;
  return {game,
          shape.mainCount,
          shape.mainMax,
          hasExtra ? shape.mainCount + 1 : 0,
          shape.mainCount + (hasExtra ? 1 : 0),
          shape.extraMax,
          shape.extra == ExtraKind::Bonus,
          shape.extra,
          runs,
          names[0],
          names[1],
          names[2],
          banner[0],
          banner[1],
          words,
          report};
}

// The lotteries' own results files; the classic forms' draws are in them too, by date.
constexpr std::string_view kTexasResults =
    "https://www.texaslottery.com/export/sites/lottery/Games/Lotto_Texas/Winning_Numbers/lottotexas.csv";
constexpr std::string_view kCanadianResults =
    "https://www.playnow.com/resources/documents/downloadable-numbers/649.zip";
constexpr std::string_view kPowerBallResults =
    "https://data.ny.gov/api/views/d6yy-54nr/rows.csv?accessType=DOWNLOAD";

constexpr GameProfile publishedAt(GameProfile form, std::string_view source) {
  form.resultsSource = source;
  return form;
}

constexpr std::array<std::string_view, 2> kTexasLabels{"TEXAS", "TEXAS"};
constexpr std::array<std::string_view, 2> kPowerBallLabels{"POWERBALL", "POWER BALL"};
constexpr std::array<std::string_view, 3> kUnplayed{"", "", ""};

// The earlier Powerball forms, known by their dates only: no set plays them.
constexpr GameProfile earlierPowerBall(int mainMax, int extraMax, DateRun run, std::string_view shape) {
  return makeForm(Game::PowerBall, {5, mainMax, ExtraKind::OwnDrum, extraMax}, {run, {}}, kUnplayed, {},
                  {.command = "powerball",
                   .extraKey = "powerball",
                   .extraName = "Powerball",
                   .extraNoun = "Powerball",
                   .formText = shape,
                   .shape = shape,
                   .labelWords = kPowerBallLabels},
                  {{1, 1, 1}, {1, 1, 1}, 5, extraMax + 1, false});
}

// The dates are the lotteries' own first and last draws; a form that gave way ends on the
// day before the next one began.
const std::array<GameProfile, kFormCount> kForms{
    publishedAt(makeForm(Game::Texas, {6, 50, ExtraKind::None, 0}, {{{19921114, 20000715}, {}}},
                         {"Lottery.dat", "Lottery.dat", "lottery.dat"}, {"TEXAS LOTTERY", ""},
                         {.command = "texas",
                          .selectionText = "Texas Lottery (Pick 6 - 1 to 50)",
                          .printoutText = "Texas Lottery",
                          .formText = "6 of 50",
                          .shape = "6 of 50",
                          .labelWords = kTexasLabels},
                         {{1, 23, 45}, {}, 6, 0, true}),
                kTexasResults),
    // Place 49 is in no choice, and the median bonus is place 24: the listing has always
    // been printed that way.
    publishedAt(makeForm(Game::Canadian, {6, 49, ExtraKind::Bonus, 49}, {{{19820612, 0}, {}}},
                         {"CanLot.dat", "Canlot.dat", "Canlot.dat"}, {"CANADIAN LOTTERY", "BONUS - "},
                         {.command = "canadian",
                          .extraKey = "bonus",
                          .extraName = "bonus",
                          .extraNoun = "bonus number",
                          .entryPrompt = "   Bonus Number was - ",
                          .extraChartTitle = "Draws each bonus number came up in",
                          .selectionText = "Canadian Lottery (Pick 6 - 1 to 49)",
                          .printoutText = "Canadian Lottery",
                          .formText = "6 of 49 with a bonus",
                          .shape = "6 of 49 + a bonus",
                          .labelWords = {"649", "6/49"}},
                         {{1, 23, 43}, {1, 24, 49}, 6, 0, true}),
                kCanadianResults),
    // The red ball sits in column 6 and is counted with the five; the pick's bound of 45
    // never gives 45.
    publishedAt(makeForm(Game::PowerBall, {5, 45, ExtraKind::OwnDrum, 45}, {{{19920422, 19971101}, {}}},
                         {"PBALL.dat", "PBALL.dat", "pball.dat"}, {"POWERBALL LOTTERY", "PBALL - "},
                         {.command = "powerball",
                          .extraKey = "red_ball",
                          .extraName = "red ball",
                          .extraNoun = "red ball",
                          .entryPrompt = "        Red Ball was - ",
                          .extraChartTitle = "Draws each red ball came up in",
                          .selectionText = "PowerBall (Pick 5 - 1 to 45 & Red Ball)",
                          .printoutText = "Powerball Lottery",
                          .formText = "5 of 45 with a red ball of 1 to 45",
                          .shape = "5 of 45 + 1 of 45",
                          .labelWords = kPowerBallLabels},
                         {{1, 21, 41}, {1, 23, 45}, 6, 45, true}),
                kPowerBallResults),
    earlierPowerBall(49, 42, {19971105, 20021008}, "5 of 49 + 1 of 42"),
    earlierPowerBall(53, 42, {20021009, 20050830}, "5 of 53 + 1 of 42"),
    earlierPowerBall(55, 42, {20050831, 20090106}, "5 of 55 + 1 of 42"),
    earlierPowerBall(59, 39, {20090107, 20120117}, "5 of 59 + 1 of 39"),
    earlierPowerBall(59, 35, {20120118, 20151006}, "5 of 59 + 1 of 35"),
    publishedAt(makeForm(Game::PowerBall, {5, 69, ExtraKind::OwnDrum, 26}, {{{20151007, 0}, {}}},
                         {"Powerball.dat", "Powerball.dat", "Powerball.dat"}, {"POWERBALL", "PBALL - "},
                         {.command = "powerball",
                          .extraKey = "powerball",
                          .extraName = "Powerball",
                          .extraNoun = "Powerball",
                          .entryPrompt = "       Powerball was - ",
                          .extraChartTitle = "Draws each Powerball came up in",
                          .selectionText = "Powerball (Pick 5 - 1 to 69 & Power Ball 1 to 26)",
                          .printoutText = "Powerball",
                          .formText = "5 of 69 + 1 of 26",
                          .shape = "5 of 69 + 1 of 26",
                          .labelWords = kPowerBallLabels},
                         {{1, 33, 65}, {1, 13, 26}, 5, 27, false}),
                kPowerBallResults),
    publishedAt(makeForm(Game::Texas, {6, 54, ExtraKind::None, 0}, {{{20000719, 20030503}, {20060426, 0}}},
                         {"LottoTexas.dat", "LottoTexas.dat", "LottoTexas.dat"}, {"LOTTO TEXAS", ""},
                         {.command = "texas",
                          .selectionText = "Lotto Texas (Pick 6 - 1 to 54)",
                          .printoutText = "Lotto Texas",
                          .formText = "6 of 54",
                          .shape = "6 of 54",
                          .labelWords = kTexasLabels},
                         {{1, 25, 49}, {}, 6, 0, false}),
                kTexasResults),
    makeForm(Game::Texas, {5, 44, ExtraKind::OwnDrum, 44}, {{{20030507, 20060422}, {}}}, kUnplayed, {},
             {.command = "texas",
              .extraKey = "bonus_ball",
              .extraName = "bonus ball",
              .extraNoun = "bonus ball",
              .formText = "5 of 44 + 1 of 44",
              .shape = "5 of 44 + 1 of 44",
              .labelWords = kTexasLabels},
             {{1, 1, 1}, {1, 1, 1}, 5, 45, false}),
};

// The forms each set plays, by their place in kForms.
struct SetRow {
  std::string_view name;
  PerGame<std::size_t> forms;  // by their place in kForms
  bool leftOutByForm;
};
constexpr std::array<SetRow, 2> kSets{{
    {"classic", {.texas = 0, .canadian = 1, .powerBall = 2}, false},
    {"today", {.texas = 9, .canadian = 1, .powerBall = 8}, true},
}};
const SetRow& rowOf(GameSet set) { return kSets[static_cast<std::size_t>(set)]; }

GameSet gameSet = GameSet::Classic;
}  // namespace

std::span<const GameProfile> allForms() { return kForms; }

std::size_t formIndex(const GameProfile& form) { return static_cast<std::size_t>(&form - kForms.data()); }

bool leftOutByForm(GameSet set) { return rowOf(set).leftOutByForm; }

bool drawnOn(const GameProfile& form, int date) {
  return std::any_of(form.runs.begin(), form.runs.end(), [date](const DateRun& run) {
    return run.first != 0 && date >= run.first && (run.last == 0 || date <= run.last);
  });
}

int lastDrawDate(const GameProfile& form) {
  int last = 0;
  for (const DateRun& run : form.runs) {
    if (run.first == 0) continue;
    if (run.last == 0) return 0;
    last = std::max(last, run.last);
  }
  return last;
}

const GameProfile* formOnDate(Game game, int date) {
  for (const GameProfile& form : kForms)
    if (form.game == game && drawnOn(form, date)) return &form;
  return nullptr;
}

std::string_view setName(GameSet set) { return rowOf(set).name; }

bool sameIgnoringCase(std::string_view text, std::string_view lowerName) {
  return text.size() == lowerName.size() &&
         std::equal(text.begin(), text.end(), lowerName.begin(), [](char a, char b) {
           return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
         });
}

std::optional<GameSet> parseSetName(std::string_view text) {
  for (GameSet set : kAllSets)
    if (sameIgnoringCase(text, setName(set))) return set;
  return std::nullopt;
}

std::optional<GameSet> chooseSet(const char* optionValue, const char* variableValue) {
  if (optionValue != nullptr) return parseSetName(optionValue);
  // An empty variable is one not set, as the shells' own variables are taken.
  if (variableValue != nullptr && *variableValue != '\0') return parseSetName(variableValue);
  return GameSet::Classic;
}

void setGameSet(GameSet set) { gameSet = set; }
GameSet activeGameSet() { return gameSet; }

const GameProfile& profileOf(GameSet set, Game game) { return kForms[rowOf(set).forms[game]]; }

const GameProfile& profileOf(Game game) { return profileOf(gameSet, game); }

DrawTable drawTable{};
std::int16_t drawCount = 0;
PickSet pickSet{};

}  // namespace lp
