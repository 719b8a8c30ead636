#pragma once
// A printer must never be one of the files the program keeps: printing there would mix
// the printout into a history.

#include <string>
#include <string_view>

namespace lp {

// The file of this folder's histories (or the work file) that the printer comes down to,
// described for a message ("the history file 'Lottery.dat'"); empty when it is none. An
// empty printerPath is the default printer, as the folder holds it.
std::string printerConflict(std::string_view printerPath);

// The refusal of a printer that printerConflict finds, as one line for standard error
// (without its line end); empty when the printer may be used.
std::string printerRefusal(std::string_view printerPath);

}  // namespace lp
