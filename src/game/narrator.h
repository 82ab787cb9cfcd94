#pragma once
// What just happened, in words, for a screen reader: whose turn it is, the throw and the
// square it led to, the card's title and text, the outcome, a minigame's result and the
// win, in the language in force; and the name of the screen shown. A front end puts the
// words into a polite live region and the name on its canvas. Watched from frame to
// frame like the sounds; presentation only, never saved or dumped.
#include <array>
#include <cstdint>
#include <string>

#include "state/shared_state.h"

namespace tk {

class World;

class Narrator {
public:
    // Looks at the world after a frame and notes what changed.
    void observe(World& world);
    // The latest words and how many times words were said (a front end says them again
    // when the count moves, even when the words are the same).
    const std::string& said() const { return said_; }
    std::uint64_t count() const { return count_; }
    // The name of the screen shown, in the language in force.
    std::string screenLabel(World& world) const;

private:
    void say(std::string words);
    void sayResult(World& world);  // a minigame's result panel
    void sayBoard(World& world, bool entered);
    void saySeats(World& world);   // what became of each seat's glass and coins
    bool sayPanels(World& world);  // a card or the win that came up; whether one shows

    std::string said_, pending_;
    std::uint64_t count_ = 0;
    std::string screen_;
    std::string pictureNote_;  // the win panel's note of the picture of the night, as said
    int boardId_ = -2, cardId_ = -1, resultId_ = -1, winId_ = -1;
    std::int64_t throwFrame_ = -1;
    double beurt_ = 0;
    bool turnSaid_ = false;
    std::array<double, kSeats + 1> coins_{}, glas_{};
    bool known_ = false;
};

}  // namespace tk
