#include "console/failure.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "console/test_hooks.h"

namespace lp {

std::int16_t pendingIoError = 0;

namespace {
StopHandler stopHandler = nullptr;
StopOutput stopOutput;
FailureSubject pendingSubject;

// The plain-words line of each failure; a row for a kind comes before the row for any kind.
// "{name}" stands for the file or device.
struct Explanation {
  std::int16_t code;
  bool anyKind;
  SubjectKind kind;
  std::string_view text;
};

constexpr Explanation kExplanations[] = {
    {kFileNotFound, false, SubjectKind::History,
     "{name} is not in this folder. An empty {name} starts a new history."},
    {kFileNotFound, false, SubjectKind::WorkFileAtExit,
     "The work copy {name} was removed meanwhile; the history is unchanged."},
    {kFileNotFound, false, SubjectKind::UnlistedFolder,
     "{name} is not here so spelled, and this folder may not be listed to look."},
    {kFileNotFound, true, {}, "{name} is not in this folder; check its name and the folder."},
    {kPathNotFound, false, SubjectKind::LockFile,
     "The lock file {name} is a link; it must be a plain file here."},
    {kPathNotFound, true, {}, "The folder of {name} is gone or cannot be searched; check the path."},
    {kTooManyOpenFiles, true, {}, "Too many files are open for {name}; close some programs, try again."},
    {kAccessDenied, false, SubjectKind::WorkFile,
     "The work copy {name} may not be written or renamed; check the folder."},
    {kAccessDenied, false, SubjectKind::Printer,
     "The printer {name} may not be written; name another with --printer."},
    {kAccessDenied, false, SubjectKind::History,
     "{name} may not be read (no permission, or not a plain file); check it."},
    {kAccessDenied, false, SubjectKind::LockFile,
     "The lock file {name} could not be made or opened; check the folder."},
    {kAccessDenied, false, SubjectKind::LockFileNotPlain,
     "The lock file {name} is not a plain file; remove it, then try again."},
    {kAccessDenied, false, SubjectKind::LockFileNoAccess,
     "The lock file {name} is closed to this user; its owner may remove it."},
    {kAccessDenied, false, SubjectKind::LockFolderReadOnly,
     "No lock file {name} can be made here: the folder is read-only."},
    {kAccessDenied, false, SubjectKind::HistoryAtExit,
     "{name} is write-protected and was kept; the work copy keeps the new draws."},
    {kAccessDenied, false, SubjectKind::DrawsKeptAside,
     "New draws in {kept}; {name} is write-protected: unprotect, rename."},
    {kAccessDenied, false, SubjectKind::WorkFileAtExit,
     "The work copy {name} was changed meanwhile; the history is unchanged."},
    {kAccessDenied, true, {}, "{name} may not be used (no permission, or not a plain file); check it."},
    {kDiskReadError, true, {}, "{name} could not be read (a disk error); copy it to a sound disk."},
    {kDiskWriteError, false, SubjectKind::WorkFile,
     "The disk is full: the work copy {name} was not written; free some space."},
    {kDiskWriteError, false, SubjectKind::DrawsKeptAside,
     "New draws in {kept}; no room for {name}: free space, then rename."},
    {kDiskWriteError, true, {}, "The disk is full: {name} could not be written; free some space."},
    {kFileNotOpen, true, {}, "{name} was used unopened, a fault of lottopick; please report it."},
    {kInvalidNumber, false, SubjectKind::Keyboard, "What was typed is not a number; type digits only."},
    {kInvalidNumber, true, {}, "{name} holds text that is not a number; correct it with an editor."},
    {kDeviceNotReady, false, SubjectKind::Printer,
     "The printer {name} is not ready; start it, or name another with --printer."},
    {kDeviceOutOfPaper, false, SubjectKind::Printer,
     "The printer {name} is out of paper (no room left); make room, print again."},
    {kDeviceWriteFault, false, SubjectKind::Printer,
     "The printer {name} did not take the data; check it, then print again."},
    {kDeviceWriteFault, false, SubjectKind::Screen,
     "The screen could not be written; run lottopick in an open terminal."},
    {kDeviceGeneralFailure, false, SubjectKind::Printer,
     "The printer {name} failed; check it, or name another with --printer."},
    {kHeapOverflow, false, SubjectKind::DrawsKeptAside,
     "Out of memory; the new draws are in {kept}, {name} as it was."},
    {kHeapOverflow, true, {}, "Out of memory while working on {name}; close some programs, try again."},
};

// The rows of a failure whose system error says more than its code; they come before the
// rows above. A file size limit (ulimit -f) is no full disk: freeing space would not help.
struct CauseExplanation {
  std::int16_t code;
  int cause;
  bool anyKind;
  SubjectKind kind;
  std::string_view text;
};

constexpr CauseExplanation kCauseExplanations[] = {
    {kDiskWriteError, EFBIG, false, SubjectKind::WorkFile,
     "The work copy {name} passes the file size limit (ulimit -f); raise it."},
    {kDiskWriteError, EFBIG, false, SubjectKind::DrawsKeptAside,
     "New draws in {kept}; {name} passes the file size limit (ulimit -f)."},
    {kDiskWriteError,
     EFBIG,
     true,
     {},
     "{name} would pass the file size limit (ulimit -f); raise it, try again."},
};

constexpr std::string_view kUnexplained =
    "The work on {name} failed; note the error number above and report it.";

// What a subject without a name is called.
std::string_view nounOf(SubjectKind kind) {
  switch (kind) {
    case SubjectKind::Screen: return "the screen";
    case SubjectKind::Keyboard: return "the keyboard";
    case SubjectKind::Printer: return "the printer";
    default: return "a file";
  }
}

std::string_view explanationOf(std::int16_t code, SubjectKind kind, int cause) {
  for (const CauseExplanation& e : kCauseExplanations)
    if (e.code == code && e.cause == cause && !e.anyKind && e.kind == kind) return e.text;
  for (const CauseExplanation& e : kCauseExplanations)
    if (e.code == code && e.cause == cause && e.anyKind) return e.text;
  for (const Explanation& e : kExplanations)
    if (e.code == code && !e.anyKind && e.kind == kind) return e.text;
  for (const Explanation& e : kExplanations)
    if (e.code == code && e.anyKind) return e.text;
  return kUnexplained;
}

std::uint32_t fnv1a(std::string_view text, std::uint32_t hash = 2166136261u) {
  for (char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  return hash;
}
}  // namespace

std::string formatLocation(const CodePlace& where) {
  std::string_view file = where.file;
  if (const auto slash = file.rfind('/'); slash != std::string_view::npos) file.remove_prefix(slash + 1);
  const std::uint32_t hash = fnv1a(std::to_string(where.line), fnv1a(file));
  char text[16];
  std::snprintf(text, sizeof text, "%04X:%04X", static_cast<unsigned>(hash >> 16),
                static_cast<unsigned>(hash & 0xFFFFu));
  return text;
}

bool recordFailure(std::int16_t code, SubjectKind kind, std::string_view name, std::string_view kept,
                   int cause) {
  if (pendingIoError == 0) {
    pendingIoError = code;
    pendingSubject = {kind, std::string(name), std::string(kept), cause};
  }
  return false;
}

const FailureSubject& pendingFailureSubject() { return pendingSubject; }

void clearFailure() {
  pendingIoError = 0;
  pendingSubject = {};
}

std::string plainWords(std::int16_t code, const FailureSubject& subject) {
  const std::string_view name = subject.name.empty() ? nounOf(subject.kind) : std::string_view(subject.name);
  std::string text(explanationOf(code, subject.kind, subject.cause));
  for (auto at = text.find("{name}"); at != std::string::npos; at = text.find("{name}", at + name.size()))
    text.replace(at, 6, name);
  if (const auto at = text.find("{kept}"); at != std::string::npos) text.replace(at, 6, subject.kept);
  // A noun that stands first, for a subject without a name, takes a capital.
  if (subject.name.empty() && !text.empty() && text[0] >= 'a' && text[0] <= 'z')
    text[0] = static_cast<char>(text[0] - 'a' + 'A');
  return text;
}

void checkIo(CodePlace where) {
  if (pendingIoError == 0) return;
  const std::int16_t code = pendingIoError;
  char text[64];
  std::snprintf(text, sizeof text, "Runtime error %03d at %s.", code, formatLocation(where).c_str());
  if (stopOutput.writeText != nullptr) {
    stopOutput.writeText(text);
    stopOutput.writeText(plainWords(code, pendingSubject));
  }
  stopProgram(code);
}

void setStopHandler(StopHandler handler) { stopHandler = handler; }
void setStopOutput(StopOutput output) { stopOutput = output; }

void stopProgram(int exitCode) {
  if (stopHandler != nullptr) {
    stopHandler(exitCode);
    std::abort();  // a stop handler must not return
  }
  if (stopOutput.restore != nullptr) stopOutput.restore();
  // Buffered file output is deliberately not written: a stop runs no further step.
  std::_Exit(exitCode);
}

std::int16_t openFailureCode(int err) {
  switch (err) {
    case ENOENT: return kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return kPathNotFound;
    case EMFILE:
    case ENFILE: return kTooManyOpenFiles;
    default: return kAccessDenied;
  }
}

}  // namespace lp
