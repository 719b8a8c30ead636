#include "shell/options.h"

#include <charconv>
#include <string_view>

#include "tools/subcommands.h"

namespace lp {

namespace {
std::optional<std::uint32_t> parseSeed(std::string_view text) {
  std::uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}
}  // namespace

ParsedOptions parseOptions(int argc, const char* const* argv) {
  ParsedOptions parsed;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (!arg.starts_with("-")) {
      if (tools::findSubcommand(arg) == nullptr) {
        parsed.error = "unknown command '" + std::string(arg) + "'";
        return parsed;
      }
      parsed.options.command = arg;
      parsed.options.commandArgs.assign(argv + i + 1, argv + argc);
      return parsed;
    }
    std::string_view value;
    bool hasValue = false;
    if (const auto equals = arg.find('='); arg.starts_with("--") && equals != std::string_view::npos) {
      value = arg.substr(equals + 1);
      arg = arg.substr(0, equals);
      hasValue = true;
    } else if (arg.starts_with("-C") && arg.size() > 2) {
      value = arg.substr(2);
      arg = "-C";
      hasValue = true;
    }
    const bool takesValue = arg == "--seed" || arg == "--printer" || arg == "-C" || arg == "--directory";
    if (takesValue && !hasValue) {
      if (i + 1 >= argc) {
        parsed.error = "option '" + std::string(arg) + "' requires a value";
        return parsed;
      }
      value = argv[++i];
    } else if (!takesValue && hasValue) {
      parsed.error = "option '" + std::string(arg) + "' takes no value";
      return parsed;
    }
    if (arg == "--seed") {
      parsed.options.seed = parseSeed(value);
      if (!parsed.options.seed) {
        parsed.error =
            "invalid seed '" + std::string(value) + "': expected a whole number from 0 to 4294967295";
        return parsed;
      }
    } else if (arg == "--printer") {
      if (value.empty() || value == "|") {
        parsed.error = value.empty() ? "option '--printer' requires a path"
                                     : "option '--printer' requires a command after '|'";
        return parsed;
      }
      parsed.options.printerPath = value;
    } else if (arg == "-C" || arg == "--directory") {
      if (value.empty()) {
        parsed.error = "option '" + std::string(arg) + "' requires a directory";
        return parsed;
      }
      parsed.options.directory = value;
    } else if (arg == "--help") {
      parsed.options.help = true;
    } else if (arg == "--version") {
      parsed.options.version = true;
    } else {
      parsed.error = "unrecognized option '" + std::string(arg) + "'";
      return parsed;
    }
  }
  return parsed;
}

std::string usageText() {
  return "Usage: lottopick [OPTION]...\n"
         "       lottopick [-C DIR] COMMAND [ARG]...\n"
         "Pick lottery numbers for the Canadian, PowerBall and Texas games from the\n"
         "draw histories in the current directory.\n"
         "\n"
         "  -C DIR, --directory DIR\n"
         "                   run in DIR instead of the current directory\n"
         "  --seed N         start the random numbers from N (0 to 4294967295) instead of\n"
         "                   the time of day, so that a run can be repeated\n"
         "  --printer PATH   send the printer output to PATH instead of the file LPT1\n"
         "                   in the current directory; a regular file is appended to\n"
         "  --printer '|COMMAND'\n"
         "                   send the printer output to the standard input of COMMAND,\n"
         "                   run by /bin/sh\n"
         "  --help           show this help and exit\n"
         "  --version        show the version and exit\n"
         "\n"
         "Commands, each with its own --help:\n" +
         tools::subcommandListing() +
         "\n"
         "Exit status: 0 at the end of the program, 255 after Ctrl-Break, the failure's\n"
         "code after a failed operation, 64 for a bad command line.\n";
}

std::string versionText() { return std::string("lottopick ") + LOTTOPICK_VERSION + "\n"; }

}  // namespace lp
