#include "history/draw_entry.h"

#include <string_view>

#include "console/console.h"
#include "console/text_lines.h"
#include "history/banner.h"
#include "history/draw_files.h"

namespace lp {

namespace {
struct EntryLayout {
  int emptyLines;                // after the banner
  std::string_view extraPrompt;  // for the extra ball's column
};

constexpr PerGame<EntryLayout> kLayouts{
    .texas = {2, ""}, .canadian = {3, "   Bonus Number was - "}, .powerBall = {3, "        Red Ball was - "}};
}  // namespace

void enterDraws(Game game) {
  const GameProfile& profile = profileOf(game);
  const EntryLayout& layout = kLayouts[game];
  for (;;) {
    clearScreen();
    showBanner(game);
    writeEmptyLines(layout.emptyLines);
    if (!workFileHasRoomForDraw(game)) {
      showDrawLimit(game, "already holds", "Nothing more can be input in this visit.");
      return;
    }
    for (int column = 1; column <= profile.recordWidth; ++column) {
      if (column == profile.extraColumn) {
        writeText(layout.extraPrompt);
      } else {
        writeText("         Number ");
        writeNumber(column);
        writeText(" was - ");
      }
      const std::int16_t value = readNumberLine();
      drawTable[drawCount][column] = value;
      writeEntryText(value);
    }
    writeLine(workFile);
    drawCount = static_cast<std::int16_t>(drawCount + 1);
    writeEmptyLines(3);
    writeLine("Do you have any more numbers to input? (Y OR N)");
    const int key = readKey();
    if (key == 'N' || key == 'n') return;
  }
}

}  // namespace lp
