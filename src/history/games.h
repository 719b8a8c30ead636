#pragma once
// The three games, their constants, and the one program-wide table of draws.

#include <array>
#include <cstdint>
#include <string_view>

namespace lp {

enum class Game : std::uint8_t { Texas, Canadian, PowerBall };

// Constants of one game; one read-only record per game.
struct GameProfile {
  int mainCount;       // main numbers per draw
  int mainMax;         // main numbers run from 1 to mainMax
  int extraColumn;     // column of the extra ball, 0 when the game has none
  int recordWidth;     // values per draw record = columns used
  int extraMax;        // the extra ball runs from 1 to extraMax
  bool extraDistinct;  // the extra ball differs from the main numbers of its draw
  std::string_view loadName;
  std::string_view replaceName;
  std::string_view printName;
  std::string_view title;
  std::string_view extraLabel;  // empty when the game has no extra ball
};

const GameProfile& profileOf(Game game);

inline constexpr std::array<Game, 3> kAllGames{Game::Texas, Game::Canadian, Game::PowerBall};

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
