#include "screens/setup_seats.h"

#include <algorithm>
#include <array>

#include "cues/sound_cues.h"
#include "look/seat_look.h"

#include "engine/numbers.h"
#include "typeset/text_layout.h"
#include "typeset/utf8.h"
#include "engine/world.h"
#include "state/pawn_colours.h"
#include "state/shared_state.h"
#include "text/catalog.h"

namespace tk {

bool seatShown(double aantalspelers, int seat) {
    if (seat <= 2) return true;
    int code = 0;
    return wholeIn(aantalspelers, 1, 5, code) && seat <= code + 1;
}

void NameField::onCreate(World& world) {
    if (seat >= 3) vast = 1;
    update(world);
}

void NameField::update(World& world) {
    if (seat < 3) return;
    vast = seatShown(world.state().aantalspelers, seat) ? 0 : 1;
    visible = vast == 0;
}

// A pressed field darkens until the finger lifts.
void NameField::onPress(World& world) {
    if (vast != 0) return;
    tint = Color{190, 175, 150};
    world.cue(Cue::press);
}

void NameField::onRelease(World& world) {
    if (vast == 1) return;
    // Dutch and English both ask in Dutch; a language without a catalog asks in Dutch.
    prompt = world.prompt(fillIn(catalogOr(world.state().taal, 1).namePrompt, "{seat}", std::to_string(seat)), "");
}

void NameField::onPromptAnswer(World& world, const PromptAnswer& answer) {
    // Only the answer to this field's latest prompt counts; the lock does not matter here.
    if (prompt == 0 || answer.id != prompt) return;
    if (!answer.accepted || answer.text.empty() || !asSeat(seat)) return;
    world.state().player[seat] = std::string(cutAtCharacter(answer.text, kMaxNameBytes));
}

void ColourPicker::update(World& world) { kleur_dopjes(world.state(), dopje, kleur); }

void ColourPicker::draw(World& world, Canvas& canvas) {
    canvas.image(image, 0, x, y, scaleX, scaleY, angle, kleur, alpha);
    // The symbol of the colour picked, as the seat's cap will carry it on the board.
    if (asSeat(dopje)) drawCapMark(canvas, world.state().kleur[dopje], x, y, kMarkScale * scaleX);
}

std::string ColourArrow::kindName(int seat, int step) {
    return "dopje" + std::to_string(seat) + (step < 0 ? "_arrow_left" : "_arrow_right");
}

void ColourArrow::act(World& world) {
    auto& s = world.state();
    if (!asSeat(seat)) return;
    int highest = 0, index = 0;
    if (!wholeIn(s.aantalkleurmax, 0, static_cast<int>(kPawnColours.size()) - 1, highest))
        highest = static_cast<int>(kPawnColours.size()) - 1;
    // An index from a hand-edited file that is no colour starts again at the first one.
    if (!wholeIn(s.kleur[seat], 0, highest, index)) {
        s.kleur[seat] = 0;
        return;
    }
    // Over the colours the other seats in play hold, so no two caps look alike.
    const int seats = std::max(2, s.seatsInPlay());
    const int n = highest + 1;
    for (int tries = 0; tries < n; ++tries) {
        index += step;
        if (index < 0) index = highest;
        if (index > highest) index = 0;
        if (!colourHeldByOther(s, seat, index, seats)) break;
    }
    s.kleur[seat] = index;
}

void ShuffleButton::act(World& world) {
    world.seedFromClock();
    auto& s = world.state();
    // A deal without repeats: the first six of the nine colours in a random order.
    std::array<int, kPawnColours.size()> order{};
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    for (int i = static_cast<int>(order.size()) - 1; i > 0; --i)
        std::swap(order[static_cast<std::size_t>(i)], order[static_cast<std::size_t>(world.rng().intIn(0, i))]);
    for (int seat = 1; seat <= kSeats; ++seat) s.kleur[seat] = order[static_cast<std::size_t>(seat - 1)];
}

std::string SeatPlate::kindName(int seat) {
    // Seat 4's plate is spelled the way the game has always spelled it.
    return (seat == 4 ? "bakc_player" : "back_player") + std::to_string(seat);
}

void SeatPlate::update(World& world) { visible = seatShown(world.state().aantalspelers, seat); }

void placeSeatRows(World& world) {
    for (int seat = 1; seat <= kSeats; ++seat) {
        const double cx = SeatRows::centreX(seat), y = SeatRows::rowY(seat);
        world.createKind(SeatPlate::kindName(seat), cx, y);
        world.createKind(seatKey(NameField::kKindPrefix, seat), cx + SeatRows::kFieldDx, y);
        auto* picker = world.createKind(seatKey(ColourPicker::kKindPrefix, seat), cx + SeatRows::kPickerDx, y);
        auto* left = world.createKind(ColourArrow::kindName(seat, -1), cx + SeatRows::kArrowLeftDx, y);
        auto* right = world.createKind(ColourArrow::kindName(seat, +1), cx + SeatRows::kArrowRightDx, y);
        // The controller shows the pickers and arrows of seats 3 to 6 that are in play.
        if (seat >= 3)
            for (Element* e : {picker, left, right})
                if (e) e->visible = false;
    }
    world.create<ShuffleButton>(1700, 250);
}

void defineSeatKinds(World& world) {
    world.defineKind<ShuffleButton>();
    world.defineFamily<NameField>(NameField::kKindPrefix, kSeats, [](NameField& e, int seat) { e.seat = seat; });
    world.defineFamily<ColourPicker>(ColourPicker::kKindPrefix, kSeats, [](ColourPicker& e, int seat) { e.dopje = seat; });
    for (int seat = 1; seat <= kSeats; ++seat) {
        world.defineKind(SeatPlate::kindName(seat), [seat] {
            auto e = std::make_unique<SeatPlate>();
            e->seat = seat;
            return e;
        });
        for (int step : {-1, +1})
            world.defineKind(ColourArrow::kindName(seat, step), [seat, step] {
                auto e = std::make_unique<ColourArrow>();
                e->seat = seat;
                e->step = step;
                e->image = step < 0 ? "arrow_left" : "arrow_right";
                return e;
            });
    }
}

}  // namespace tk
