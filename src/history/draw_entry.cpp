#include "history/draw_entry.h"

namespace lp {

void enterDraws(Game) {}  // not built yet: leads back to the menu

}  // namespace lp
