#pragma once
// Cutting a line of text into runs of one face and one direction, so that names in any
// script show: Latin in the role's own face, other alphabets, Arabic, Chinese, Japanese,
// Korean and emoji each in a font that has them. Arabic (and Hebrew) runs are right to
// left; the line itself reads left to right, so a stretch of right-to-left runs is
// handed over in reverse order, and each run is shaped from its right end.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "draw/canvas.h"

namespace tk {

struct TextRunPiece {
    std::string text;
    Face face = Face::main;
    bool rightToLeft = false;
};

// Decodes the character at s[i] and moves i past it; a broken byte stands for itself.
char32_t decodeChar(std::string_view s, std::size_t& i);

// The face that has a character, by its script.
Face faceOf(char32_t c);
bool isRightToLeft(char32_t c);

// Whether splitRuns would give the line as one run of the main face, left to right.
bool isOneMainRun(std::string_view line);
// The runs of one line, left to right as they stand on screen.
std::vector<TextRunPiece> splitRuns(std::string_view line);

}  // namespace tk
