// The places the game's rules fix, in one table: where each text is anchored, how it is
// aligned, the width it wraps at and its font, and where the buttons and minigame
// elements stand. Places left open to the art are checked elsewhere by relation only.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "board/board_controller.h"
#include "board/win_panel.h"
#include "cards/open_card.h"
#include "driver.h"
#include "minigames/walk_the_line.h"
#include "minigames/where_is_my_beer.h"
#include "draw/assets.h"
#include "recording_canvas.h"
#include "state/screen_names.h"

namespace tk {
namespace {

using test::Driver;

// Words of one letter: a line of n words is 40n - 20 px wide on the recording canvas.
const std::string kWords = "a a a a a a a a a a a a a a a a a a a a a a a a a a a a a a a a a a a a a a a a a a a a a a a a a";

struct TextPlace {
    const char* name;
    std::function<const Element*(Driver&)> setUp;  // puts the text in place, gives the element that draws it
    std::string text;  // the line (or the first line of a wrapped text) looked for
    FontRole role;
    double x, y;       // the anchor
    bool centred;      // centred on x, else left-aligned at x; always centred on y
    double wrap;       // 0: one line
};

const Element* openCard(Driver& d, CardPanelKind kind, const char* kindName) {
    for (auto* s : d.world().each<Square>()) d.world().remove(*s);
    openCardPanel(d.world(), kind);
    return d.world().firstOfKind(kindName);
}

const Element* enterScreen(Driver& d, const char* screen, const char* kind) {
    d.world().goTo(screen);
    d.frames(1);
    return d.world().firstOfKind(kind);
}

TEST(Layout, TextsStandWhereTheRulesPutThem) {
    const TextPlace places[] = {
        {"name of seat 3", [](Driver& d) { d.state().player[3] = "Sam"; return static_cast<const Element*>(d.first<BoardController>()); }, "Sam",
         FontRole::playerName, BoardController::kNameX, 92 + 2 * 160, false, 0},
        {"card title", [](Driver& d) { d.state().text(TextKey::titelvraagkaart) = "VRAAG"; return openCard(d, CardPanelKind::question, "vragen_kaart"); },
         "VRAAG", FontRole::panelTitle, 960, 260, true, 0},
        {"minigame card text", [](Driver& d) { d.state().text(TextKey::tekstminigamekaart) = kWords; return openCard(d, CardPanelKind::minigame, "minigame_kaart"); },
         "", FontRole::panelText, 960, 490, true, 1180},
        {"win title", [](Driver& d) { d.state().text(TextKey::gefeliciteerd) = "Proost"; d.state().gewonnen = "Bo"; return static_cast<const Element*>(d.world().create<WinPanel>(960, 540)); },
         "Proost Bo", FontRole::panelTitle, 960, 260, true, 0},
        {"win text", [](Driver& d) { d.state().text(TextKey::gewn) = kWords; return static_cast<const Element*>(d.world().create<WinPanel>(960, 540)); },
         "", FontRole::panelText, 960, 490, true, 800},
        {"result title", [](Driver& d) { d.state().text(TextKey::verlorenminigame) = "HELAAS"; return d.world().createKind(kBeerLost.kind, 960, 540); },
         "HELAAS", FontRole::panelTitle, 960, 260, true, 0},
        {"result text", [](Driver& d) { d.state().text(TextKey::gewnminigame1) = kWords; return d.world().createKind(kLineWon.kind, 960, 540); },
         "", FontRole::panelText, 960, 490, true, 800},
        {"coin count", [](Driver& d) { d.state().coins[2] = 7; return d.world().firstOfKind("coin_player2"); }, "7",
         FontRole::coinCount, 668 + 48, 92 + 160, false, 0},
        {"walk-the-line score", [](Driver& d) { auto* e = enterScreen(d, screens::kWalkTheLine, WalkController::kKind); d.state().scr = 17; return e; },
         "17", FontRole::panelTitle, 1808, 224, true, 0},
        {"walk-the-line title", [](Driver& d) { d.state().text(TextKey::titelminigame1) = "LOPEN"; return enterScreen(d, screens::kWalkTheLine, WalkBackdrop::kKind); },
         "LOPEN", FontRole::screenTitle, 960, 80, true, 0},
        {"beer explanation", [](Driver& d) { d.state().text(TextKey::uitlegminigame2) = kWords + " " + kWords; return enterScreen(d, screens::kWhereIsMyBeer, BeerBackdrop::kKind); },
         "", FontRole::panelText, 960, 490, true, 1240},
    };
    for (const auto& p : places) {
        Driver d(3);
        d.start();
        const Element* e = p.setUp(d);
        ASSERT_NE(e, nullptr) << p.name;
        test::RecordingCanvas canvas;
        const_cast<Element*>(e)->draw(d.world(), canvas);
        std::vector<const test::RecordingCanvas::Text*> lines;
        for (const auto& t : canvas.texts)
            if (t.role == p.role && (p.wrap > 0 ? t.line.rfind("a", 0) == 0 : t.line == p.text)) lines.push_back(&t);
        ASSERT_FALSE(lines.empty()) << p.name;
        const auto width = [](const test::RecordingCanvas::Text* t) { return 20.0 * static_cast<double>(t->line.size()); };
        const auto* first = lines.front();
        const double blockHeight = 40.0 * static_cast<double>(lines.size());
        EXPECT_EQ(first->top, p.y - blockHeight / 2) << p.name << ": centred on y";
        EXPECT_EQ(p.centred ? first->left + width(first) / 2 : first->left, p.x) << p.name;
        if (p.wrap > 0) {
            ASSERT_GE(lines.size(), 2u) << p.name << " wraps";
            for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
                EXPECT_LE(width(lines[i]), p.wrap) << p.name;
                EXPECT_GT(width(lines[i]) + 40, p.wrap) << p.name << ": a line takes every word that fits";
            }
        }
    }
}

TEST(Layout, ButtonsAndMinigameElementsStandWhereTheRulesPutThem) {
    struct Place {
        const char* screen;
        std::function<void(Driver&)> setUp;
        const char* kind;
        double x, y;
    };
    const Place places[] = {
        {screens::kBoard, [](Driver& d) { openCard(d, CardPanelKind::doIt, "opdrachten_kaart"); }, "opdrachtvoltooid", 684, 784},
        {screens::kBoard, [](Driver& d) { openCard(d, CardPanelKind::doIt, "opdrachten_kaart"); }, "opdrachtverknald", 1236, 784},
        {screens::kBoard, [](Driver& d) { openCard(d, CardPanelKind::minigame, "minigame_kaart"); }, "gotominigame", 960, 784},
        {screens::kBoard, [](Driver& d) { d.world().create<WinPanel>(960, 540); }, "menu_button", 684, 784},
        {screens::kBoard, [](Driver& d) { d.world().create<WinPanel>(960, 540); }, "opnieuwspelen_button", 1236, 784},
        {screens::kWhereIsMyBeer, [](Driver& d) { d.world().createKind(kBeerWon.kind, 960, 540); }, "terugnaargame", 960, 784},
        {screens::kWhereIsMyBeer, [](Driver&) {}, "start_knop2", 960, 880},
        {screens::kWhereIsMyBeer, [](Driver& d) { d.tap("start_knop2"); }, "beer1", 352, 624},
        {screens::kWhereIsMyBeer, [](Driver& d) { d.tap("start_knop2"); }, "beer2", 960, 624},
        {screens::kWhereIsMyBeer, [](Driver& d) { d.tap("start_knop2"); }, "beer3", 1568, 624},
        {screens::kWalkTheLine, [](Driver&) {}, "start_knop", 960, 880},
        {screens::kWalkTheLine, [](Driver&) {}, "block_end", endBlockPosition().x, endBlockPosition().y},
        // Laid out anew so that every control's 144-pixel box stands clear of the next:
        // the main menu's two rows 152 apart (they stood at 560 and 700), the smaller new
        // game beside continue under the left column, the set-up's arrows and colour
        // picker 20 pixels further left (clear of the name fields), the options' board
        // frames 9 pixels higher (clear of Back), and the questions' two buttons.
        {screens::kMenu, [](Driver&) {}, "uitleg", 640, 572},
        {screens::kMenu, [](Driver&) {}, "opties", 1280, 572},
        {screens::kMenu, [](Driver&) {}, "archievements", 640, 724},
        {screens::kMenu, [](Driver&) {}, "exit", 1280, 724},
        {screens::kMenu, [](Driver& d) { d.state().pauze = 1; d.frames(1); }, "nieuw_spel", 640, 880},
        {screens::kMenu, [](Driver&) {}, "cheat", 72, 1008},  // its box fills the corner (stood at 70, 1020)
        {screens::kSetup, [](Driver&) {}, "dopje1_arrow_left", 100, 440},
        {screens::kSetup, [](Driver&) {}, "dopje1", 205, 440},
        {screens::kSetup, [](Driver&) {}, "dopje1_arrow_right", 310, 440},
        {screens::kSetup, [](Driver&) {}, "naam_player1", 640, 440},
        {screens::kOptions, [](Driver&) {}, "bordspel1", 465, 776},
        // The rules come in pages, turned by a button across from Back.
        {screens::kInfo, [](Driver&) {}, "uitleg_pagina", 1680, 1000},
        {screens::kPause, [](Driver& d) { d.tap("menu_knop"); }, "bevestig_ja", 720, 650},
        {screens::kPause, [](Driver& d) { d.tap("menu_knop"); }, "bevestig_nee", 1200, 650},
    };
    for (const auto& p : places) {
        Driver d(3);
        d.start();
        if (std::string(p.screen) != screens::kBoard) enterScreen(d, p.screen, p.kind);
        p.setUp(d);
        const Element* e = d.world().firstOfKind(p.kind);
        ASSERT_NE(e, nullptr) << p.kind;
        EXPECT_EQ(e->x, p.x) << p.kind;
        EXPECT_EQ(e->y, p.y) << p.kind;
    }
}

}  // namespace
}  // namespace tk

