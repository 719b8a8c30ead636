#include "pickers/pattern_check.h"

namespace lp {

void patternCheck(Game) {}  // not built yet: leads back to the menu

}  // namespace lp
