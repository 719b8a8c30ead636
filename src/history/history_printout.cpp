#include "history/history_printout.h"

namespace lp {

void printHistoryMenu() {}  // not built yet: leads back to the game selection

}  // namespace lp
