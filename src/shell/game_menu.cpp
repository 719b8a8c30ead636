#include "shell/game_menu.h"

#include <array>
#include <string>
#include <string_view>

#include "console/console.h"
#include "files/text_lines.h"
#include "history/banner.h"
#include "history/draw_entry.h"
#include "pickers/frequency_report.h"
#include "pickers/pattern_check.h"
#include "pickers/random_fill.h"
#include "pickers/random_pick.h"
#include "pickers/secret_formula.h"
#include "shell/help.h"

namespace lp {

namespace {
struct MenuLayout {
  int emptyLines;  // between the banner and the items
  int indent;
  std::array<std::string_view, 8> items;
};

constexpr PerGame<MenuLayout> kLayouts{
    .texas = {4,
              25,
              {"1 - Input New Numbers", "2 - Pick 6 Numbers Using Random Generator",
               "3 - Pick 6 Using Prior Data and Random Numbers", "4 - Pick 6 Using Only Prior Data",
               "5 - Pick 6 Using Secret Formula", "6 - Check for previous patterns", "7 - HELP!",
               "8 - EXIT"}},
    .canadian = {2,
                 25,
                 {"1 - Input New Numbers", "2 - Pick 6 Numbers Using Random Generator",
                  "3 - Pick 6 Using Prior Data and Random Numbers", "4 - Pick 6 Using Only Prior Data",
                  "5 - Pick 6 Using Secret Formula", "6 - Look for patterns", "7 - HELP!", "8 - EXIT"}},
    .powerBall = {4,
                  15,
                  {"1 - Input New Numbers", "2 - Pick 5 & PBALL Numbers Using Random Generator",
                   "3 - Pick 5 & PBALL Using Prior Data and Random Numbers",
                   "4 - Pick 5 & PBALL Using Only Prior Data", "5 - Pick 5 & PBALL Using Secret Formula",
                   "6 - Look for patterns", "7 - HELP!", "8 - EXIT"}},
};

void drawMenu(Game game) {
  const MenuLayout& layout = kLayouts[game];
  clearScreen();
  showBanner(game);
  writeEmptyLines(layout.emptyLines);
  for (std::string_view item : layout.items) writeLine(indented(layout.indent, item));
  writeLine();
  writeLine();
  writeLine("                Please Press Number of Choice");
  writeText("                Choice - ");
}
}  // namespace

void gameMenu(Game game) {
  for (;;) {
    drawMenu(game);
    switch (readKey()) {
      case '1': enterDraws(game); break;
      case '2': randomPick(game); break;
      case '3': pickWithRandomFill(game); break;
      case '4': printFrequencyReport(game, drawCount); break;
      case '5': secretFormula(game); break;
      case '6': patternCheck(game); break;
      case '7': showHelp(); break;
      case '8': return;
      default: break;
    }
  }
}

}  // namespace lp
