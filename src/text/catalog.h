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

#include "state/text_keys.h"

namespace tk {

// A text that names a count: one form for a count of exactly one, one for the others
// (the rule of all three languages). {n} stands for the count as it is shown.
struct CountedText {
    std::string one, other;
    std::string of(double count, std::string_view shown) const;
};

// The house-cards screen's texts, in the order of HouseText (language_tables.h) but for
// the name button, which shows the placeholder itself.
inline constexpr std::array<const char*, 36> kHouseTextNames = {
    "title",
    "do_it",
    "questions",
    "drinks",
    "mode_label",
    "mode_builtin",
    "mode_mixed",
    "mode_house",
    "add_card",
    "share",
    "import_link",
    "export_file",
    "any_language",
    "delete_sure",
    "empty_kind",
    "card_count",
    "prompt_new",
    "prompt_edit",
    "prompt_import",
    "prompt_export",
    "confirm_add",
    "added",
    "nothing_new",
    "nothing_changed",
    "copied",
    "too_large_for_link",
    "cannot_share",
    "exported",
    "bad_text",
    "full",
    "save_failed",
    "link_broken",
    "link_too_large",
    "file_unreadable",
    "damaged",
    "unreadable",
};

struct Catalog {
    std::string language;  // "nl", "en", "de": the name of the file and the page's lang
    double taal = 0;       // the number the settings file stores for it

    std::array<std::string, kTextKeyCount> texts;
    TextTable table{};  // the same texts, as the language tables hand them out

    std::vector<std::string> opdrachten, vragen, drinken;
    std::string rules;
    std::vector<std::string> buddy;

    std::string on, off;   // the sound and vibration toggles
    std::string winMenu;   // the win panel's menu button
    std::string namePrompt;

    CountedText sips, coins;
    std::string throwAgain, glassRefilled, minigameWon, minigameLost, score;

    std::string promptOk, promptCancel;
    // The questions that guard a lost game, and the plate that says whose turn it is.
    std::string stopQuestion, stopYes, savedGameLost, newGameYes, cancel, newGameSmall;
    std::string rollPrompt;  // "{naam}, gooi!"
    std::string saveFailed, notLoaded;
    // A setting whose write failed; a stats file that cannot be read; a program that
    // plays on but does not keep its game, since another one on the folder does.
    std::string settingNotStored, statsUnreadable, notKeeping;
    std::array<std::string, kHouseTextNames.size()> house;  // the house-cards screen
    // The achievements screen (HallText, in its order) and each achievement's name and
    // rule (kAchievements, in its order).
    std::vector<std::string> hall, achievementNames, achievementRules;

    Catalog() = default;
    Catalog(const Catalog&) = delete;
    Catalog& operator=(const Catalog&) = delete;
};

// Every built-in catalog, in the order of their files' names.
const std::vector<const Catalog*>& catalogs();
// The catalog whose `taal` equals the number within the game's tolerance; nullptr for
// every other number and NaN.
const Catalog* catalogFor(double taal);
// The catalog of taal, or the one of fallback when taal has none.
const Catalog& catalogOr(double taal, double fallback);

// text with every occurrence of marker replaced by value, in one pass.
std::string fillIn(std::string_view text, std::string_view marker, std::string_view value);

}  // namespace tk
