#pragma once
// What tests and fuzz targets reach for past the services: the model as last written, a
// fresh console, and a stop of the program caught as an exception carrying its exit code.

#include "console/screen.h"

namespace lp {

// The model as last written; read-only, every change goes through the services.
const console::Screen& screen();

// Back to the start-up state: screen, pending second code, typed line, breakRequest and the
// pending failure. resetProgramState() resets this and the rest of the program's state.
void resetConsole();

// Replaces the way the program ends; the handler must not return (it may throw).
using StopHandler = void (*)(int exitCode);
void setStopHandler(StopHandler handler);

}  // namespace lp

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
