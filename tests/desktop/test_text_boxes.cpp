// Every text of every language stays in its box, measured with the desktop's own fonts at
// the layout's size: a caption on its button, a card's text on its card, a line of the
// buddy in its bubble, the rules on their board. A text on no image stays on the screen,
// and no two texts run into each other. German runs long, so this is where it shows.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <tuple>

#include "../driver.h"
#include "board/board_look.h"
#include "board/win_panel.h"
#include "cards/card_panels.h"
#include "cards/open_card.h"
#include "extras/buddy.h"
#include "font_files.h"
#include "draw/letterbox.h"
#include "prompt_overlay.h"
#include "minigames/minigame_visit.h"
#include "draw/assets.h"
#include "typeset/font_roles.h"
#include "typeset/text_layout.h"
#include "screens/menu_screen.h"
#include "screens/pause_menu.h"
#include "text/catalog.h"
#include "text/look_notes.h"

namespace tk {
namespace {

using test::Driver;

// Measures as the desktop does in a 1920 x 1080 window (one layout pixel a pixel) and
// keeps the box of every text and image drawn.
class MeasuringCanvas final : public Canvas {
public:
    // The checks tell a text from an image by `line` alone: a non-empty line is a text, anything
    // else counts as something a text can lie on or be hidden by.
    struct Drawn {
        std::string line;  // empty for an image
        std::string image;
        Box box;
    };
    // Kept in drawing order, so a higher index lies over a lower one. Both checks on the texts
    // depend on that order.
    std::vector<Drawn> drawn;

