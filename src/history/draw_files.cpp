#include "history/draw_files.h"

#include <string>

#include "console/console.h"

namespace lp {

TextChannel dataFile = channelAbout(SubjectKind::History);
TextChannel workFile = channelAbout(SubjectKind::WorkFile);
int workValueCount = 0;

namespace {
void writeValue(std::int16_t value, std::string_view after) {
  writeText(workFile, value < 10 ? "   " : "  ");
  writeNumber(workFile, value);
  writeText(workFile, after);
  ++workValueCount;
}

// Loading ends only when nothing at all follows the record's last value; both tests run.
bool endOfRecords() {
  const bool lineEnd = atLineEnd(dataFile);
  const bool fileEnd = atFileEnd(dataFile);
  return lineEnd && fileEnd;
}

// A refused history leaves nothing behind: the copy begun is removed.
void dropWorkFile() {
  closeChannel(dataFile);
  closeChannel(workFile);
  eraseFile(workFile);
}
}  // namespace

void writeFieldText(std::int16_t value, bool lastColumn) {
  writeValue(value, lastColumn && value >= 10 ? " " : "  ");
  if (lastColumn) writeLine(workFile);
}

void writeEntryText(std::int16_t value) { writeValue(value, "  "); }

bool workFileHasRoomForDraw(Game game) {
  const int width = profileOf(game).recordWidth;
  const int recordsAfter = (workValueCount + width + width - 1) / width;
  return recordsAfter <= kDrawLimit;
}

void showDrawLimit(Game game, std::string_view holds, std::string_view outcome) {
  writeLine(std::string(profileOf(game).loadName) + " " + std::string(holds) + " " + std::to_string(kDrawLimit) +
            " draws, the most this program can keep.");
  writeLine(outcome);
  writeLine();
  writeLine("          Press Any Key For Menu");
  waitForAnyKey();
}

bool loadDraws(Game game) {
  const GameProfile& profile = profileOf(game);
  drawCount = 0;
  workValueCount = 0;
  // The history is opened first: when it is missing, the work file is not touched.
  openForReading(dataFile, profile.loadName);
  openForWriting(workFile, kWorkFileName);
  // Records are cut by count, not by line.
  do {
    drawCount = static_cast<std::int16_t>(drawCount + 1);
    for (int column = 1; column <= profile.recordWidth; ++column) {
      const std::int16_t value = readNumber(dataFile);
      drawTable[drawCount][column] = value;
      // A 0 given by the end of the data only completes the record and leaves no text.
      if (!lastReadMetToken(dataFile)) continue;
      if (drawCount > kDrawLimit) {
        dropWorkFile();
        return false;
      }
      writeFieldText(value, column == profile.recordWidth);
    }
  } while (!endOfRecords());
  return true;
}

void replaceDataFile(Game game) {
  const GameProfile& profile = profileOf(game);
  closeChannel(dataFile);
  // The copy is on the disk before it takes the history's place, so a crash at any
  // moment leaves either the whole old or the whole new history.
  syncChannel(workFile);
  closeChannel(workFile);
  replaceFile(workFile, profile.loadName);
  if (workFile.path != profile.replaceName) renameFile(workFile, profile.replaceName);
}

}  // namespace lp
