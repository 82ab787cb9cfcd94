#pragma once
#include "board/board_motion.h"
#include "look/seat_look.h"
#include "engine/element.h"

namespace tk {

// The die: a release on the free die rolls for the seat in turn, walks its pawn and
// passes the turn five frames later. The shown face is the image frame.
class Die final : public Element {
public:
    static constexpr const char* kKind = kDieKind;
    static constexpr int kTurnTimer = kDieTurnTimer;
    static constexpr int kTurnDelay = 5;
    // The face tumbles this many frames after a throw; its picture, its landing sound
    // and the guard below all go by it.
    static constexpr int kTumbleFrames = BoardMotion::kTumbleFrames;
    // A press or release this many frames after a throw does nothing, so a double tap
    // throws once: as long as the face tumbles.
    static constexpr int kThrowGuard = kTumbleFrames;
    // Where the die is shown while a card covers its place.
    static constexpr double kBesideCardX = 1772, kBesideCardY = 300;
    // The plate that calls the seat in turn while the die waits: over the die's tray.
    static constexpr double kPlateX = 1328, kPlateY = 292, kPlateWidth = 620;

    int vast = 0;     // lock: 0 free, 1 locked
    int Roll = 0;     // the last roll; 0 before the first
    int cycling = 0;  // the faces advance every frame
    int guard = 0;    // frames left in which a press or release does nothing

    Die() { image = "dobbelsteen"; layer = 10; }
    void onCreate(World&) override;
    void onPress(World&) override;
    void onRelease(World&) override;
    void onTimer(World&, int timer) override;
    void update(World&) override;
    void draw(World&, Canvas&) override;
    void fields(Archive& a) override;

    void setCycling(bool on);
    // Locked while the board shows a card panel or the win panel, free otherwise: the
    // board screen tells the die what it shows whenever that changes.
    void followBoard(bool panelShows) { vast = panelShows ? 1 : 0; }
};

// The one owner of the die's lock: the die is locked exactly while the board shows a card
// panel or the win panel. A card reports its opening and its closing through the world
// (cardShown), the board controller calls this once the win panel stands; the die then
// takes its lock from it within the same handler.
void settleDieLock(World& world, bool cardShown);

// The next seat in the rotation; unchanged for a player-count code outside 1..5.
double nextTurn(double beurt, double aantalspelers);

}  // namespace tk
