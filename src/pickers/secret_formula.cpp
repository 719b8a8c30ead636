#include "pickers/secret_formula.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "console/console.h"
#include "files/text_lines.h"
#include "pickers/notice.h"
#include "pickers/random_pick.h"
#include "pickers/search/parallel_search.h"

namespace lp {

namespace {
constexpr std::string_view kChoiceLines[] = {
    "              1 - Match 5 & generate 6 \"2 minutes maximum\"",
    "              2 - Match 6 & generate 6 \"Up to 2 hours\" ",
};

constexpr std::string_view kWarningLines[] = {
    "This procedure will take the longest of all procedures",
    "It may have to make up to 60 million comparisons",
    "I cannot give you a clear cut time limit, so if you do not",
    "have some time to spare, I suggest you not try this.",
    "Just hit CNTRL BRK to get out (Average Time - 45 minutes)",
    "",
    "",
    "",
    "",
    "          Press Any Key to Continue",
};

ReferenceSet referenceOf(int referenceRow, const SearchShape& shape, int extraColumn) {
  ReferenceSet reference{};
  const auto mains = static_cast<std::size_t>(std::min(shape.draw.mainCount, kMostCandidateNumbers));
  for (std::size_t i = 0; i < mains; ++i) reference[i] = drawTable[referenceRow][i + 1];
  if (shape.draw.extra == ExtraBall::OwnDrum && mains < reference.size() && extraColumn > 0)
    reference[mains] = drawTable[referenceRow][static_cast<std::size_t>(extraColumn)];
  return reference;
}

void writeProgressLine(double attemptCount) {
  writeText("Failed to match - ");
  writeCount(attemptCount);
  writeText(" - times");
  writeLine();
}
}  // namespace

void secretFormula(Game game) {
  if (!hasLatestDraw()) {
    showNoDrawNotice();
    return;
  }
  clearScreen();
  writeEmptyLines(9);
  writeLines(kChoiceLines);
  writeLine();
  writeText("              CHOICE - ");
  int key = 0;
  while (key != '1' && key != '2') key = readKey();
  writeLine();
  matchSearch(game, drawCount - 1, key == '1' ? 5 : 6);
}

void matchSearch(Game game, int referenceRow, int requiredMatches, const SearchShape& shape,
                 const SearchOptions& options) {
  if (referenceRow < 1 || referenceRow > kTableRows) {
    showNoDrawNotice();
    return;
  }
  const ReferenceSet reference = referenceOf(referenceRow, shape, profileOf(game).extraColumn);
  // Such a search could end only by Ctrl-Break, which loses the draws typed in this visit.
  if (matchableColumns(shape, reference) < requiredMatches) {
    if (shape.draw.extra == ExtraBall::OwnDrum)
      showNotice({"          Too few of the latest numbers lie in the ranges a pick is drawn from:",
                  "          this search could never end."});
    else
      showNotice({"          Too few of the latest numbers lie from 1 to " +
                      std::to_string(shape.draw.mainMax) + ", the only numbers",
                  "          a pick can match: this search could never end."});
    return;
  }
  clearScreen();
  if (requiredMatches == 6) {
    writeLines(kWarningLines);
    waitForAnyKey();  // the progress lines follow below the warning
  }
  const SearchResult result = parallelSearch(shape, reference, requiredMatches, writeProgressLine, options);
  if (!result.matched) {
    showNotice({"          Every set the generator can draw has been tried and none matches:",
                "          this search could never end."});
    return;
  }
  for (std::size_t i = 0; i < result.candidate.size(); ++i) pickSet[i + 1] = result.candidate[i];
  randomPick(game);
}

}  // namespace lp
