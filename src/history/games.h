#pragma once
// The games, the forms each has been drawn in, the two sets of forms the program plays,
// and the one program-wide table of draws.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "history/draw_shape.h"

namespace lp {

enum class Game : std::uint8_t { Texas, Canadian, PowerBall };

inline constexpr std::array<Game, 3> kAllGames{Game::Texas, Game::Canadian, Game::PowerBall};
// The games as the game selection lists them, keys 1 to 3, and as lists of them read.
inline constexpr std::array<Game, 3> kMenuOrder{Game::Canadian, Game::PowerBall, Game::Texas};

// One value for each game, each named, so that no table can list the games in another order.
template <class T>
struct PerGame {
  T texas;
  T canadian;
  T powerBall;

  constexpr const T& operator[](Game game) const {
    switch (game) {
      case Game::Canadian: return canadian;
      case Game::PowerBall: return powerBall;
      case Game::Texas: break;
    }
    return texas;
  }
};

// The ball drawn after the main numbers: none, a bonus from the same drum, or one of its own.
using ExtraKind = ExtraBall;

// First and last draw of a run of dates, YYYYMMDD; last is 0 while the form is still drawn,
// and a run of {0, 0} is no run.
struct DateRun {
  int first = 0;
  int last = 0;
};

// What the game and its extra ball are called in each place the program names them.
struct GameWords {
  std::string_view command{};                    // the GAME word of every command: "powerball"
  std::string_view extraKey{};                   // the extra ball in exported tables and JSON: "red_ball"
  std::string_view extraName{};                  // the extra ball in the commands' messages: "red ball"
  std::string_view extraNoun{};                  // the extra ball in the entry's refusals: "red ball"
  std::string_view entryPrompt{};                // the entry's prompt for the extra ball, right-aligned
  std::string_view extraChartTitle{};            // heading of the extra ball's chart in stats
  std::string_view selectionText{};              // after the game's key in the game selection
  std::string_view printoutText{};               // after the game's key in the printout's menu
  std::string_view formText{};                   // the form in the import's messages: "6 of 49 with a bonus"
  std::string_view shape{};                      // the draw, short: "5 of 45 + 1 of 45"
  std::array<std::string_view, 2> labelWords{};  // words of a published row's label that name the game
};

// What the frequency report takes from the form.
struct ReportPlaces {
  std::array<int, 3> choicePlaces;  // first place of each choice in the main numbers' order
  std::array<int, 3> extraPlaces;   // the extra ball's place in its order for each of its lines
  int countedColumns;               // the columns counted as main numbers
  int extraPickBound;               // randomBelow bound of the random pick's extra ball; 0 for none
  bool classicSearch;               // the secret formula draws the classic candidate, under the old warning
};

// One form of a game: the draw, the dates it was drawn, its history and its words. The
// record read by every rule that depends on the game.
struct GameProfile {
  Game game;
  int mainCount;       // main numbers per draw
  int mainMax;         // main numbers run from 1 to mainMax
  int extraColumn;     // column of the extra ball, 0 when the form has none
  int recordWidth;     // values per draw record = columns used
  int extraMax;        // the extra ball runs from 1 to extraMax
  bool extraDistinct;  // the extra ball differs from the main numbers of its draw
  ExtraKind extra;
  std::array<DateRun, 2> runs;
  std::string_view loadName;  // empty for a form no set plays
  std::string_view replaceName;
  std::string_view printName;
  std::string_view title;       // the banner's heading
  std::string_view extraLabel;  // the banner's label of the extra ball: "PBALL - "; empty for none
  GameWords words;
  ReportPlaces report;
  // Where the lottery publishes every draw of the game, for `update`; empty for none.
  std::string_view resultsSource{};
};

// Every form of every game, the ones no set plays too, so that a dated draw can be told by
// its form.
inline constexpr std::size_t kFormCount = 11;
std::span<const GameProfile> allForms();
std::size_t formIndex(const GameProfile& form);  // its place in allForms()
// The form of game whose runs hold date, if any.
const GameProfile* formOnDate(Game game, int date);
bool drawnOn(const GameProfile& form, int date);
// The form's last draw; 0 while it is still drawn.
int lastDrawDate(const GameProfile& form);

// The set of forms the program plays: the classic forms or today's.
enum class GameSet : std::uint8_t { Classic, Today };
inline constexpr std::array<GameSet, 2> kAllSets{GameSet::Classic, GameSet::Today};
std::string_view setName(GameSet set);  // "classic", "today"
// Whether text is lowerName in some letter case (ASCII only, as the names of games, sets and
// formats are): the program's words are taken in any case.
bool sameIgnoringCase(std::string_view text, std::string_view lowerName);
std::optional<GameSet> parseSetName(std::string_view text);  // one of the names, in any case
inline constexpr std::string_view kSetNameList = "classic or today";
inline constexpr std::string_view kSetVariable = "LOTTOPICK_GAMES";

// The set of the option when given, else of the variable, else classic; nothing for any
// other value of whichever decides.
std::optional<GameSet> chooseSet(const char* optionValue, const char* variableValue);

// Whether the set's import names the form of each dated draw it leaves out; the classic
// set's report keeps its words: before or after its form.
bool leftOutByForm(GameSet set);

void setGameSet(GameSet set);
GameSet activeGameSet();

// The form of game in a set, and in the set being played.
const GameProfile& profileOf(GameSet set, Game game);
const GameProfile& profileOf(Game game);

// The draw of a form, as plain data.
DrawShape drawShapeOf(const GameProfile& profile);

// Rows of seven signed 16-bit values; rows and columns count from 1 (index 0 unused).
inline constexpr int kTableRows = 32767;  // the most a signed 16-bit drawCount can count
inline constexpr int kColumns = 7;

using DrawRow = std::array<std::int16_t, kColumns + 1>;
using DrawTable = std::array<DrawRow, kTableRows + 1>;

extern DrawTable drawTable;
extern std::int16_t drawCount;  // row drawCount - 1 is the latest draw

// Whether the history holds a draw to compare with, row drawCount - 1.
inline bool hasLatestDraw() { return drawCount >= 2; }

// Seven slots, counted from 1, in which random sets are built.
using PickSet = std::array<std::int16_t, kColumns + 1>;
extern PickSet pickSet;

}  // namespace lp
