#pragma once
// The screens of the game. Every screen name in the code comes from here, and
// every screen is defined in one place, the screen map (screens/screen_map.cpp).
#include <string_view>

namespace tk::screens {

inline constexpr const char* kMenu = "menu";                  // main menu
inline constexpr const char* kSetup = "settings";             // game set-up
inline constexpr const char* kOptions = "game_settings";      // language, sound, board design
inline constexpr const char* kInfo = "game_info";             // the rules
inline constexpr const char* kHouseCards = "eigen_kaarten";   // the group's own cards, from the options
inline constexpr const char* kCardPacks = "pakketten";        // the card packs in play, from the options
inline constexpr const char* kPause = "ingame_menu";          // pause menu
inline constexpr const char* kPlayers = "spelers";            // players who come and go, from the pause menu
inline constexpr const char* kBoard = "bordspel";             // the board, the one kept screen
inline constexpr const char* kWalkTheLine = "minigame1";      // minigame: walk the line
inline constexpr const char* kWhereIsMyBeer = "minigame2";    // minigame: where is my beer
inline constexpr const char* kPourIt = "minigame3";           // minigame for the whole table: pour to the line
inline constexpr const char* kBeerBomb = "minigame4";         // minigame for the whole table: pass the keg on
inline constexpr const char* kCheers = "minigame5";           // minigame for the whole table: several fingers at once
inline constexpr const char* kAchievements = "achievements";  // the players' stats and badges

// The minigames a visit picks from, each with the same chance.
inline constexpr const char* kMinigames[] = {kWalkTheLine, kWhereIsMyBeer, kPourIt, kBeerBomb, kCheers};
inline constexpr int kMinigameCount = sizeof kMinigames / sizeof kMinigames[0];
// Whether a screen is one of the minigames.
inline bool isMinigame(std::string_view screen) {
    for (const char* m : kMinigames)
        if (screen == m) return true;
    return false;
}

}  // namespace tk::screens
