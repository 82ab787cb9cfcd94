#pragma once
// The short texts of the drawing step: the notes that float up from a square after a
// throw and the label of the walk-the-line score. They are no part of the language
// tables; like the buddy's lines they are picked by `taal` when drawn: English for 2,
// Dutch otherwise.
#include <string>

namespace tk {

enum class LookText {
    sip,             // a sip taken
    coin,            // a coin won
    coinsLost,       // coins lost; the number goes in front
    throwAgain,
    glassRefilled,
    minigameWon,     // a won minigame booked on return
    minigameLost,
    score,           // the label over the walk-the-line score
    count
};

const std::string& lookText(LookText which, double taal);

}  // namespace tk
