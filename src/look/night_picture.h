#pragma once
// The picture of the night: what the win panel's deel_avond hands to the front end as a
// draw list of a 1920 x 1080 layout, to keep as a PNG or share. On it: the winner, the
// date, and for every seat in play its cap (colour and symbol) and name in its colour,
// the sips taken, the coins won and lost, the cards done and failed, the minigames won,
// and the badges earned tonight.
#include <string>
#include <vector>

#include "draw/canvas.h"
#include "state/shared_state.h"

namespace tk {

struct NightBadge {
    int seat = 0;
    int achievement = 0;  // index into kAchievements
};

inline constexpr double kNightPictureWidth = 1920, kNightPictureHeight = 1080;

// Draws the picture. date is shown as it stands ("2027-01-04"); empty shows none.
void drawNightPicture(Canvas& canvas, const SharedState& s, const std::vector<NightBadge>& badges,
                      const std::string& date);

}  // namespace tk
