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

bool fail(std::int16_t code) {
  if (pendingIoError == 0) pendingIoError = code;
  return false;
}

void checkIo(CodePlace where) {
  if (pendingIoError == 0) return;
  const int code = pendingIoError;
  char text[64];
  std::snprintf(text, sizeof text, "Runtime error %03d at %s.", code, formatLocation(where).c_str());
  if (stopOutput.writeText != nullptr) stopOutput.writeText(text);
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
