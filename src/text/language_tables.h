#pragma once
// The language tables of the game: every text key in Dutch, English and German, from the
// catalogs under assets/lang. In the texts "#" and CR LF both start a new line when drawn.
#include <string>
#include <string_view>

#include "state/text_keys.h"

namespace tk {

// The Dutch texts ("nederlands").
const TextTable& dutchTable();
// The English texts ("engels").
const TextTable& englishTable();
// The German texts ("duits").
const TextTable& germanTable();

// The table of a language number: 1 is Dutch, 2 is English, 3 is German, each within a
// tolerance of 1e-5. NaN and every other value give nullptr.
// With soft, the soft form the soft pack alone plays with (catalog.h).
const TextTable* tableForLanguage(double taal, bool soft = false);

// The texts of the achievements screen and of the badges, from the catalogs ("hall",
// "achievements"). Like the buddy's lines they follow `taal` when drawn; Dutch for a
// number without a catalog.
// soft: the soft form, as the soft pack alone shows it.
std::string_view hallText(HallText which, double taal, bool soft = false);

// An achievement's name and its rule in one line, by its index in kAchievements.
std::string_view achievementName(int index, double taal);
std::string_view achievementRule(int index, double taal);

// The texts of the house-cards screen, its prompts and its messages, from the catalogs.
// No part of the language tables: like the floating notes they are picked by `taal` when
// drawn, Dutch for a number without a catalog. A "%d" or "%s" is filled in by the screen.
const std::string& houseText(HouseText which, double taal);

// The texts of the table that are no shared field (they are not saved with a game):
// the plate that says whose turn it is and the questions that guard a lost game. Like
// the buddy's lines they follow `taal` when drawn, from its catalog; Dutch for a number
// without one.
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

// The card packs' screen, the water round, the first start's notice and the count of an
// imported pack, from the catalogs ("packs"), by `taal` when drawn; Dutch for a number
// without a catalog. A "%d" is filled in where it is used.
enum class PackText {
    button,         // the options screen's way to the packs' screen
    title,
    klassiek, feest, zacht,                     // the packs' names, in the order of CardPack
    klassiekAbout, feestAbout, zachtAbout,      // a line on each
    water, waterAbout,                          // the water rounds' switch
    oneOn,          // the last pack on cannot be switched off
    waterTitle, waterText, waterOk,             // the water round's card
    welkomTitle, welkomText, welkomOk,          // the first start's notice
    cardsCount,     // "%d kaarten": the cards of a pack in the language in force
    yes, no,        // the answers to a question about house cards
    deleteQuestion, // the bin asks before a house card goes
    qrCaption,      // under the QR code of a shared link
    shareNight, nightSaved, nightFailed,        // the win panel's picture of the night:
    nightMaking, nightShared, nightDownloaded,  // its button, and what became of it
    count
};
const std::string& packText(PackText which, double taal);

// "NAME, roll!": whose turn it is, on the plate beside the waiting die.
std::string rollPrompt(std::string_view name, double taal);

}  // namespace tk
