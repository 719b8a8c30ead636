#include "pickers/random_pick.h"

namespace lp {

void randomPick(Game) {}  // not built yet: leads back to the menu

}  // namespace lp
