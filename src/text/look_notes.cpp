#include "text/look_notes.h"

#include <array>
#include <cmath>

namespace tk {

namespace {

struct Line {
    std::string dutch, english;
};

const std::array<Line, 9> kLines = {{
    {"-1 slok", "-1 sip"},
    {"+1 muntje", "+1 coin"},
    {"muntjes", "coins"},
    {"Nog een keer gooien!", "Throw again!"},
    {"Glas weer vol!", "Glass refilled!"},
    {"Minigame gewonnen: -1 slok", "Minigame won: -1 sip"},
    {"Minigame verloren: -3 muntjes", "Minigame lost: -3 coins"},
    {"SCORE", "SCORE"},
    {"Draai je scherm een kwartslag", "Turn your device sideways"},
}};

}  // namespace

const std::string& lookText(LookText which, double taal) {
    const Line& line = kLines[static_cast<std::size_t>(which)];
    return std::fabs(taal - 1) < 1e-6 ? line.dutch : line.english;
}

}  // namespace tk
