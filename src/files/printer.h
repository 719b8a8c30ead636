#pragma once
// The line printer: a raw byte stream, opened once at start-up and never closed, on a file,
// a device, or the standard input of a command.

#include <string>

#include "files/channel.h"

namespace lp {

extern TextChannel printer;

// A printer path that starts with this names a command run by /bin/sh.
inline constexpr char kPrinterCommandMark = '|';

// The printer device; "LPT1" in the current directory unless the command line names a path
// or a command.
void setPrinterPath(std::string path);
// Opens the printer. Not followed by checkIo: a failure stays pending.
void openPrinter();
// Ends the printer stream at the end of the program: a command gets the end of its input and
// is waited for, so that everything sent has been handled. Returns the command's exit status
// when it failed, 0 otherwise (also for a file or a device).
int finishPrinter();

}  // namespace lp
