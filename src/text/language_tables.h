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

// The texts of the house-cards screen, its prompts and its messages. No part of the
// language tables: like the floating notes they are picked by `taal` when drawn, English
// for 2 and Dutch otherwise. A "%d" or "%s" is filled in by the screen.
enum class HouseText {
    title,          // the screen's title and the options screen's button
    doIt, questions, drinks,                    // the kind tabs
    modeLabel, modeBuiltin, modeMixed, modeHouse,
    addCard, share, importLink, exportFile,
    anyLanguage,    // a card for every language
    deleteSure,     // a delete button armed by a first tap
    emptyKind,      // no cards of the kind on show
    cardCount,      // "%d of 500"
    promptNew, promptEdit, promptImport, promptExport, insertName,
    confirmAdd,     // "%d eigen kaarten toevoegen?"
    added, nothingNew, nothingChanged,
    copied, tooLargeForLink, cannotShare, exported,
    badText, full, saveFailed,
    linkBroken, linkTooLarge, fileUnreadable,
    damaged,        // "%s" the name the damaged file was kept under
    unreadable,
    kCount
};
const std::string& houseText(HouseText which, double taal);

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
