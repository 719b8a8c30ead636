#include "shell/help.h"

#include <array>
#include <span>
#include <string_view>

#include "console/console.h"
#include "files/text_lines.h"
#include "history/games.h"

namespace lp {

namespace {
constexpr std::string_view kPage1[] = {
    "Welcome to help.  I will give a brief explanation of each",
    "of the choices on the menu, one page at a time.",
    "",
    "1- Input New Numbers - This is to be used after each lottery",
    "drawing.  It opens the file lottery.dat and adds the numbers",
    "that you type in to the end of it, so that the history is",
    "always up to date.  For PowerBall the file is PBall.DAT, and",
    "for the Canadian game it is CANLOT.DAT; for the Canadian game",
    "the bonus number must be entered as well.  If you prefer, you",
    "can also bring lottery.dat (or either of the other files) up",
    "to date with any text editor: one drawing to a line, the",
    "numbers separated by blanks.",
};

constexpr std::string_view kPage2[] = {
    "2 - Pick 6 Numbers Using Random Generator - This option is",
    "the quickest.  For the Canadian game it generates six",
    "different numbers from 1 to 49 and shows them on the screen.",
    "You may use it as often as you like, and it does not need a",
    "printer.",
    "For PowerBall it picks five different numbers from 1 to 45,",
    "then a sixth number from 1 to 45 for the red ball.",
    "For the Texas Lottery it picks six different numbers from 1",
    "to 50.",
    "When you have noted your numbers, press M for the menu.",
};

constexpr std::string_view kPage3[] = {
    "3 - Pick 6 Using Prior Data and Random Numbers - This option",
    "reads the drawings in Lottery.dat, then generates sets of six",
    "random numbers until there are 4000 sets in all.  From these",
    "it works out the most frequent numbers, the mean numbers and",
    "the less frequent numbers, prints how often each number came",
    "up, and picks three sets of six for you to choose from.",
    "For PowerBall it reads PBALL.DAT and treats the sets of five",
    "and the red ball the same way.",
    "Make sure the printer is on and has paper before you start.",
    "This option need a printer",
};

constexpr std::string_view kPage4[] = {
    "4 - Pick 6 Using only Prior Data - This option is the same",
    "as option 3, except that no random numbers are added: the",
    "counts and the three sets are worked out from the earlier",
    "drawings in the data file alone.",
    "The report goes to the printer, so a printer is required",
    "for this option too.",
};

constexpr std::string_view kPage5[] = {
    "5 - Pick 6 Using Secret Formula - This option takes a little",
    "longer than the others; in fact it takes the longest of all.",
    "It uses the last six numbers drawn to pick one set of six,",
    "which is shown on the screen, so no printer is needed.",
    "It may have to make as many as 60 million comparisons before",
    "it finds its set, so be patient: the screen shows how far",
    "it has got now and then.",
    "For PowerBall it matches the last five numbers drawn, and",
    "then the red ball, against random numbers until the match",
    "is perfect.",
    "A quicker choice is offered before the search starts, for",
    "when you do not want to wait that long.",
};

constexpr std::string_view kPage6[] = {
    "6 - Check for patterns - This option compares the latest",
    "drawing with all of the earlier drawings in the data file",
    "and finds the last time that the numbers drawn were nearly",
    "the same.  It then shows you the drawing that came after",
    "that time, since history may well repeat itself.",
    "The result is shown on the screen; no printer is needed.",
    "This option only works right if the data file is brought up",
    "to date after every drawing (option 1 does this for you) and",
    "the drawings are kept in the order in which they were made,",
    "the oldest first.",
    "If you have missed a drawing, add it before you use this",
    "option.",
};

constexpr std::string_view kPage7[] = {
    "7 - Help - Gets you here.",
    "",
    "",
    "8 - EXIT - Saves the new numbers and returns to the game list.",
    "",
    "",
    "I hope this program helps you pick the winning numbers.",
    "",
    "",
    "                             GOOD LUCK!",
};

// Today's games: the pages that name the files, the ranges and the search's figures.
constexpr std::string_view kTodayPage1[] = {
    "Welcome to help.  I will give a brief explanation of each",
    "of the choices on the menu, one page at a time.",
    "",
    "1- Input New Numbers - This is to be used after each lottery",
    "drawing.  It opens the file LottoTexas.dat and adds the",
    "numbers that you type in to the end of it, so that the",
    "history is always up to date.  For Powerball the file is",
    "Powerball.dat, and for the Canadian game it is CANLOT.DAT;",
    "for the Canadian game the bonus number must be entered as",
    "well.  If you prefer, you can also bring LottoTexas.dat (or",
    "either of the other files) up to date with any text editor:",
    "one drawing to a line, the numbers separated by blanks.",
};

constexpr std::string_view kTodayPage2[] = {
    "2 - Pick 6 Numbers Using Random Generator - This option is",
    "the quickest.  For the Canadian game it generates six",
    "different numbers from 1 to 49 and shows them on the screen.",
    "You may use it as often as you like, and it does not need a",
    "printer.",
    "For Powerball it picks five different numbers from 1 to 69,",
    "then a Powerball from 1 to 26, which may equal one of them.",
    "For Lotto Texas it picks six different numbers from 1 to",
    "54.",
    "When you have noted your numbers, press M for the menu.",
};

constexpr std::string_view kTodayPage3[] = {
    "3 - Pick 6 Using Prior Data and Random Numbers - This option",
    "reads the drawings in LottoTexas.dat, then generates sets of",
    "six random numbers until there are 4000 sets in all.  From",
    "these it works out the most frequent numbers, the mean",
    "numbers and the less frequent numbers, prints how often each",
    "number came up, and picks three sets of six for you to choose",
    "from.  For Powerball it reads Powerball.dat and counts the",
    "Powerball apart from the five white balls.",
    "Make sure the printer is on and has paper before you start.",
    "This option need a printer",
};

constexpr std::string_view kTodayPage5[] = {
    "5 - Pick 6 Using Secret Formula - This option takes a little",
    "longer than the others; in fact it takes the longest of all.",
    "It uses the last six numbers drawn to pick one set of six,",
    "which is shown on the screen, so no printer is needed.",
    "To match all six it makes about 26 million attempts on",
    "average for Lotto Texas and 292 million for Powerball, so be",
    "patient: the screen shows how far it has got now and then.",
    "For Powerball it matches the last five numbers drawn, and",
    "then the Powerball, against random numbers until the match",
    "is perfect.",
    "A quicker choice is offered before the search starts, for",
    "when you do not want to wait that long.",
};

struct HelpPage {
  std::span<const std::string_view> lines;
  int emptyLines;  // between the text and the prompt
};

constexpr HelpPage kClassicPages[] = {
    {kPage1, 1}, {kPage2, 2}, {kPage3, 1}, {kPage4, 2}, {kPage5, 2}, {kPage6, 2}, {kPage7, 4},
};
constexpr HelpPage kTodayPages[] = {
    {kTodayPage1, 1}, {kTodayPage2, 2}, {kTodayPage3, 1}, {kPage4, 2},
    {kTodayPage5, 2}, {kPage6, 2},      {kPage7, 4},
};
// By the set of forms played.
constexpr std::array<std::span<const HelpPage>, 2> kPages{kClassicPages, kTodayPages};
}  // namespace

void showHelp() {
  clearScreen();
  for (const HelpPage& page : kPages[static_cast<std::size_t>(activeGameSet())]) {
    writeLines(page.lines);
    writeEmptyLines(page.emptyLines);
    writeLine("          Press Any Key To Continue");
    waitForAnyKey();
    clearScreen();
  }
}

}  // namespace lp
