#include "text/look_notes.h"

#include <array>
#include <cmath>

namespace tk {

namespace {

struct Line {
    std::string dutch, english;
};

const std::array<Line, static_cast<std::size_t>(LookText::count)> kLines = {{
    {"-1 slok", "-1 sip"},
    {"+1 muntje", "+1 coin"},
    {"muntjes", "coins"},
    {"Nog een keer gooien!", "Throw again!"},
    {"Glas weer vol!", "Glass refilled!"},
    {"Minigame gewonnen: -1 slok", "Minigame won: -1 sip"},
    {"Minigame verloren: -3 muntjes", "Minigame lost: -3 coins"},
    {"SCORE", "SCORE"},
}};

}  // namespace

const std::string& lookText(LookText which, double taal) {
    const Line& line = kLines[static_cast<std::size_t>(which)];
    // A language without texts shows Dutch, as the captions and the buddy do.
    return std::fabs(taal - 2) < 1e-6 ? line.english : line.dutch;
}

}  // namespace tk
