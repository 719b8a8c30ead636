#include "history/games.h"

namespace lp {

namespace {
constexpr std::array<GameProfile, 3> kProfiles{{
    {6, 50, 0, 6, "Lottery.dat", "Lottery.dat", "lottery.dat", "TEXAS LOTTERY", ""},
    {6, 49, 7, 7, "CanLot.dat", "Canlot.dat", "Canlot.dat", "CANADIAN LOTTERY", "BONUS - "},
    {5, 45, 6, 6, "PBALL.dat", "PBALL.dat", "pball.dat", "POWERBALL LOTTERY", "PBALL - "},
}};
}  // namespace

const GameProfile& profileOf(Game game) { return kProfiles[static_cast<std::size_t>(game)]; }

DrawTable drawTable{};
std::int16_t drawCount = 0;
PickSet pickSet{};

}  // namespace lp
