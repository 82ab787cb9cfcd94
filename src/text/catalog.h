#pragma once
// The texts of one language, from its catalog under assets/lang (built into the program):
// the language-table keys, the three decks, the rules, the buddy's lines, the captions
// that are no keys, the notes of the table, the prompt's buttons and the messages of
// saving and loading. The page's own strings sit in the same files; the browser build
// stages them for the page.
//
// Placeholders in braces are filled where the text is used: {naam}, {getal} and {op} on
// cards, {n} in counted notes, {seat} in the name prompt.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "state/card_kinds.h"
#include "state/text_keys.h"
#include "text/catalog_fields.h"

namespace tk {

// A text that names a count: one form for a count of exactly one, one for the others
// (the rule of all three languages). {n} stands for the count as it is shown.
struct CountedText {
    std::string one, other;
    std::string of(double count, std::string_view shown) const;
};

// A minigame for the whole table: its title, explanation and start button, the plate
// that names the seat acting ("{naam}, tap!"), two lines of play ({n} a count, {naam} a
// name) and its rule in one paragraph for the rules screen.
struct TableGameTexts {
    std::string title, explanation, start, turn, hold, settle, rule;
};
// The result panel of those minigames: its title, each seat's outcome and the notes.
struct TableResultTexts {
    std::string title, sip, coins, both, none, early, held, passed, onePointer;
};

struct Catalog {
    std::string language;  // "nl", "en", "de": the name of the file and the page's lang
    double taal = 0;       // the number the settings file stores for it
    // Its button on the options screen (the element's kind, as scripts name it, and its
    // flag's image) and its name in English, as the simulator's report gives it.
    std::string button, flag, name;

    std::array<std::string, kTextKeyCount> texts;
    TextTable table{};  // the same texts, as the language tables hand them out

    // The decks by CardPack and then Deck, of the sizes their rows of kCardKinds give:
    // "opdrachten" ... "drinken" of the classic pack, "feest.opdrachten" ... "zacht.drinken".
    std::array<std::array<std::vector<std::string>, kDeckCount>, kCardPackCount> decks;
    std::array<std::string, kPackTextNames.size()> packs;  // the packs' screen and its neighbours
    // A deck by pack (CardPack) and kind (Deck); an empty one for a number outside those.
    const std::vector<std::string>& deck(int pack, int kind) const;
    std::string rules;
    std::vector<std::string> buddy;

    std::string on, off;   // the sound and vibration toggles
    std::string reduceMotion, volume;  // the options' labels of reduced motion and the volume
    // Said to a screen reader: the names of the screens without a title of their own, and
    // a throw ("{naam} gooit {n}.").
    std::string spokenMenu, spokenBoard, spokenThrew;
    std::string winMenu;   // the win panel's menu button
    std::string undo;      // the undo button after a card's outcome
    // The players screen from the pause menu: its title, the pause menu's button to it,
    // the add button, and the question before a player leaves with its yes.
    std::string playersTitle, playersButton, playerAdd, playerLeaves, playerLeavesYes;
    std::string namePrompt;

    CountedText sips, coins;
    std::string throwAgain, glassRefilled, minigameWon, minigameLost, score;

    std::string promptOk, promptCancel;
    // The questions that guard a lost game, and the plate that says whose turn it is.
    std::string stopQuestion, stopYes, savedGameLost, newGameYes, cancel, newGameSmall;
    std::string rollPrompt;  // "{naam}, gooi!"
    std::string saveFailed, notLoaded, keepFailed;
    // A setting whose write failed; a stats file that cannot be read; a program that
    // plays on but does not keep its game, since another one on the folder does.
    std::string settingNotStored, statsUnreadable, notKeeping;
    std::array<std::string, kHouseTextNames.size()> house;  // the house-cards screen
    // The achievements screen (HallText, in its order) and each achievement's name and
    // rule (kAchievements, in its order).
    std::vector<std::string> hall, achievementNames, achievementRules;
    // The minigames for the whole table (kTableGameNames, in its order), their result
    // panel and the heading of their rules.
    std::array<TableGameTexts, kTableGameNames.size()> tableGames;
    TableResultTexts tableResult;
    std::string tableRules;

    Catalog() = default;
    Catalog(const Catalog&) = delete;
    Catalog& operator=(const Catalog&) = delete;
};

// Every catalog, in the order of their numbers (`taal`): one for each file under
// assets/lang, which are built in, and any added since. Their soft forms stand in the
// same order.
const std::vector<const Catalog*>& catalogs();
// Adds the catalog of a file's text (named as its language, "fy.json") beside the built-in
// ones, for all that take every catalog there is: the options screen, the house cards,
// the simulator. False, and error says why, for a text that is no catalog or whose
// number another catalog has; the texts it lacks read as empty, as in a built-in one.
bool addCatalog(std::string_view file, std::string_view text, std::string& error);
// The catalog whose `taal` equals the number within the game's tolerance; nullptr for
// every other number and NaN. With soft, its soft form: the same texts but for those
// the file gives again under "soft" (the failed caption and whatever else swears), as
// the soft pack alone plays them.
const Catalog* catalogFor(double taal, bool soft = false);
// The catalog of taal, or the one of fallback when taal has none.
const Catalog& catalogOr(double taal, double fallback, bool soft = false);

// text with every occurrence of marker replaced by value, in one pass.
std::string fillIn(std::string_view text, std::string_view marker, std::string_view value);

}  // namespace tk
