#include "pickers/frequency_report.h"

namespace lp {

void printFrequencyReport(Game, int) {}  // not built yet: leads back to the menu

}  // namespace lp
