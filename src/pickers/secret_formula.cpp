#include "pickers/secret_formula.h"

namespace lp {

void secretFormula(Game, int) {}  // not built yet: leads back to the menu

}  // namespace lp
