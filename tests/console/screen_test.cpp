/*
 * Checks the screen model by itself, without a terminal: where text goes at the right edge and at
 * the bottom, and what clearing and backspace leave behind. Each test changes its own Screen
 * through the screen functions, or sets the cursor directly, then reads back lines, cells and
 * cursor, all counted from 0.
 */
#include "console/screen.h"

#include <gtest/gtest.h>

#include <string>

namespace lp::console {
namespace {

void put(Screen& screen, const std::string& text) {
  for (char c : text) screenPut(screen, static_cast<unsigned char>(c));
}

TEST(Screen, TextReachingTheRightEdgeContinuesOnTheNextLine) {
  Screen screen;
  screenClear(screen);
  put(screen, std::string(79, 'a') + "bc");
  EXPECT_EQ(screenLine(screen, 0), std::string(79, 'a') + "b");
  EXPECT_EQ(screenLine(screen, 1).substr(0, 2), "c ");
  EXPECT_EQ(screen.row, 1);
  EXPECT_EQ(screen.col, 1);
}

TEST(Screen, ExactlyEightyCharactersLeaveTheCursorAtTheNextLine) {
  Screen screen;
  screenClear(screen);
  put(screen, std::string(80, 'x'));
  EXPECT_EQ(screen.row, 1);
  EXPECT_EQ(screen.col, 0);
}

TEST(Screen, WritingBelowTheLastLineScrollsUpOneLine) {
  Screen screen;
  screenClear(screen);
  for (int i = 1; i <= 26; ++i) {
    put(screen, "line " + std::to_string(i));
    screenLineEnd(screen);
  }
  EXPECT_EQ(screenLine(screen, 0).substr(0, 6), "line 3");
  EXPECT_EQ(screenLine(screen, 23).substr(0, 7), "line 26");
  EXPECT_EQ(screenLine(screen, 24), std::string(80, ' '));
  EXPECT_EQ(screen.row, 24);
}

TEST(Screen, TheLastCellScrollsTheScreen) {
  Screen screen;
  screenClear(screen);
  put(screen, "top");
  screen.row = 24;
  screen.col = 79;
  screenPut(screen, 'z');
  EXPECT_EQ(screenLine(screen, 23).back(), 'z');
  EXPECT_EQ(screenLine(screen, 0).substr(0, 3), "   ");
  EXPECT_EQ(screen.row, 24);
  EXPECT_EQ(screen.col, 0);
}

TEST(Screen, ClearUsesTheCurrentColourAndHomesTheCursor) {
  Screen screen;
  screen.color = kWhite;
  put(screen, "abc");
  screenClear(screen);
  EXPECT_EQ(screen.row, 0);
  EXPECT_EQ(screen.col, 0);
  // The last cell was never written by the text, so its colour can only come from the clear.
  EXPECT_EQ(screen.cells[24][79], (Cell{' ', kWhite}));
}

TEST(Screen, BackspaceBlanksThePreviousCellAcrossALineStart) {
  Screen screen;
  screenClear(screen);
  // The 80th character has already moved the cursor to row 1, column 0, so the backspace must go
  // back over the line start.
  put(screen, std::string(80, 'q'));
  screenBackspace(screen);
  EXPECT_EQ(screen.row, 0);
  EXPECT_EQ(screen.col, 79);
  EXPECT_EQ(screenLine(screen, 0), std::string(79, 'q') + " ");
}

}  // namespace
}  // namespace lp::console
