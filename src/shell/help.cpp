#include "shell/help.h"

namespace lp {

void showHelp() {}  // not built yet: leads back to the menu

}  // namespace lp