namespace tk {
namespace {

// Every image the game names is in the manifest: each kind's own image, and whatever
// the screens draw, their backgrounds and the card and result panels included.
TEST(Layout, EveryImageTheGameNamesIsInTheManifest) {
    const auto& manifest = AssetManifest::builtIn();
    Driver d(3);
    d.start();
    for (const auto& kind : d.world().kinds()) {
        auto e = d.world().makeElement(kind);
        ASSERT_NE(e, nullptr) << kind;
        EXPECT_TRUE(e->image.empty() || manifest.find(e->image)) << kind << ": " << e->image;
    }
    std::set<std::string> drawn;
    auto drawAll = [&] {
        test::RecordingCanvas canvas;
        d.world().draw(canvas);
        for (const auto& i : canvas.images) drawn.insert(i.name);
    };
    for (int design = 1; design <= 4; ++design) {
        d.dir.write("data.ini", "[bord]\nkeuze = " + std::to_string(design) + "\n");
        d.world().fullRestart();
        d.frames(1);
        drawAll();
    }
    for (const auto& kind : kCardKinds) {
        openCardPanel(d.world(), kind);
        drawAll();
        EXPECT_NE(manifest.find(kind.image), nullptr) << kind.kind;
        EXPECT_TRUE(!kind.squareImage || manifest.find(kind.squareImage)) << kind.kind;
    }
    d.world().create<WinPanel>(960, 540);
    drawAll();
    enterScreen(d, screens::kWhereIsMyBeer, "start_knop2");
    d.tap("start_knop2");
    d.tap("beer1");
    drawAll();
    enterScreen(d, screens::kWalkTheLine, "start_knop");
    d.tap("start_knop");
    d.frames(20);
    d.pressAt(100, 1000);
    d.frames(40);
    drawAll();
    EXPECT_GT(drawn.size(), 20u);
    for (const auto& name : drawn) EXPECT_NE(manifest.find(name), nullptr) << name;
}

}  // namespace
}  // namespace tk
