#include "screens/setup_screen.h"

#include "cues/sound_cues.h"
#include "look/plated_text.h"
#include "engine/numbers.h"
#include "typeset/text_layout.h"
#include "engine/world.h"
#include "state/screen_names.h"
#include "screens/setup_seats.h"
#include "state/pawn_colours.h"
#include "state/saved_game_lease.h"
#include "state/settings_file.h"
#include "state/shared_state.h"

namespace tk {

namespace {
constexpr double kCountRowY = 250;
constexpr double kFirstCountX = 640, kCountStep = 170;
constexpr double kCountLabelX = 300;
}  // namespace

void SetupController::update(World& world) {
    const auto& s = world.state();
    int code = 0;
    if (!wholeIn(s.aantalspelers, 1, 5, code)) return;  // a count from a damaged file changes nothing
    // Starts at 3 because the lowest code, 1, already means two players, so seats 1 and 2 are in
    // play at every count.
    for (int seat = 3; seat <= kSeats; ++seat) {
        // Code 3 means four players: seats 3 and 4 show, and those from 5 on are hidden.
        const bool inPlay = seat <= code + 1;
        for (const std::string& kind : {seatKey(ColourPicker::kKindPrefix, seat), ColourArrow::kindName(seat, -1),
                                        ColourArrow::kindName(seat, +1)})
            for (auto* e : world.ofKind(kind)) e->visible = inPlay;
    }
}

void SetupController::draw(World& world, Canvas& canvas) {
    const auto& s = world.state();
    drawScreenTitle(canvas, s.text(TextKey::settinggame));
    drawPlatedText(canvas, FontRole::label, s.text(TextKey::aantalsplr), kCountLabelX, kCountRowY, HAlign::left,
                   colors::white);
    for (int seat = 1; seat <= kSeats; ++seat) {
        if (!seatShown(s.aantalspelers, seat)) continue;
        const double left = SeatRows::centreX(seat) + SeatRows::kNameDx;
        // The name is fitted to its room for drawing alone; the full one stays in the state.
        drawText(canvas, FontRole::label, fitLine(canvas, FontRole::label, s.player[seat], SeatRows::kNameRoom), left,
                 SeatRows::rowY(seat), HAlign::left, VAlign::middle, colors::white);
    }
}

// Stores the board design, which the back key of the options screen leaves unwritten. Count,
// colours and names are left to the start button.
void SetupController::onKeyRelease(World& world, Key key) {
    if (key != Key::back) return;
    SettingsFile file(world.dataDir(), &world.storage());
    file.writeNumber("bord", "keuze", world.state().bordsp);
    file.close();
    world.goTo(screens::kMenu);
}

void CountButton::onPress(World& world) {
    world.state().aantalspelers = code;
    // A seat that comes into play never brings a colour another seat already has.
    mendSeatColours(world.state(), code + 1);
    frame = 1;
    world.cue(Cue::press);
}

void CountButton::update(World& world) { frame = nearlyEqual(world.state().aantalspelers, code) ? 1 : 0; }

void CountButton::draw(World&, Canvas& canvas) {
    drawSelf(canvas);
    // The face shows players, not the code: code 1 reads 2 and code 5 reads 6.
    drawText(canvas, FontRole::button, std::to_string(code + 1), x, y + 3, HAlign::centre, VAlign::middle,
             colors::white);
}

void StartButton::act(World& world) {
    const auto& s = world.state();
    takeSavedGameLease(world.dataDir());  // before the file's lock: locks never nest
    SettingsFile file(world.dataDir(), &world.storage());
    file.writeNumber("settings", "aantalspelers", s.aantalspelers);
    for (int seat = 1; seat <= kSeats; ++seat) file.writeNumber("dopjes", seatKey("kleur", seat), s.kleur[seat]);
    for (int seat = 1; seat <= kSeats; ++seat) file.writeText("player", seatKey("player", seat), s.player[seat]);
    // A new game begins: a saved one is dropped now, and only now, by the program that
    // owns it or takes it over; another running program's saved game stays.
    file.writeSavedGameFlag(0);
    file.close();
    // A new game always gets a fresh board, even when a saved one still rests in memory.
    world.forgetKeptScreen(screens::kBoard);
    world.goTo(screens::kBoard);
}

void buildSetupScreen(World& world) {
    // A stored set-up where two seats share a colour (an older file, one edited by hand)
    // is mended here: the later seat takes the next free colour.
    mendSeatColours(world.state(), kSeats);
    world.create<SetupController>(0, 0);
    world.create<BackdropPicker>(0, 0);
    for (int code = 1; code <= 5; ++code)
        world.createKind(CountButton::kindName(code), kFirstCountX + kCountStep * (code - 1), kCountRowY);
    placeSeatRows(world);
    world.create<StartButton>(960, 955);
}

void defineSetupKinds(World& world) {
    world.defineKinds<SetupController, StartButton>();
    // The codes must cover those buildSetupScreen places, and stay within the 1 to 5 that
    // SetupController::update accepts.
    for (int code = 1; code <= 5; ++code)
        world.defineKind(CountButton::kindName(code), [code] {
            auto e = std::make_unique<CountButton>();
            e->code = code;
            return e;
        });
    defineSeatKinds(world);
}

}  // namespace tk
