#pragma once
// The pattern check's report on one small PowerBall history, for the unit and the end-to-end
// tests: rows 1 to 3 hold the draws below and the latest draw is row 3.

#include <string>
#include <vector>

namespace lp::testing {

// 3 14 15 26 35 red 14; 6 7 8 9 10 red 11; 14 15 20 21 22 red 23. Row 1's red ball equals
// its own second number, so the latest 14 counts twice. Trailing blanks are written ones.
inline const std::vector<std::string> kPowerBallPatternReport = {
    "                                POWERBALL LOTTERY",
    "",
    "                      Previous numbers drawn - 14 15 20 21 22 ",
    "                      PBALL - 23",
    "",
    "",
    "",
    "THE LAST TIME 3 OF THESE NUMBERS APPEARED IN A DRAWING",
    "WAS DURING DRAWING NUMBER - 1.",
    "",
    "THE NUMBERS ON THAT DRAWING WERE - 3 14 15 26 35 ",
    "WITH PBALL - 14",
    "",
    "THE NUMBERS ON THE NEXT DRAWING WERE - 6 7 8 9 10 ",
    "WITH PBALL - 11",
    "",
    "",
    "                    PRESS ANY KEY TO RETURN TO MENU",
};

}  // namespace lp::testing
