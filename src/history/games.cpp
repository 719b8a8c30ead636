#include "history/games.h"

namespace lp {

namespace {
constexpr PerGame<GameProfile> kProfiles{
    .texas = {6, 50, 0, 6, 0, false, "Lottery.dat", "Lottery.dat", "lottery.dat", "TEXAS LOTTERY", ""},
    .canadian = {6, 49, 7, 7, 49, true, "CanLot.dat", "Canlot.dat", "Canlot.dat", "CANADIAN LOTTERY",
                 "BONUS - "},
    .powerBall = {5, 45, 6, 6, 45, false, "PBALL.dat", "PBALL.dat", "pball.dat", "POWERBALL LOTTERY",
                  "PBALL - "},
};
}  // namespace

const GameProfile& profileOf(Game game) { return kProfiles[game]; }

DrawTable drawTable{};
std::int16_t drawCount = 0;
PickSet pickSet{};

}  // namespace lp
