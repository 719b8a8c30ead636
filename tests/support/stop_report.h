#pragma once
// The report a stop on failure writes: "Runtime error NNN at XXXX:XXXX." with the code in
// three digits and the place of the check in upper-case hexadecimal.

#include <regex>
#include <string>

namespace lp::testing {

inline std::string stopReportPattern(int code) {
  return "Runtime error " + std::to_string(1000 + code).substr(1) + " at [0-9A-F]{4}:[0-9A-F]{4}\\.";
}

inline bool isStopReport(const std::string& line, int code) {
  return std::regex_match(line, std::regex(stopReportPattern(code)));
}

}  // namespace lp::testing
