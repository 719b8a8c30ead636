// Any bytes as each game's history file: the load ends, refuses or stops with 106; when it
// succeeds, the work copy reloads to the same rows and writes itself again byte for byte.
// The commands' reading of the same bytes, whole or in pieces, agrees with the load.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/failure.h"
#include "fuzz/targets/session.h"
#include "fuzz/targets/targets.h"
#include "history/draw_files.h"
#include "history/games.h"
#include "history/history_reader.h"

namespace lp::fuzz {

namespace {
DrawTable firstLoad;  // the rows of the first load, to compare with the reload

constexpr int kLoaded = -1;
constexpr int kRefused = -2;

// Loads the game's history file: kLoaded, kRefused or the exit code of a stop.
int load(Session& session, Game game) {
  bool loaded = false;
  const int code = session.stopCode([&] { loaded = loadDraws(game); });
  return code == kLoaded && !loaded ? kRefused : code;
}

// The bytes in pieces whose sizes the bytes themselves choose, so that every split is tried.
class PieceBytes final : public HistoryBytes {
 public:
  explicit PieceBytes(std::string_view bytes) : bytes_(bytes), sizes_(bytes) {}
  std::string_view next() override {
    const std::size_t choice =
        sizes_.empty() ? 0 : static_cast<unsigned char>(sizes_[turn_++ % sizes_.size()]);
    const std::size_t size = std::min(bytes_.size(), 1 + choice % 7);
    const std::string_view piece = bytes_.substr(0, size);
    bytes_.remove_prefix(size);
    return piece;
  }

 private:
  std::string_view bytes_;
  std::string_view sizes_;
  std::size_t turn_ = 0;
};

bool sameTokens(const HistoryText& a, const HistoryText& b) {
  if (a.tokens.size() != b.tokens.size()) return false;
  for (std::size_t i = 0; i < a.tokens.size(); ++i) {
    const HistoryToken &x = a.tokens[i], &y = b.tokens[i];
    if (x.text != y.text || x.length != y.length || x.value != y.value || x.bad != y.bad ||
        x.line != y.line || x.column != y.column)
      return false;
  }
  return a.records == b.records && a.byteOrderMark == b.byteOrderMark && a.pastLimit == b.pastLimit &&
         a.endsRightAfterLastToken == b.endsRightAfterLastToken && a.endByteLine == b.endByteLine &&
         a.endByteColumn == b.endByteColumn && a.stray.count == b.stray.count;
}

bool sameDraws(const HistoryDraws& a, const HistoryDraws& b) {
  const HistoryToken &x = a.stop, &y = b.stop;
  return a.draws == b.draws && a.shortValues == b.shortValues && a.badToken == b.badToken &&
         a.tooMany == b.tooMany && x.text == y.text && x.line == y.line && x.column == y.column;
}

// The commands read what the game loads: the same draws and count, 106 and refusal alike.
void checkCommandsReading(Game game, std::string_view bytes, int code) {
  const HistoryText text = scanHistory(bytes, game);
  PieceBytes pieces(bytes);
  if (!sameTokens(text, scanHistory(pieces, game))) broken("reading in pieces reads otherwise");
  const HistoryDraws records = historyDraws(text, game);
  // Whole, the usual tokens are taken in runs; in small pieces, one by one the general way.
  PieceBytes drawPieces(bytes);
  if (!sameDraws(records, readHistoryDraws(bytes, game)) ||
      !sameDraws(records, readHistoryDraws(drawPieces, game)))
    broken("the draws read without their tokens are other draws");
  if ((code == kInvalidNumber) != (records.badToken >= 0)) broken("a 106 told otherwise by the commands");
  if ((code == kRefused) != records.tooMany) broken("a refusal told otherwise by the commands");
  if (code != kLoaded) return;
  if (text.records != drawCount) broken("the commands count other records");
  const int width = profileOf(game).recordWidth;
  for (std::size_t i = 0; i < records.draws.size(); ++i) {
    for (int column = 1; column <= width; ++column) {
      if (records.draws[i][static_cast<std::size_t>(column - 1)] != drawTable[i + 1][column])
        broken("the commands read other draws");
    }
  }
  const std::size_t complete = records.draws.size();
  const bool lastPartOrEmpty =
      static_cast<int>(complete) == drawCount - 1 || static_cast<int>(complete) == drawCount;
  if (!lastPartOrEmpty) broken("the commands hold another count of draws");
}

void checkGame(Session& session, Game game, std::string_view bytes) {
  const GameProfile& profile = profileOf(game);
  const std::string workName(kWorkFileName);
  const std::string historyName(profile.replaceName);
  putFile(std::string(profile.loadName), bytes);

  const int code = load(session, game);
  if (code == kRefused || code == kLoaded || code == kInvalidNumber) checkCommandsReading(game, bytes, code);
  if (code == kRefused) {
    if (fileExists(workName)) broken("a refused history left a work file");
    return;
  }
  if (code != kLoaded && code != kInvalidNumber) broken("the load stopped with a code other than 106");
  if (code != kLoaded) return;
  if (drawCount < 1) broken("a load without a draw row");

  const int firstCount = drawCount;
  for (int row = 1; row <= firstCount; ++row) firstLoad[row] = drawTable[row];
  if (session.stopCode([&] { replaceDataFile(game); }) != -1) broken("the replacement stopped");
  const std::string copy = fileText(historyName);

  if (load(session, game) != kLoaded) broken("the work copy does not reload");
  // A full last record with nothing after it gains its line break, hence one zero record.
  if (drawCount != firstCount && drawCount != firstCount + 1) broken("the reload has another count of draws");
  for (int row = 1; row <= firstCount; ++row) {
    for (int column = 1; column <= profile.recordWidth; ++column) {
      if (drawTable[row][column] != firstLoad[row][column]) broken("the reload has other rows");
    }
  }
  if (session.stopCode([&] { replaceDataFile(game); }) != -1) broken("the second replacement stopped");
  if (fileText(historyName) != copy) broken("the work copy is not its own normal form");
}
}  // namespace

void historyLoader(const std::uint8_t* data, std::size_t size) { forEachGame(data, size, checkGame); }

}  // namespace lp::fuzz
