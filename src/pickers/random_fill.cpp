#include "pickers/random_fill.h"

namespace lp {

void pickWithRandomFill(Game) {}  // not built yet: leads back to the menu

}  // namespace lp