    // Closing a font needs SDL_ttf still running, so a canvas must be gone before
    // TearDownTestSuite() calls TTF_Quit(). The tests keep theirs as locals.
    ~MeasuringCanvas() override {
        for (auto& [key, font] : fonts_) TTF_CloseFont(font);
    }
    void image(const std::string& name, int, double x, double y, double scaleX, double scaleY, double angle, Color,
               double alpha) override {
        // An image unknown to the manifest, turned, or all but invisible is not kept, so no text
        // is ever held to it.
        const ImageInfo* info = AssetManifest::builtIn().find(name);
        if (!info || angle != 0 || alpha <= 0.05) return;
        // The origin is the point of the image that lands on x, y. A 200 x 100 image with origin
        // 100, 50 at scale 0.5, drawn at 960, 540, gets the box 910, 515 - 1010, 565. A negative
        // scale mirrors the image, so only its size counts here.
        const double sx = std::fabs(scaleX), sy = std::fabs(scaleY);
        const double left = x - info->originX * sx, top = y - info->originY * sy;
        drawn.push_back({"", name, {left, top, left + info->width * sx, top + info->height * sy}});
    }
    double runWidth(const TextStyle& style, std::string_view run) override {
        TTF_Font* f = font(style);
        int w = 0, h = 0;
        // The run is copied into a string because a string_view need not end in the zero that
        // SDL_ttf looks for. Without a font, or when measuring fails, the width is 0.
        if (!f || run.empty() || TTF_SizeUTF8(f, std::string(run).c_str(), &w, &h) != 0) return 0;
        return w;
    }
    double lineHeight(FontRole role) override {
        TTF_Font* f = font(TextStyle{role});
        return f ? TTF_FontLineSkip(f) : fontRoleEntry(role).size;
    }
    // The opacity is ignored, so a text that is fading is still measured. The box takes the font's
    // full height from `top`, not the height of the letters in this run.
    void textRun(const TextStyle& style, std::string_view run, double left, double top, Color, double) override {
        TTF_Font* f = font(style);
        const double h = f ? TTF_FontHeight(f) : 0;
        drawn.push_back({std::string(run), "", {left, top, left + runWidth(style, run), top + h}});
    }
    void circleOutline(double, double, double, double, Color, double) override {}
    void rectOutline(const Box&, double, Color, double) override {}
    // Thick lines drawn one after the other make one plate (a name plate, the bands of a
    // rounded board): their box is the union of theirs.
    void thickPolyline(const ThickPolyline& line, Color, double alpha) override {
        if (line.points.empty() || alpha <= 0.05) return;
        // An inside-out box: the first point replaces all four sides.
        Box b{1e9, 1e9, -1e9, -1e9};
        // Each point is widened by half the thickness on every side. Points 100, 50 and 300, 50
        // with a half width of 20 give 80, 30 - 320, 70.
        for (const Point& p : line.points)
            b = {std::min(b.left, p.x - line.halfWidth), std::min(b.top, p.y - line.halfWidth),
                 std::max(b.right, p.x + line.halfWidth), std::max(b.bottom, p.y + line.halfWidth)};
        // Only the drawing kept just before can be joined. A text or a kept image in between ends
        // the plate, and the next thick line starts a new one.
        if (!drawn.empty() && drawn.back().image == "a plate") {
            Box& u = drawn.back().box;
            u = {std::min(u.left, b.left), std::min(u.top, b.top), std::max(u.right, b.right), std::max(u.bottom, b.bottom)};
        } else {
            drawn.push_back({"", "a plate", b});
        }
    }

private:
    TTF_Font* font(const TextStyle& style) {
        // Fonts open at whole pixels: a role of size 40 in a style of size 0.75 opens at 30. The
        // floor of 1 keeps a tiny style from asking for size 0.
        const int px = std::max(1, static_cast<int>(std::lround(fontRoleEntry(style.role).size * style.size)));
        const std::string file = fontFile(style.role, style.face);
        const auto key = std::make_tuple(file, px);
        if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
        const std::string path = findFontFile(file);
        // A fallback face may sit in a collection file holding several fonts, so its index picks
        // the right one. The main face is the first in its file.
        TTF_Font* f = path.empty() ? nullptr
                                   : TTF_OpenFontIndex(path.c_str(), px,
                                                       style.face == Face::main ? 0 : fallbackFace(style.face).collectionIndex);
        EXPECT_NE(f, nullptr) << file;
        // A font that failed to open is stored too, as null. The failure is then reported once for
        // each file and size on this canvas, and the callers go on with their substitute sizes.
        fonts_[key] = f;
        return f;
    }
    std::map<std::tuple<std::string, int>, TTF_Font*> fonts_;
};

constexpr Box kScreen{0, 0, 1920, 1080};

// Slack here is forgiving outwards: with 1, a text may stick out one pixel, which covers rounding
// of font sizes and positions.
bool inside(const Box& inner, const Box& outer, double slack = 1) {
    return inner.left >= outer.left - slack && inner.right <= outer.right + slack && inner.top >= outer.top - slack &&
           inner.bottom <= outer.bottom + slack;
}
bool contains(const Box& b, double x, double y) { return x >= b.left && x <= b.right && y >= b.top && y <= b.bottom; }
double area(const Box& b) { return (b.right - b.left) * (b.bottom - b.top); }
// Slack here works the other way: the boxes must share more than that many pixels both across and
// down. With 2, a box ending at 100 and one starting at 99 do not overlap. With 0, boxes that
// merely touch do not either.
bool overlap(const Box& a, const Box& b, double slack) {
    return a.left < b.right - slack && b.left < a.right - slack && a.top < b.bottom - slack && b.top < a.bottom - slack;
}
std::string str(const Box& b) {
    std::ostringstream s;
    s << "[" << std::lround(b.left) << "," << std::lround(b.top) << " - " << std::lround(b.right) << ","
      << std::lround(b.bottom) << "]";
    return s.str();
}

// The current screen drawn as the world draws it. Each text is held to the image it lies
// on, the last drawn under its middle (a picture as large as the screen, a backdrop or
// the shade behind a card, is no box and hides what lies under it), or to the screen;
// and two different texts in sight must not run into each other.
void expectTextsInTheirBoxes(const MeasuringCanvas& canvas, const std::string& scene) {
    // These point into canvas.drawn, which is const here and so cannot move them. The pair check
    // below gets each index back by subtracting data().
    std::vector<const MeasuringCanvas::Drawn*> texts;
    for (std::size_t i = 0; i < canvas.drawn.size(); ++i) {
        const auto& t = canvas.drawn[i];
        if (t.line.empty()) continue;
        texts.push_back(&t);
        const double cx = (t.box.left + t.box.right) / 2, cy = (t.box.top + t.box.bottom) / 2;
        Box box = kScreen;
        std::string boxName = "the screen";
        // Walks back from the drawing just before the text down to index 0. Testing before the
        // decrement keeps the unsigned index from wrapping round when i is 0.
        for (std::size_t j = i; j-- > 0;) {
            const auto& im = canvas.drawn[j];
            if (!im.line.empty()) continue;
            // Nine tenths of the screen is 1,866,240 square pixels. Reaching an image that large
            // ends the search with the screen still as the box, so an image under the backdrop is
            // never chosen.
            if (area(im.box) >= 0.9 * area(kScreen)) break;
            if (!contains(im.box, cx, cy)) continue;
            // The nearest image under the middle wins, even if a larger one lies below it: a
            // caption on a button on a card is held to the button, not the card.
            box = im.box;
            boxName = im.image;
            break;
        }
        EXPECT_TRUE(inside(t.box, box)) << scene << ": \"" << t.line << "\" " << str(t.box) << " leaves " << boxName
                                        << " " << str(box);
    }
    // Where an image drawn between two texts covers the place they share, the first lies
    // hidden under it there and the second on it: they do not meet.
    auto coveredBetween = [&](std::size_t a, std::size_t b) {
        const Box& p = canvas.drawn[a].box;
        const Box& q = canvas.drawn[b].box;
        // For boxes that do not meet this comes out inside-out, which does no harm: the overlap
        // test then passes whatever this function returns.
        const Box shared{std::max(p.left, q.left), std::max(p.top, q.top), std::min(p.right, q.right),
                         std::min(p.bottom, q.bottom)};
        // Needs a < b, which holds because texts are gathered in drawing order. One single image
        // has to cover the whole shared place; two that cover it together do not count.
        for (std::size_t k = a + 1; k < b; ++k)
            if (canvas.drawn[k].line.empty() && inside(shared, canvas.drawn[k].box, 0)) return true;
        return false;
    };
    for (std::size_t i = 0; i < texts.size(); ++i)
        for (std::size_t j = i + 1; j < texts.size(); ++j) {
            const auto* a = texts[i];
            const auto* b = texts[j];
            // Equal lines are let off, since a text may be drawn more than once in nearly the same
            // place, as with a halo under it.
            if (a->line != b->line && !coveredBetween(static_cast<std::size_t>(a - canvas.drawn.data()),
                                                      static_cast<std::size_t>(b - canvas.drawn.data())))
                EXPECT_FALSE(overlap(a->box, b->box, 2)) << scene << ": \"" << a->line << "\" " << str(a->box)
                                                         << " runs into \"" << b->line << "\" " << str(b->box);
        }
}

void expectTextsInTheirBoxes(Driver& d, const std::string& scene) {
    // A new canvas for every call, so boxes of an earlier scene never mix with this one. No frame
    // is run: the world is measured exactly as the caller left it.
    MeasuringCanvas canvas;
    d.world().draw(canvas);
    expectTextsInTheirBoxes(canvas, scene);
}

// The parameter is the language number, used both for the `taal` setting and to fetch the catalog
// the texts are compared with.
class TextBoxes : public ::testing::TestWithParam<int> {
protected:
    static void SetUpTestSuite() { ASSERT_EQ(TTF_Init(), 0); }
    static void TearDownTestSuite() { TTF_Quit(); }
    // Six players with names of a good length, the language of the case.
    std::string settings() const {
        std::string s = "[player]\n";
        const char* names[] = {"Maximilian", "Alexandra", "Jan-Willem", "Charlotte", "Sebastiaan", "Franziska"};
        for (int seat = 1; seat <= 6; ++seat) s += "player" + std::to_string(seat) + " = " + names[seat - 1] + "\n";
        // Ends in a newline so that a test can append a section of its own, such as [pauze].
        return s + "[settings]\naantalspelers = 5\ntaal = " + std::to_string(GetParam()) + "\n";
    }
    std::string scene(const std::string& what) const { return catalogFor(GetParam())->language + " " + what; }
};

TEST_P(TextBoxes, MenusSetUpOptionsRulesAndPause) {
    {
        Driver d(1, settings());
        d.start(screens::kMenu);
        d.frames(1);
        auto* bubble = d.first<SpeechBubble>();
        ASSERT_NE(bubble, nullptr);
        for (const auto& line : catalogFor(GetParam())->buddy) {
            // The line is put straight into the bubble and drawn with no frame in between, so the
            // game has no chance to choose another before it is measured.
            bubble->tkst = line;
            expectTextsInTheirBoxes(d, scene("main menu, the buddy saying \"" + line + "\""));
        }
    }
    {
        // The saved game has to be in the settings handed to the constructor, which writes them to
        // disk before it creates the game.
        Driver d(1, settings() + "[pauze]\npauze = 1\n");
        d.start(screens::kMenu);
        d.frames(2);
        expectTextsInTheirBoxes(d, scene("main menu with a saved game"));
        d.tap("nieuw_spel");
        expectTextsInTheirBoxes(d, scene("main menu, the question before a new game over the saved one"));
    }
    {
        Driver d(1, settings());
        d.start(screens::kMenu);
        d.frames(2);
        auto* fresh = d.first<NewGameButton>();
        ASSERT_NE(fresh, nullptr);
        // Set by hand to show the message without a load that really fails.
        fresh->mislukt = 1;
        expectTextsInTheirBoxes(d, scene("main menu, a saved game that could not be loaded"));
    }
    for (const char* screen : {screens::kSetup, screens::kOptions, screens::kInfo}) {
        Driver d(1, settings());
        d.start(screen);
        d.frames(2);
        expectTextsInTheirBoxes(d, scene(screen));
        // Only the rules have a second page to turn to; the other two screens are done after the
        // first measurement.
        if (std::string(screen) != screens::kInfo) continue;
        d.tap("uitleg_pagina");
        expectTextsInTheirBoxes(d, scene("the rules' second page"));
    }
    {
        Driver d(1, settings());
        d.start();
        d.frames(2);
        expectTextsInTheirBoxes(d, scene("board"));
        d.key(Key::back);
        auto* save = d.first<SaveButton>();
        ASSERT_NE(save, nullptr);
        save->tekst = 1;
        expectTextsInTheirBoxes(d, scene("pause menu, saved"));
        // Each message is switched off before the next state is set up, so that every one is
        // measured alone. No frame runs while `save` is in use, so the pointer stays good.
        save->tekst = 0;
        save->mislukt = 1;
        expectTextsInTheirBoxes(d, scene("pause menu, saving failed"));
        save->mislukt = 0;
        d.tap("menu_knop");
        expectTextsInTheirBoxes(d, scene("pause menu, the question before the game is lost"));
    }
}

TEST_P(TextBoxes, EveryCardOfEveryDeck) {
    Driver d(1, settings());
    d.start();
    d.frames(2);
    const Catalog& c = *catalogFor(GetParam());
    // Pairs each kind of word card with the deck whose entries it shows, so every entry is
    // measured on its own panel.
    const std::pair<CardPanelKind, const std::vector<std::string>*> decks[] = {
        {CardPanelKind::doIt, &c.deck(0, 0)}, {CardPanelKind::question, &c.deck(0, 1)}, {CardPanelKind::drink, &c.deck(0, 2)}};
    for (const auto& [kind, entries] : decks) {
        openCardPanel(d.world(), kind);
        d.frames(1);
        auto* panel = d.first<WordCardPanel>();
        ASSERT_NE(panel, nullptr);
        for (const auto& entry : *entries) {
            // The placeholders are replaced before measuring, because a player sees a name and a
            // number there, not the braces. "{naam}: {getal}" is measured as "Maximilian: 10.00".
            panel->text = fillIn(fillIn(fillIn(entry, "{naam}", "Maximilian"), "{getal}", "10.00"), "{op}", "x");
            expectTextsInTheirBoxes(d, scene("card \"" + panel->text + "\""));
        }
        // Clears away the card just measured with all else from layer 35 up. If it stayed,
        // first<WordCardPanel>() could return the old panel in the next round, and two cards would
        // be drawn over each other.
        for (auto* e : d.world().live())
            if (e->layer >= 35) d.world().remove(*e);
        d.frames(1);
    }
    openCardPanel(d.world(), CardPanelKind::minigame);
    d.frames(1);
    expectTextsInTheirBoxes(d, scene("minigame card"));
}

TEST_P(TextBoxes, TheWinPanelAndBothMinigamesWithTheirResults) {
    {
        Driver d(1, settings());
        d.start();
        // An empty glass for seat 1 is what brings up the win panel in the frames that follow; the
        // assertion makes sure it came.
        d.state().glas[1] = 0;
        d.frames(2);
        ASSERT_NE(d.first<WinPanel>(), nullptr);
        expectTextsInTheirBoxes(d, scene("win panel"));
    }
    for (const char* screen : {screens::kWalkTheLine, screens::kWhereIsMyBeer}) {
        Driver d(1, settings());
        d.start(screen);
        d.frames(2);
        expectTextsInTheirBoxes(d, scene(screen));
    }
    for (const ResultKind& r : kResultPanels) {
        Driver d(1, settings());
        // A result panel is measured over the minigame it belongs to, so that the texts of that
        // screen count as neighbours.
        d.start(r.showsGlass ? screens::kWhereIsMyBeer : screens::kWalkTheLine);
        d.frames(2);
        d.world().createKind(r.kind, 960, 540);
        d.frames(1);
        expectTextsInTheirBoxes(d, scene(std::string("result panel ") + r.kind));
    }
}

// A glass filled again says so beside its seat's row, never over the seat's name, all
// the while it floats up, also when a lost minigame's note comes with it; a name that
// fills its room, every seat.
TEST_P(TextBoxes, TheRefillNoteStandsClearOfTheName) {
    const std::string refilled = lookText(LookText::glassRefilled, GetParam());
    for (const bool fromMinigame : {false, true}) {
        for (int seat = 1; seat <= 5; ++seat) {
            const std::string what = scene("seat " + std::to_string(seat) + (fromMinigame ? ", back from a minigame" : ""));
            Driver d(1, settings());
            d.start();
            d.clearRing();
            d.state().player[seat] = "WWWWWWWWWWWWWWWWWWWW";
            d.state().coins[seat] = 2;
            d.state().glas[seat] = 3;
            d.frames(2);
            // Drawn because a front end draws every frame, so the board has been seen before the
            // change. The boxes gathered here are never looked at.
            MeasuringCanvas before;
            d.game->draw(before);
            if (fromMinigame) {
                d.world().goTo(screens::kWhereIsMyBeer);
                d.frames(1);
                d.game->draw(before);
                // The outcome is written after the minigame's last frame and before the switch, so
                // the board starts with exactly these values.
                d.state().minigamespeler = seat;
                d.state().vermin = 1;
                d.world().goTo(screens::kBoard);
            } else {
                // Coins below zero lead to the refill whose note the loop below waits for.
                d.state().coins[seat] = -1;
            }
            bool seen = false;
            for (int i = 0; i <= BoardLook::kNoteFrames; ++i) {
                d.frames(1);
                MeasuringCanvas c;
                d.game->draw(c);
                std::vector<Box> names, notes, others;
                for (const auto& t : c.drawn) {
                    if (t.line == refilled) notes.push_back(t.box);
                    else if (t.line.rfind("WWWW", 0) == 0) names.push_back(t.box);
                    else if (!t.line.empty() && t.line == lookText(LookText::minigameLost, GetParam())) others.push_back(t.box);
                }
                // Without a name in sight the overlap check below would pass with nothing
                // compared.
                ASSERT_FALSE(names.empty()) << what;
                seen = seen || !notes.empty();
                for (const Box& n : notes) {
                    EXPECT_TRUE(inside(n, kScreen)) << what << " " << str(n);
                    for (const Box& name : names) EXPECT_FALSE(overlap(n, name, 0)) << what << " " << str(n) << " " << str(name);
                    for (const Box& o : others) EXPECT_FALSE(overlap(n, o, 0)) << what << " " << str(n) << " " << str(o);
                }
            }
            // The note need not be there in every frame, but it must appear in at least one, or
            // the loop has proved nothing.
            EXPECT_TRUE(seen) << what << ": the note showed";
        }
    }
}

// The desktop's name prompt over the set-up screen: its caption and its two buttons.
TEST_P(TextBoxes, TheNamePrompt) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("t", 0, 0, 1920, 1080, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    // The window has the layout's own size, so the overlay's places and the canvas's measures are
    // in the same pixels.
    const Letterbox box = Letterbox::fit(1920, 1080);
    {
        Driver d(1, settings());
        d.start(screens::kSetup);
        d.frames(1);
        d.tap("naam_player6");
        // Lives in the inner block so that it is destroyed before the renderer and window it was
        // given.
        PromptOverlay overlay(window, renderer, box);
        overlay.sync(d.world().prompts(), d.state().taal);
        ASSERT_TRUE(overlay.shown());
        MeasuringCanvas canvas;
        // The world goes first and the overlay second on the same canvas, as on screen. Set-up
        // texts hidden under the prompt are then recognised as covered.
        d.world().draw(canvas);
        overlay.draw(canvas);
        expectTextsInTheirBoxes(canvas, scene("name prompt"));
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
}

// GoogleTest puts this in the test's name, so each language needs a distinct one made of letters,
// digits and underscores only.
std::string languageName(const ::testing::TestParamInfo<int>& info) { return catalogFor(info.param)->language; }

// A language added to the catalogs is tested only once its number is listed here, and a number
// without a catalog would dereference null.
INSTANTIATE_TEST_SUITE_P(Languages, TextBoxes, ::testing::Values(1, 2, 3), languageName);

}  // namespace
}  // namespace tk
