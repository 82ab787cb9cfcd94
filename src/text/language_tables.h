#pragma once
// The two language tables of the game: every text key in Dutch and in English.
// In the texts "#" and CR LF both start a new line when drawn.
#include <string>
#include <string_view>

#include "state/text_keys.h"

namespace tk {

// The Dutch texts ("nederlands").
const TextTable& dutchTable();
// The English texts ("engels").
const TextTable& englishTable();

// The table of a language number: 1 is Dutch, 2 is English, each within a tolerance
// of 1e-5. NaN and every other value give nullptr.
const TextTable* tableForLanguage(double taal);

// The texts of the table that are no shared field (they are not saved with a game):
// the plate that says whose turn it is and the questions that guard a lost game. Like
// the buddy's lines they follow `taal` when drawn: English for 2, Dutch otherwise.
enum class TableText {
    stopQuestion,   // the pause menu's Menu asks first
    stopYes,
    savedGameLost,  // the main menu's second new game button asks first
    newGameYes,
    cancel,
    newGameSmall,   // the second, smaller new game button beside continue
    count
};
const std::string& tableText(TableText which, double taal);

// "NAME, roll!": whose turn it is, on the plate beside the waiting die.
std::string rollPrompt(std::string_view name, double taal);

}  // namespace tk
