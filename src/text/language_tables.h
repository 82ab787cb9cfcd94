#pragma once
// The two language tables of the game: every text key in Dutch and in English.
// In the texts "#" and CR LF both start a new line when drawn.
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

// The texts of the achievements screen and of the badges, in Dutch and English. Like
// the notes of the board they are picked by `taal` when drawn: English for 2, Dutch
// otherwise.
enum class HallText {
    title,          // the screen's title
    played,         // games played
    won,            // games won
    sips,
    coins,          // coins won and lost: "+N / -N" follows
    cards,          // cards completed / failed, by kind
    minigames,      // minigames won / played, by kind
    bestWalk,       // best walk-the-line score
    beers,          // beers found
    badges,         // the legend's heading
    lastResults,    // a group's last winners, newest first, follow
    nobody,         // no stats yet
    reset,          // the reset button
    resetQuestion,  // the question before the reset
    confirm,
    cancel,
    damaged,        // a damaged stats file was set aside: its name follows
    newBadge,       // the win panel's note: the player's name and the badge follow
    dareCards,      // the short names of the card kinds and minigames in a row of stats
    questionCards,
    drinkCards,
    walkTheLine,
    whereIsMyBeer,
    count
};
std::string_view hallText(HallText which, double taal);

// An achievement's name and its rule in one line, by its index in kAchievements.
std::string_view achievementName(int index, double taal);
std::string_view achievementRule(int index, double taal);

}  // namespace tk
