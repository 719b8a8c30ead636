#pragma once
// A stop of the program as an exception that carries its exit code, for the tests and the
// fuzz targets (no test framework needed).

#include "console/failure.h"

namespace lp::testing {

struct ProgramStopped {
  int code;
};

[[noreturn]] inline void throwStop(int code) { throw ProgramStopped{code}; }

// Runs body and gives the exit code of the stop it ended in, or -1 when it returned.
template <class Body>
int stopCode(Body&& body) {
  try {
    body();
  } catch (const ProgramStopped& stop) {
    return stop.code;
  }
  return -1;
}

}  // namespace lp::testing
