#pragma once
// The line printer: a raw byte stream on a file, a device, or the standard input of a
// command. A file or a device is opened once at start-up and never closed; a command is one
// job per printout, started when the printout begins and waited for when it ends.

#include <string>
#include <string_view>

#include "console/failure.h"
#include "files/channel.h"

namespace lp {

extern TextChannel printer;

// A printer path that starts with this names a command run by /bin/sh.
inline constexpr char kPrinterCommandMark = '|';
// The printer of the current directory when the command line names none.
inline constexpr std::string_view kDefaultPrinterName = "LPT1";

// The printer device; kDefaultPrinterName in the current directory unless the command line
// names a path or a command.
void setPrinterPath(std::string path);
// Opens a file or a device printer. Not followed by checkIo: a failure stays pending.
void openPrinter();
// Around each printout: a command is started at the beginning and, at the end, gets the
// end of its input and is waited for; its end decides whether the printout was taken.
void beginPrintout(CodePlace where = CodePlace::current());
void endPrintout(CodePlace where = CodePlace::current());
// The printer and any job of it given up, unwritten and not waited for, the path forgotten.
void resetPrinter();

}  // namespace lp
