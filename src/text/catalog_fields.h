#pragma once
// Where each text of a Catalog sits in its file: the loader fills the fields by these
// places and the catalog check asks every file for them.
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "state/achievements.h"
#include "state/card_kinds.h"
#include "state/text_keys.h"

namespace tk {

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

// The minigames for the whole table, by their names under "minigames" in the catalogs.
inline constexpr std::array<const char*, 3> kTableGameNames = {"pour", "bomb", "cheers"};

// The texts of the achievements screen and of its badges, under "hall" in the catalogs,
// as many as HallText names and in its order (language_tables.h).
inline constexpr std::size_t kHallTextCount = 22;

// The texts of the card packs' screen, the water round, the first start's notice and the
// question of an imported pack, by their names under "packs" in the catalogs, in the
// order of PackText (language_tables.h).
inline constexpr std::array<const char*, 28> kPackTextNames = {
    "button",         "title",          "klassiek",      "feest",         "zacht",        "klassiek_about",
    "feest_about",    "zacht_about",    "water",         "water_about",   "one_on",       "water_title",
    "water_text",     "water_ok",       "welkom_title",  "welkom_text",   "welkom_ok",    "cards_count",
    "yes",            "no",             "delete_question", "qr_caption",   "share_night",  "night_saved",
    "night_failed",   "night_making",   "night_shared",  "night_downloaded",
};

// one(place, text) for every single text, list(place, texts, length) for every list of
// a fixed length; a place is a JSON pointer into the file ("/texts/newgame").
template <class C, class One, class List>
void eachCatalogField(C& c, One one, List list) {
    one("/button", c.button);
    one("/flag", c.flag);
    one("/name", c.name);
    for (std::size_t k = 0; k < kTextKeyCount; ++k) one("/texts/" + std::string(kTextKeyNames[k]), c.texts[k]);
    for (std::size_t p = 0; p < kCardPackCount; ++p)
        for (std::size_t k = 0; k < kDeckCount; ++k) {
            const CardKind& row = wordKind(static_cast<int>(k));
            const std::string pack = p == 0 ? std::string() : std::string(kCardPackNames[p]) + ".";
            list("/decks/" + pack + row.deckName, c.decks[p][k], row.deckSizes[p]);
        }
    for (std::size_t k = 0; k < kPackTextNames.size(); ++k) one("/packs/" + std::string(kPackTextNames[k]), c.packs[k]);
    one("/rules", c.rules);
    list("/buddy", c.buddy, std::size_t{3});
    one("/captions/on", c.on);
    one("/captions/off", c.off);
    one("/captions/win_menu", c.winMenu);
    one("/captions/undo", c.undo);
    one("/players/title", c.playersTitle);
    one("/players/button", c.playersButton);
    one("/players/add", c.playerAdd);
    one("/players/leaves", c.playerLeaves);
    one("/players/leaves_yes", c.playerLeavesYes);
    one("/captions/reduce_motion", c.reduceMotion);
    one("/captions/volume", c.volume);
    one("/spoken/menu", c.spokenMenu);
    one("/spoken/board", c.spokenBoard);
    one("/spoken/threw", c.spokenThrew);
    one("/captions/name_prompt", c.namePrompt);
    one("/notes/sips/one", c.sips.one);
    one("/notes/sips/other", c.sips.other);
    one("/notes/coins/one", c.coins.one);
    one("/notes/coins/other", c.coins.other);
    one("/notes/throw_again", c.throwAgain);
    one("/notes/glass_refilled", c.glassRefilled);
    one("/notes/minigame_won", c.minigameWon);
    one("/notes/minigame_lost", c.minigameLost);
    one("/notes/score", c.score);
    one("/questions/stop", c.stopQuestion);
    one("/questions/stop_yes", c.stopYes);
    one("/questions/saved_game_lost", c.savedGameLost);
    one("/questions/new_game_yes", c.newGameYes);
    one("/questions/cancel", c.cancel);
    one("/questions/new_game_small", c.newGameSmall);
    one("/notes/roll", c.rollPrompt);
    one("/prompt/ok", c.promptOk);
    one("/prompt/cancel", c.promptCancel);
    one("/messages/save_failed", c.saveFailed);
    one("/messages/not_loaded", c.notLoaded);
    one("/messages/keep_failed", c.keepFailed);
    one("/messages/setting_not_stored", c.settingNotStored);
    one("/messages/stats_unreadable", c.statsUnreadable);
    one("/messages/not_keeping", c.notKeeping);
    for (std::size_t k = 0; k < kHouseTextNames.size(); ++k) one("/house/" + std::string(kHouseTextNames[k]), c.house[k]);
    list("/hall", c.hall, kHallTextCount);
    list("/achievements/names", c.achievementNames, static_cast<std::size_t>(kAchievementCount));
    list("/achievements/rules", c.achievementRules, static_cast<std::size_t>(kAchievementCount));
    for (std::size_t g = 0; g < kTableGameNames.size(); ++g) {
        const std::string at = "/minigames/" + std::string(kTableGameNames[g]) + "/";
        auto& t = c.tableGames[g];
        one(at + "title", t.title);
        one(at + "explanation", t.explanation);
        one(at + "start", t.start);
        one(at + "turn", t.turn);
        one(at + "hold", t.hold);
        one(at + "settle", t.settle);
        one(at + "rule", t.rule);
    }
    auto& r = c.tableResult;
    one("/minigames/result/title", r.title);
    one("/minigames/result/sip", r.sip);
    one("/minigames/result/coins", r.coins);
    one("/minigames/result/both", r.both);
    one("/minigames/result/none", r.none);
    one("/minigames/result/early", r.early);
    one("/minigames/result/held", r.held);
    one("/minigames/result/passed", r.passed);
    one("/minigames/result/one_pointer", r.onePointer);
    one("/minigames/rules", c.tableRules);
}

}  // namespace tk
