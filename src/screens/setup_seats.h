#pragma once
// The set-up screen's seat rows: per seat a colour picker with its two arrows, a name
// field and a plate behind them; and the shuffle button for every seat's colour.
#include "engine/button.h"

namespace tk {

class World;

// Where the seat rows stand: seats 1 to 3 in the left column, 4 to 6 in the right one,
// the rows of the two columns level.
struct SeatRows {
    static double centreX(int seat) { return seat <= 3 ? 490 : 1430; }
    static double rowY(int seat) { return 440 + 150.0 * ((seat - 1) % 3); }
    static constexpr double kArrowLeftDx = -390, kPickerDx = -285, kArrowRightDx = -180;
    static constexpr double kFieldDx = 150, kFieldScale = 0.8;
    static constexpr double kNameDx = -80, kNameRoom = 460;  // the name on its field
};

// A seat N is in play when the player-count code is at least N - 1. Seats 1 and 2
// always are; for a code outside 1..5 only they are shown.
bool seatShown(double aantalspelers, int seat);

// naam_player1 .. naam_player6: a release opens the prompt "Naam speler N"; the answer
// to the field's latest prompt, accepted and not empty, becomes the seat's name. Fields
// 3 to 6 are locked (`vast`) while their seat is not in play.
class NameField final : public Element {
public:
    static constexpr const char* kKindPrefix = "naam_player";  // + seat
    int seat = 1;
    int vast = 0;
    int prompt = 0;  // the identifier of the last prompt this field opened, 0 for none

    NameField() { image = "name_field"; scaleX = scaleY = SeatRows::kFieldScale; layer = 1; }
    void onCreate(World&) override;
    void update(World&) override;
    void onPress(World&) override;
    void onRelease(World&) override;
    void onReleaseAnywhere(World&) override { tint = colors::white; }
    void onPromptAnswer(World&, const PromptAnswer&) override;
    void fields(Archive& a) override { a("seat", seat); a("vast", vast); a("prompt", prompt); }
};

// dopje1 .. dopje6: the seat's cap, tinted with the colour of the seat's index; it sets
// the seat's pawn colour too (kleur_dopjes), every frame, shown or hidden.
class ColourPicker final : public Element {
public:
    static constexpr const char* kKindPrefix = "dopje";  // + seat
    int dopje = 1;
    Color kleur = colors::white;

    static constexpr double kMarkScale = 1.25;  // the cap symbol on the picker's 110 pixels
    ColourPicker() { image = "dopje"; layer = 2; }
    void update(World&) override;
    void draw(World&, Canvas&) override;
    void fields(Archive& a) override { a("dopje", dopje); a("kleur", kleur); }
};

// dopjeN_arrow_left / dopjeN_arrow_right: step the seat's colour index down or up,
// round from 0 to the highest index and back, over the colours other seats in play hold.
class ColourArrow final : public Button {
public:
    int seat = 1;
    int step = 1;  // -1 the left arrow, +1 the right one

    ColourArrow() { layer = 2; }
    static std::string kindName(int seat, int step);
    void fields(Archive& a) override { a("seat", seat); a("step", step); }

protected:
    void act(World&) override;
};

// shuffle_colors: every seat, in play or not, gets a random colour index, each seat a
// different one. The random source is seeded from the clock first.
class ShuffleButton final : public Button {
public:
    static constexpr const char* kKind = "shuffle_colors";
    ShuffleButton() { image = "btn_shuffle"; layer = 2; }

protected:
    void act(World&) override;
};

// back_player3, bakc_player4, back_player5, back_player6: the plank behind a seat's
// row, shown while the seat is in play. Seats 1 and 2 have one too (back_player1 and
// back_player2), always shown.
class SeatPlate final : public Element {
public:
    int seat = 3;
    SeatPlate() { image = "seat_plate"; scaleX = 0.5; layer = 0; }
    static std::string kindName(int seat);
    void update(World&) override;
    Shape shape() const override { return NoShape{}; }  // takes no touches
    void fields(Archive& a) override { a("seat", seat); }
};

void placeSeatRows(World& world);
void defineSeatKinds(World& world);

}  // namespace tk
