#pragma once
// Where each text of a Catalog sits in its file: the loader fills the fields by these
// places and the catalog check asks every file for them.
#include <cstddef>
#include <string>
#include <vector>

#include "state/achievements.h"
#include "text/catalog.h"
#include "text/language_tables.h"

namespace tk {

// one(place, text) for every single text, list(place, texts, length) for every list of
// a fixed length; a place is a JSON pointer into the file ("/texts/newgame").
template <class C, class One, class List>
void eachCatalogField(C& c, One one, List list) {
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
    list("/hall", c.hall, static_cast<std::size_t>(HallText::count));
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
