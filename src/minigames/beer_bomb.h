#pragma once
// Beer bomb ("Bierbom"): the phone goes round the table with a foaming keg whose fuse
// burns for a time nobody can see (6 to 15 seconds). The holder taps the keg five times to
// pass it on to the next seat, whose name the screen shows. At the bang the holder loses
// three coins, and the seat that passed it on last takes a sip.
#include <string>

#include "minigames/table_minigame.h"
#include "engine/button.h"

namespace tk {

class BombController final : public Element {
public:
    static constexpr const char* kKind = "minigame4_controller";
    static constexpr int kExplained = 0, kBurning = 1, kBang = 2, kDone = 3;
    int fase = kExplained;
    int lont = 0;       // frames left on the fuse, drawn at the start; never shown
    int plek = 0;       // the holder's place in the order, 0 the thrower
    int tikken = 0;     // taps the holder still has to give
    int vorige = -1;    // the place of the seat that passed it on last, -1 for none yet
    int wissel = 0;     // frames left of the hand-over, in which a tap does not count
    int knal = 0;       // frames left of the bang before the result

    static constexpr int kTapsToPass = 5;
    static constexpr int kShortestFuse = 6 * 30, kLongestFuse = 15 * 30;
    // The keg in the air from one hand to the next: taps in it count for nobody, so the
    // last tap of one seat is never the first of the next.
    static constexpr int kHandOverFrames = 36;
    static constexpr int kBangFrames = 45;

    BombController() { layer = 10; }
    void update(World&) override;
    void draw(World&, Canvas&) override;
    void fields(Archive& a) override;

    // Lights the fuse (the start button).
    void light(World& world);
    // A tap on the keg by its holder.
    void tap(World& world);
    int holder(const SharedState& s) const;
    int nextHolder(const SharedState& s) const;
};

class BombBackdrop final : public TableBackdrop {
public:
    static constexpr const char* kKind = "back_minigame4";
    BombBackdrop() : TableBackdrop(kBombGame) {}
};

class BombStartButton final : public Button {
public:
    static constexpr const char* kKind = "start_knop4";
    BombStartButton() { image = "start_knop"; layer = 25; }

protected:
    void act(World& world) override;
    std::string caption(World& world) const override;
};

// The keg: a press on it is a tap of its holder.
class BombKeg final : public Element {
public:
    static constexpr const char* kKind = "keg_minigame4";
    BombKeg() { image = "bomb_keg"; layer = 12; }
    static constexpr int kSquashTimer = 0, kSquashFrames = 4;
    void onCreate(World&) override { frame = 0; frameSpeed = 0; }
    void onPress(World& world) override;
    // The squashed look of a tap ends.
    void onTimer(World&, int) override { frame = 0; }
    void draw(World& world, Canvas& canvas) override;
};

inline constexpr double kBombKegX = 700, kBombKegY = 640;

void buildBeerBomb(World& world);
void defineBeerBombKinds(World& world);

}  // namespace tk
