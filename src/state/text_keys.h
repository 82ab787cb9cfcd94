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

// The texts of the achievements screen and of the badges ("hall" in the catalogs), in
// their order there; hallText (text/language_tables.h) gives them.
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
    confirm,        // the question's yes: erase
    damaged,        // a damaged stats file was set aside: its name follows
    newBadge,       // the win panel's note: the player's name and the badge follow
    dareCards,      // the short names of the card kinds and minigames in a row of stats
    questionCards,
    drinkCards,
    walkTheLine,
    whereIsMyBeer,
    count
};

// The texts of the house-cards screen ("house" in the catalogs), in the order of
// kHouseTextNames; houseText (text/language_tables.h) gives them.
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

}  // namespace tk
