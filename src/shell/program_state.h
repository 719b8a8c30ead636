#pragma once
// What the program keeps for the whole of a run. Each piece is declared by the layer that
// owns it; this is the one list of them all, so that a test or a fuzz input can start from
// the state of a fresh start with one call.
//
//   console/console.cpp  the screen model, the pending second key code, the typed line
//   console/backend.h    breakRequest
//   console/failure.h    pendingIoError and what the failure concerns
//   console/random.h     randomSeed, the fixed seed of the command line
//   files/printer.h      printer, the printer path, the printout's job
//   history/games.h      drawTable, drawCount, pickSet, the set of forms played
//   history/draw_files.h dataFile, workFile, workValueCount, visitFiles
//
// The back end and the stop handler are not in the list: whoever runs the program sets them.
// A new program-wide variable goes into this list and into resetProgramState().

namespace lp {

// Every piece above back to its start-up value; open channels are given up unwritten.
void resetProgramState();

}  // namespace lp
