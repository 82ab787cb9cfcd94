/*
 * Shows a switch for each card pack and one for water rounds, and keeps the settings file in step
 * with them. One index ties the rows together: 0 to 2 are packs, 3 is water, and the texts,
 * positions and switch kinds follow that order. A tap changes the shared state and storePacks
 * writes it out; the drawing code reads that state afresh. A refused tap leaves a message on the
 * controller, which counts it down. definePacksKinds must run before buildPacksScreen, which
 * creates the switches by kind name.
 */
#include "screens/packs_screen.h"

#include <cstdio>

#include "cues/sound_cues.h"
#include "look/plated_text.h"
#include "typeset/text_layout.h"
#include "engine/world.h"
#include "state/card_packs.h"
#include "state/screen_names.h"
#include "state/settings_file.h"
#include "state/shared_state.h"
#include "text/apply_language.h"
#include "text/catalog.h"
#include "text/language_tables.h"

namespace tk {

namespace {

constexpr double kRowY[] = {250, 440, 630, 850};  // klassiek, feest, zacht, water
constexpr double kTextX = 200, kToggleX = 1700, kCountX = 1360;
constexpr double kMessageY = 1000;
constexpr Color kPale{246, 232, 200};

const std::string& text(World& world, PackText which) { return packText(which, world.state().taal); }

// Same order as the pack numbers; swapping two entries here would put a name beside the other
// pack's switch.
constexpr PackText kNames[] = {PackText::klassiek, PackText::feest, PackText::zacht, PackText::water};
constexpr PackText kAbout[] = {PackText::klassiekAbout, PackText::feestAbout, PackText::zachtAbout,
                               PackText::waterAbout};

// Water is kept as a number and counts as on above 0.5; the packs are plain flags. Testing kWater
// first keeps index 3 away from the packs' array.
bool isOn(const SharedState& s, int pack) {
    return pack == PackToggle::kWater ? s.water > 0.5 : s.packs.on[static_cast<std::size_t>(pack)];
}

// The cards of a pack in the language in force, all three kinds together.
std::size_t packCards(double taal, int pack) {
    const Catalog& c = catalogOr(taal, 1);
    std::size_t n = 0;
    for (int kind = 0; kind < kDeckCount; ++kind) n += c.deck(pack, kind).size();
    return n;
}

}  // namespace

void storePacks(World& world) {
    const auto& s = world.state();
    SettingsFile file(world.dataDir(), &world.storage());
    // Every pack is written, not just the switched one, so the file matches the shared state after
    // each change.
    for (int p = 0; p < kCardPackCount; ++p)
        file.writeNumber(kPackSection, std::string(kCardPackNames[static_cast<std::size_t>(p)]),
                         s.packs.on[static_cast<std::size_t>(p)] ? 1 : 0);
    file.writeNumber("settings", "water", s.water > 0.5 ? 1 : 0);
    file.close();
}

void PacksController::update(World& world) {
    applyCurrentLanguage(world.state());
    // Set to 120, the text goes at the 120th update. At 0 the first test fails, so the count stays
    // there.
    if (messageLeft > 0 && --messageLeft == 0) message.clear();
}

void PacksController::draw(World& world, Canvas& canvas) {
    const double taal = world.state().taal;
    drawScreenTitle(canvas, text(world, PackText::title));
    for (int row = 0; row < 4; ++row) {
        const double y = kRowY[row];
        drawPlatedText(canvas, FontRole::label, text(world, kNames[row]), kTextX, y - 34, HAlign::left, colors::white);
        drawPlatedText(canvas, FontRole::note, text(world, kAbout[row]), kTextX, y + 38, HAlign::left, kPale, 18, 6);
        if (row < kCardPackCount) {
            const std::string& count = text(world, PackText::cardsCount);
            std::string shown = count;
            // Only the first %d is replaced: "%d cards" with 90 cards becomes "90 cards". A text
            // without the mark is drawn unchanged.
            if (const auto at = shown.find("%d"); at != std::string::npos)
                shown.replace(at, 2, std::to_string(packCards(taal, row)));
            drawPlatedText(canvas, FontRole::note, shown, kCountX, y - 34, HAlign::centre, kPale, 18, 6);
        }
    }
    if (!message.empty()) drawPlatedMessage(canvas, message, 960, kMessageY, colors::white);
}

void PacksController::onKeyRelease(World& world, Key key) {
    if (key == Key::back) world.goTo(screens::kOptions);
}

void PackToggle::act(World& world) {
    auto& s = world.state();
    if (pack == kWater) {
        s.water = s.water > 0.5 ? 0 : 1;
    } else {
        auto& on = s.packs.on[static_cast<std::size_t>(pack)];
        // The count includes this pack. With flags 1, 0, 0 a tap on the first is refused, while a
        // tap on the second finds it off and gives 1, 1, 0.
        int packsOn = 0;
        for (bool b : s.packs.on) packsOn += b ? 1 : 0;
        // The last pack on stays on: a game needs cards to draw.
        if (on && packsOn == 1) {
            if (auto* c = world.first<PacksController>()) {
                c->message = packText(PackText::oneOn, s.taal);
                c->messageLeft = 120;
            }
            world.cue(Cue::failed);
            // Leaves before storePacks, as nothing has changed.
            return;
        }
        on = !on;
    }
    storePacks(world);
    // Reads the state after the change, so this cue sounds only when the switch went on.
    if (isOn(s, pack)) world.cue(Cue::press);
}

void PackToggle::draw(World& world, Canvas& canvas) {
    drawSelf(canvas);
    const bool on = isOn(world.state(), pack);
    const Catalog& words = catalogOr(world.state().taal, 2);
    drawPlatedText(canvas, FontRole::button, on ? words.on : words.off, x, y + (frame >= 1 ? 4 : 0) + 3, HAlign::centre,
                   on ? colors::darkGreen : colors::red, 16, 4);
}

void PacksBackButton::act(World& world) { world.goTo(screens::kOptions); }

void PacksBackButton::draw(World& world, Canvas& canvas) { drawBackCaption(*this, canvas, caption(world)); }

void PacksButton::draw(World& world, Canvas& canvas) {
    drawSelf(canvas);
    drawFittedTitle(canvas, FontRole::button, packText(PackText::button, world.state().taal), x + 50,
                    y + (frame >= 1 ? 4 : 0) + 3, 204, colors::white);
}

void PacksButton::act(World& world) { world.goTo(screens::kCardPacks); }

void buildPacksScreen(World& world) {
    world.create<PacksController>(0, 0);
    world.create<BackdropPicker>(0, 0);
    // Created by kind name and not by type: a plain PackToggle starts with pack 0, and the
    // factories in definePacksKinds set the right number.
    world.createKind("pakket_klassiek", kToggleX, kRowY[0]);
    world.createKind("pakket_feest", kToggleX, kRowY[1]);
    world.createKind("pakket_zacht", kToggleX, kRowY[2]);
    world.createKind("water_onoff", kToggleX, kRowY[3]);
    world.create<PacksBackButton>(kBackButtonX, kBackButtonY);
}

void definePacksKinds(World& world) {
    world.defineKinds<PacksController, PacksBackButton, PacksButton>();
    const char* kinds[] = {"pakket_klassiek", "pakket_feest", "pakket_zacht", "water_onoff"};
    // The index becomes the pack number, so the order of kinds matters. It is captured by value,
    // since the factory is used after the loop has ended.
    for (int p = 0; p < 4; ++p)
        world.defineKind(kinds[p], [p] {
            auto e = std::make_unique<PackToggle>();
            e->pack = p;
            return e;
        });
}

}  // namespace tk
