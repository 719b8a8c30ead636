#pragma once
// The pending error code and the stop on failure.

#include <cstdint>
#include <string>
#include <string_view>

namespace lp {

// The place in the program of a call, taken at the call site through a defaulted argument.
struct CodePlace {
  const char* file;
  int line;
  static constexpr CodePlace current(const char* file = __builtin_FILE(),
                                     int line = __builtin_LINE()) noexcept {
    return {file, line};
  }
};

// Code of the last failed operation; 0 when none. While it is set, reads and writes do nothing.
extern std::int16_t pendingIoError;

// What a failing operation was working on, so that the stop can say it in plain words.
// The two kinds at EXIT are the history being replaced and the work copy checked before it.
enum class SubjectKind : std::uint8_t {
  File,
  History,
  WorkFile,
  Printer,
  Screen,
  Keyboard,
  LockFile,
  LockFileNotPlain,    // a folder or the like at the lock file's name
  LockFileNoAccess,    // a lock file this user may not open
  LockFolderReadOnly,  // no lock file, and the folder may not be written to make one
  HistoryAtExit,
  WorkFileAtExit,
  DrawsKeptAside,  // the history at EXIT, the visit's copy kept under a name of its own
  UnlistedFolder,  // a name looked for in a folder that may not be listed
};

struct FailureSubject {
  SubjectKind kind = SubjectKind::File;
  std::string name;  // the file or device as the program named it; empty for screen and keyboard
  std::string kept;  // where the work was kept instead, for DrawsKeptAside
  int cause = 0;     // the system's error, for the words when it says more than the code (EFBIG)
};

// Records a failed operation and what it was working on; the one place a failure is set.
// The first failure wins: a later one, before the check that reports it, is its consequence
// and leaves code and subject alone. Gives false, for callers that return it.
bool recordFailure(std::int16_t code, SubjectKind kind, std::string_view name = {},
                   std::string_view kept = {}, int cause = 0);
const FailureSubject& pendingFailureSubject();
// Forgets the pending failure and its subject.
void clearFailure();

// One line under the run-time error report: the file or device, the cause, what to do.
std::string plainWords(std::int16_t code, const FailureSubject& subject);

// Stops the program with the run-time error report when an operation has failed.
void checkIo(CodePlace where = CodePlace::current());

// The place of a check as two groups of four hexadecimal digits, stable for each place.
std::string formatLocation(const CodePlace& where);

// Ends the program: the terminal is restored, buffered file output is not written.
[[noreturn]] void stopProgram(int exitCode);

// How a stop reaches the screen, handed down by the console: the stop text written at the
// cursor even while an error is pending, and the terminal given back. Either may be unset.
struct StopOutput {
  void (*writeText)(std::string_view text) = nullptr;
  void (*restore)() = nullptr;
};
void setStopOutput(StopOutput output);

// Failure codes.
inline constexpr std::int16_t kFileNotFound = 2;
inline constexpr std::int16_t kPathNotFound = 3;
inline constexpr std::int16_t kTooManyOpenFiles = 4;
inline constexpr std::int16_t kAccessDenied = 5;
inline constexpr std::int16_t kDiskReadError = 100;
inline constexpr std::int16_t kDiskWriteError = 101;
inline constexpr std::int16_t kFileNotOpen = 103;
inline constexpr std::int16_t kInvalidNumber = 106;
inline constexpr std::int16_t kDeviceNotReady = 152;
inline constexpr std::int16_t kDeviceOutOfPaper = 159;
inline constexpr std::int16_t kDeviceWriteFault = 160;
inline constexpr std::int16_t kDeviceGeneralFailure = 162;
inline constexpr std::int16_t kHeapOverflow = 203;  // out of memory
inline constexpr int kBreakExitCode = 255;

// Maps an operating-system error of opening a file to the program's code.
std::int16_t openFailureCode(int err);

}  // namespace lp
