#pragma once
// A command beside the interactive program, `lottopick NAME ARG...`, as one row: its words,
// its options, its help and its work. Each command's file defines its row; the row's `run`
// reads the command line the same way for every command (the options, --help, the GAME
// word) and then does the command's work.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "history/games.h"
#include "tools/command_line.h"
#include "tools/tool_messages.h"

namespace lp::tools {

// A command line read by its row, ready for the work.
struct CommandCall {
  std::string_view command;  // its name, for messages
  ParsedArguments args;
  std::vector<Game> games;        // in the order named, each once; exactly one unless many are taken
  std::vector<std::string> rest;  // the words after the GAME
  std::span<const OptionRow> programRows = {};  // the program's options the line took too

  Game game() const { return games.front(); }
  bool has(std::string_view option) const { return args.has(option); }
  std::optional<std::string> value(std::string_view option) const { return args.value(option); }
};

// A command's work, once its command line has been read; gives the exit code.
using ToolRun = int (*)(const CommandCall& call, ToolStreams io);

// What a command takes besides its options.
struct CommandWords {
  std::string_view usage;         // as --help shows them: "GAME FILE..."
  bool manyGames = false;         // any number of GAME words, none meaning every game
  bool more = false;              // words after the GAME
  std::string_view needed = {};   // what one of those words is called when at least one is needed ("FILE")
  bool noGame = false;            // the words are the command's own, none a GAME ("bash")
  std::string_view choices = {};  // those words when they are a few known ones, for completion: "bash zsh"
};

struct Subcommand {
  std::string_view name;
  std::string_view summary;  // one line for `lottopick --help`
  CommandWords words;
  std::span<const OptionRow> options;  // --help aside
  std::string_view about;              // --help's text before the options
  std::string_view closing;            // and after them: the exit status
  ToolRun work;

  // The command line after the command's name, with its options, --help and programRows:
  // the program's options it takes too, which its caller acts on.
  ParsedArguments read(std::span<const std::string> args, std::span<const OptionRow> programRows = {}) const;
  // The command line read and, when it is good, the work done.
  int run(std::span<const std::string> args, ToolStreams io,
          std::span<const OptionRow> programRows = {}) const;
  std::string help(std::span<const OptionRow> programRows = {}) const;
};

}  // namespace lp::tools
