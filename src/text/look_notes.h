#pragma once
// The short texts of the drawing step: the notes that float up from a square after a
// throw and the label of the walk-the-line score. They are no part of the language
// tables; like the buddy's lines they are picked by `taal` when drawn, from the catalog
// of that language, Dutch for a number without one.
#include <string>

namespace tk {

enum class LookText {
    throwAgain,
    glassRefilled,
    minigameWon,     // a won minigame booked on return
    minigameLost,
    score,           // the label over the walk-the-line score
    count
};

const std::string& lookText(LookText which, double taal);

// Sips taken, the count with its sign in the language's plural: "-1 slok", "-2 slokken".
std::string sipsNote(double change, double taal);
// Coins won or lost, the count with its sign: "+1 muntje", "-2 muntjes".
std::string coinsNote(double change, double taal);

}  // namespace tk
