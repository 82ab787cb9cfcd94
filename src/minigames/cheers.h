#pragma once
// Cheers ("Proost!"): every seat at once, a finger each on its own coaster at the edge of
// the screen. When all are down the glass in the middle fills and, 2 to 6 seconds later,
// turns green: lift as fast as you can. A lift before green costs that seat three coins;
// of the others the fastest takes a sip and the slowest loses three coins. On a device
// with one pointer (a mouse) the seats play it one after another, each round with a wait
// of its own drawn the same way, and their times are compared.
#include <string>

#include "minigames/table_minigame.h"
#include "engine/button.h"

namespace tk {

class CheersController final : public Element {
public:
    static constexpr const char* kKind = "minigame5_controller";
    static constexpr int kExplained = 0, kGathering = 1, kFilling = 2, kGreen = 3, kShowing = 4, kDone = 5;
    static constexpr int kEarly = -2, kNotYet = -1;
    int fase = kExplained;
    int eenvinger = 0;            // 1: one pointer, the seats play one after another
    int plek = 0;                 // one pointer: the place of the seat playing now
    int wacht = 0;                // frames left until green
    int tijd = 0;                 // frames since green; in kShowing, frames left of it
    int vol = 0;                  // frames the glass has filled, up to kFillFrames
    SeatArray<double> vinger{};   // the finger on each seat's coaster, 0 for none
    SeatArray<double> op{};       // frames from green to each seat's lift; kNotYet, or kEarly

    static constexpr int kShortestWait = 2 * 30, kLongestWait = 6 * 30;
    static constexpr int kSlowestLift = 10 * 30;  // a finger still down then is lifted for it
    static constexpr int kShowFrames = 40;
    static constexpr int kFillFrames = 40;        // the glass fills in this, whatever the wait

    CheersController() { layer = 10; }
    void onCreate(World&) override;
    void onFinger(World& world, const PointerEvent& ev) override;
    void update(World&) override;
    void draw(World&, Canvas&) override;
    void fields(Archive& a) override;

    void begin(World& world);
    // The seats playing now: all of them, or in one-pointer mode the one whose turn it is.
    std::vector<int> playing(const SharedState& s) const;
    // The seat whose coaster holds p among those playing, 0 for none.
    int coasterAt(World& world, Point p) const;

private:
    void lift(World& world, int seat);
    void finish(World& world);
};

class CheersBackdrop final : public TableBackdrop {
public:
    static constexpr const char* kKind = "back_minigame5";
    CheersBackdrop() : TableBackdrop(kCheersGame) {}
};

class CheersStartButton final : public Button {
public:
    static constexpr const char* kKind = "start_knop5";
    CheersStartButton() { image = "start_knop"; layer = 25; }

protected:
    void act(World& world) override;
    std::string caption(World& world) const override;
};

// viltje1 .. viltje6: a seat's coaster at the edge, in its colour with its symbol.
class Coaster final : public Element {
public:
    static constexpr const char* kKindPrefix = "viltje";  // + seat
    int seat = 1;
    Coaster() { image = "cheers_coaster"; layer = 12; }
    void draw(World& world, Canvas& canvas) override;
    void fields(Archive& a) override { a("seat", seat); }
};

// Where each seat's coaster lies for a table of n seats (2..6), seats in order.
Point coasterPlace(int seats, int seat);
inline constexpr double kCheersGlassX = 960, kCheersGlassBottom = 800;

void buildCheers(World& world);
void defineCheersKinds(World& world);

}  // namespace tk
