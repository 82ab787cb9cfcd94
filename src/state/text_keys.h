#pragma once
// The 45 text keys of the language tables, in the tables' own order. Each key is a
// text field of the shared state; screens draw the key they need at drawing time.
#include <array>
#include <cstddef>
#include <string_view>

namespace tk {

enum class TextKey : std::size_t {
    newgame, doorgaan, informatie, setting, archievements, exitgame, terug,
    in_menu, in_terug, in_opslaan, in_message, titelsettings, titelingamemenu,
    kiestaal, soundsetting, vibratiesetting, settinggame, aantalsplr, borddsgn,
    startgame, titelopdrachtkaart, titelvraagkaart, titeldrinkkaart,
    titelminigamekaart, voltooid, verknald, minigamego, opnieuw, gefeliciteerd,
    gewn, teruggame, titelinfo, tekstminigamekaart, titelminigame1,
    uitlegminigame1, startminigame1, gewonnenminigame, verlorenminigame,
    gewnminigame1, vrlminigame1, titelminigame2, uitlegminigame2,
    startminigame2, gewnminigame2, vrlminigame2,
};

inline constexpr std::size_t kTextKeyCount = 45;

inline constexpr std::array<std::string_view, kTextKeyCount> kTextKeyNames = {
    "newgame", "doorgaan", "informatie", "setting", "archievements", "exitgame", "terug",
    "in_menu", "in_terug", "in_opslaan", "in_message", "titelsettings", "titelingamemenu",
    "kiestaal", "soundsetting", "vibratiesetting", "settinggame", "aantalsplr", "borddsgn",
    "startgame", "titelopdrachtkaart", "titelvraagkaart", "titeldrinkkaart",
    "titelminigamekaart", "voltooid", "verknald", "minigamego", "opnieuw", "gefeliciteerd",
    "gewn", "teruggame", "titelinfo", "tekstminigamekaart", "titelminigame1",
    "uitlegminigame1", "startminigame1", "gewonnenminigame", "verlorenminigame",
    "gewnminigame1", "vrlminigame1", "titelminigame2", "uitlegminigame2",
    "startminigame2", "gewnminigame2", "vrlminigame2",
};

static_assert(static_cast<std::size_t>(TextKey::vrlminigame2) + 1 == kTextKeyCount);

// One language table: the text of every key, in key order.
using TextTable = std::array<std::string_view, kTextKeyCount>;

}  // namespace tk
