#pragma once
// The line printer: a raw byte stream, opened once at start-up and never closed.

#include <string>

#include "console/channel.h"

namespace lp {

extern TextChannel printer;

// The printer device; "LPT1" in the current directory unless the command line names a path.
void setPrinterPath(std::string path);
// Opens the printer. Not followed by checkIo: a failure stays pending.
void openPrinter();

}  // namespace lp
