#pragma once
// A printer must never be one of the files the program keeps: printing there would mix
// the printout into a history.

#include <string>
#include <string_view>

namespace lp {

// The file of this folder's histories (or the work file) that a --printer path comes down
// to, described for a message ("the history file 'Lottery.dat'"); empty when it is none.
std::string printerConflict(std::string_view printerPath);

}  // namespace lp
