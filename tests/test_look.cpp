// The drawing step's presentation: who acts on a card, runs of text in the face that has
// their script, titles that shrink to fit, and the game's state untouched by any of it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <regex>
#include <string>

#include "board/board_controller.h"
#include "board/board_look.h"
#include "board/die.h"
#include "board/pawn.h"
#include "board/ring.h"
#include "board/turn_banner.h"
#include "board/win_panel.h"
#include "cards/open_card.h"
#include "driver.h"
#include "extras/debug_tools.h"
#include "game/script_player.h"
#include "minigames/walk_the_line.h"
#include "minigames/where_is_my_beer.h"
#include "engine/button.h"
#include "draw/draw_list.h"
#include "typeset/font_roles.h"
#include "engine/json_archive.h"
#include "typeset/text_runs.h"
#include "recording_canvas.h"
#include "screen_states.h"
#include "screens/house_cards_screen.h"
#include "screens/options_screen.h"
#include "screens/setup_screen.h"
#include "screens/setup_seats.h"
#include "state/screen_names.h"
#include "text/language_tables.h"

namespace tk {
namespace {

using test::Driver;
using test::RecordingCanvas;

void nameSeats(Driver& d, int players) {
    d.state().aantalspelers = players - 1;
    for (int seat = 1; seat <= kSeats; ++seat) {
        d.state().player[seat] = "Seat" + std::to_string(seat);
        d.state().kl[seat] = Color{static_cast<std::uint8_t>(40 * seat), 10, 200};
    }
}

// The name of the seat that acts, on a plate centred over the card's top edge, with a
// cap in that seat's colour.
void expectPlateNames(const RecordingCanvas& canvas, const SharedState& s, int seat, const std::string& what) {
    const auto* name = canvas.findText(s.player[seat]);
    ASSERT_NE(name, nullptr) << what;
    EXPECT_EQ(name->role, FontRole::playerName) << what;
    EXPECT_NEAR(name->top + 20, 150, 1) << what << ": on the card's top edge";
    bool cap = false;
    for (const auto& i : canvas.images) cap = cap || (i.name == "pion" && i.tint == s.kl[seat] && i.x < name->left);
    EXPECT_TRUE(cap) << what << ": the seat's cap beside its name";
    for (int other = 1; other <= kSeats; ++other)
        if (other != seat) {
            EXPECT_EQ(canvas.findText(s.player[other]), nullptr) << what << ": only the acting seat";
        }
}

TEST(Look, EveryCardNamesTheSeatThatActs) {
    struct Kind {
        CardPanelKind kind;
        const char* panel;
    };
    const Kind kinds[] = {{CardPanelKind::doIt, "opdrachten_kaart"},
                          {CardPanelKind::question, "vragen_kaart"},
                          {CardPanelKind::drink, "drink_kaart"},
                          {CardPanelKind::minigame, "minigame_kaart"}};
    for (int players : {2, 3, 6}) {
        for (const auto& k : kinds) {
            Driver d(5);
            d.start();
            d.clearRing();
            nameSeats(d, players);
            d.state().beurt = 1;
            openCardPanel(d.world(), k.kind);
            auto* die = d.first<Die>();
            ASSERT_NE(die, nullptr);
            const std::string what = std::to_string(players) + " players, " + k.panel;
            // Within five frames of the throw the thrower is still `beurt`.
            die->setTimer(Die::kTurnTimer, 3);
            RecordingCanvas during;
            d.world().firstOfKind(k.panel)->draw(d.world(), during);
            expectPlateNames(during, d.state(), 1, what + ", timer running");
            // Once the turn has passed, the thrower is the seat before `beurt`.
            die->setTimer(Die::kTurnTimer, 0);
            d.state().beurt = 1;
            RecordingCanvas after;
            d.world().firstOfKind(k.panel)->draw(d.world(), after);
            expectPlateNames(after, d.state(), players, what + ", turn passed");
        }
    }
}

TEST(Look, MinigameScreensNameTheirPlayer) {
    for (const char* screen : {screens::kWalkTheLine, screens::kWhereIsMyBeer}) {
        Driver d(5);
        d.start();
        nameSeats(d, 4);
        d.state().minigamespeler = 3;
        d.world().goTo(screen);
        d.frames(1);
        RecordingCanvas canvas;
        d.world().draw(canvas);
        const auto* name = canvas.findText("Seat3");
        ASSERT_NE(name, nullptr) << screen;
        EXPECT_LT(name->top, 240) << screen << ": in the header, under the title";
    }
}

TEST(Look, RunsOfTextGoToTheFaceThatHasTheirScript) {
    struct Case {
        const char* text;
        std::vector<TextRunPiece> runs;  // left to right on screen
    };
    const Case cases[] = {
        {"Player 1", {{"Player 1", Face::main, false}}},
        {"Иван Петров", {{"Иван Петров", Face::wide, false}}},
        {"Αλέξανδρος", {{"Αλέξανδρος", Face::wide, false}}},
        {"王小明", {{"王小明", Face::cjk, false}}},
        {"김민준", {{"김민준", Face::cjk, false}}},
        {"Bo \xF0\x9F\x8D\xBA", {{"Bo ", Face::main, false}, {"\xF0\x9F\x8D\xBA", Face::emoji, false}}},
        // One right-to-left run, the blank between its words inside it.
        {"محمد علي", {{"محمد علي", Face::arabic, true}}},
        {"Proost محمد", {{"Proost ", Face::main, false}, {"محمد", Face::arabic, true}}},
        // Two right-to-left scripts side by side read from the right: the later one first.
        {"שלום محمد", {{"محمد", Face::arabic, true}, {"שלום ", Face::wide, true}}},
        {"José Müller", {{"José Müller", Face::main, false}}},
        {"12 - 3!", {{"12 - 3!", Face::main, false}}},
        {"e\xCC\x81 \xFF", {{"e\xCC\x81 \xFF", Face::main, false}}},  // an accent that attaches, a broken byte
        {"\xCC\x81Ab", {{"\xCC\x81Ab", Face::main, false}}},
        {"Bo 1 Иван", {{"Bo 1 ", Face::main, false}, {"Иван", Face::wide, false}}},
    };
    for (const auto& c : cases) {
        const auto runs = splitRuns(c.text);
        // The short cut for a line of one main-face run says so exactly when it is one.
        const bool oneMain = runs.size() == 1 && runs[0].face == Face::main && !runs[0].rightToLeft;
        EXPECT_EQ(isOneMainRun(c.text), oneMain) << c.text;
        ASSERT_EQ(runs.size(), c.runs.size()) << c.text;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.runs[i].text) << c.text;
            EXPECT_EQ(runs[i].face, c.runs[i].face) << c.text << " run " << i;
            EXPECT_EQ(runs[i].rightToLeft, c.runs[i].rightToLeft) << c.text << " run " << i;
        }
    }
}

TEST(Look, NamesInAnyScriptAreRecordedWithTheirFace) {
    Driver d(5);
    d.start();
    nameSeats(d, 4);
    d.state().player[1] = "Иван";
    d.state().player[2] = "محمد علي";
    d.state().player[3] = "王小明";
    d.state().player[4] = "\xF0\x9F\x98\x80\xF0\x9F\x8D\xBA";
    RecordingCanvas measure;
    DrawList list(measure);
    d.first<BoardController>()->draw(d.world(), list);
    const std::pair<const char*, Face> expected[] = {
        {"Иван", Face::wide}, {"محمد علي", Face::arabic}, {"王小明", Face::cjk},
        {"\xF0\x9F\x98\x80\xF0\x9F\x8D\xBA", Face::emoji}};
    for (const auto& [name, face] : expected) {
        bool found = false;
        for (const auto& r : list.records())
            if (r.op == DrawOp::text && list.text(r) == name) {
                found = true;
                EXPECT_EQ(r.face, face) << name;
                EXPECT_EQ(r.rightToLeft, face == Face::arabic) << name;
                EXPECT_EQ(r.x, BoardController::kNameX) << name;
            }
        EXPECT_TRUE(found) << name;
    }
}

TEST(Look, ALongWinnersNameShrinksIntoThePanel) {
    for (std::size_t length : {std::size_t{60}, std::size_t{200}}) {
        Driver d(5);
        d.start();
        d.state().text(TextKey::gefeliciteerd) = "Proost";
        d.state().gewonnen = std::string(length, 'W');
        auto* panel = d.world().create<WinPanel>(960, 540);
        RecordingCanvas canvas;
        panel->draw(d.world(), canvas);
        const auto* title = [&]() -> const RecordingCanvas::Text* {
            for (const auto& t : canvas.texts)
                if (t.role == FontRole::panelTitle) return &t;
            return nullptr;
        }();
        ASSERT_NE(title, nullptr);
        const double width = canvas.textWidth(FontRole::panelTitle, title->line, title->size);
        EXPECT_LT(title->size, 1) << length << ": shrunk";
        EXPECT_GE(title->size, 0.55 - 1e-9) << length;
        EXPECT_GE(title->left, 960 - 560) << length << ": inside the panel";
        EXPECT_LE(title->left + width, 960 + 560) << length << ": inside the panel";
        EXPECT_NEAR(title->left + width / 2, 960, 0.5) << length << ": centred";
        EXPECT_NEAR(title->top + 20 * title->size, 260, 0.5) << length;
        const bool cut = title->line.find("\xE2\x80\xA6") != std::string::npos;
        EXPECT_EQ(cut, length == 200) << length << ": an ellipsis only below the smallest size";
        if (cut) {
            EXPECT_NEAR(title->size, 0.55, 1e-9);
        }
    }
}

TEST(Look, ThePickedGlassShowsInsideTheResultPanel) {
    for (bool won : {true, false}) {
        Driver d(5);
        d.start();
        d.world().goTo(screens::kWhereIsMyBeer);
        d.frames(1);
        auto* panel = d.world().createKind(won ? kBeerWon.kind : kBeerLost.kind, 960, 540);
        RecordingCanvas canvas;
        panel->draw(d.world(), canvas);
        bool glass = false;
        for (const auto& i : canvas.images)
            if (i.name == "beer") {
                glass = true;
                EXPECT_EQ(i.frame, won ? BeerGlass::kFull : BeerGlass::kEmpty);
                EXPECT_GT(i.x, 400);
                EXPECT_LT(i.x, 1520);
            }
        EXPECT_TRUE(glass) << won;
    }
}

// Scripts of throws, cards and a minigame run twice, once drawn after every frame: the
// dumps match byte for byte, so the presentation leaves the game's state alone.
TEST(Look, DrawingEveryFrameLeavesTheDumpUnchanged) {
    const std::string script =
        "frames 2\n"
        "tap dobbelsteen\nframes 3\ndump\ntap dobbelsteen\nframes 6\ndump\n"
        "tap? opdrachtvoltooid\ntap? vraag_kaart\ntap? gotominigame\nframes 2\n"
        "tap dobbelsteen\nframes 20\ndump\ntap? opdrachtverknald\ntap dobbelsteen\nframes 12\ndump\n";
    auto run = [&](bool draw) {
        Driver d(9);
        d.dir.write("script.txt", script);
        ScriptError error;
        auto player = ScriptPlayer::load(d.dir.file("script.txt"), error);
        EXPECT_TRUE(player.has_value()) << error.message;
        d.start();
        std::ostringstream dumps;
        RecordingCanvas measure;
        DrawList list(measure);
        FrameInput input;
        while (player && player->nextFrame(*d.game, input, dumps, error)) {
            d.game->frame(input);
            input = {};
            if (draw) {
                list.clear();
                d.game->draw(list);
            }
        }
        return dumps.str();
    };
    // Each game of a run carries a mark of its own for the stats (the run's count of
    // games), so the two runs' marks differ and are left out of the comparison.
    auto withoutMarks = [](std::string dumps) {
        return std::regex_replace(dumps, std::regex("\"game\":\"[0-9a-f]*\""), "\"game\":\"\"");
    };
    const std::string plain = withoutMarks(run(false)), drawn = withoutMarks(run(true));
    EXPECT_FALSE(plain.empty());
    EXPECT_EQ(plain, drawn);
}

TEST(Look, AThrowHopsThePawnAndTumblesTheDie) {
    Driver d(5);
    d.start();
    d.clearRing();
    d.frames(2);
    RecordingCanvas first;
    d.game->draw(first);
    d.tap("dobbelsteen");
    auto* pawn = d.first<Pawn>();
    ASSERT_NE(pawn, nullptr);
    const int roll = d.first<Die>()->Roll;
    ASSERT_GE(roll, 1);
    RecordingCanvas now;
    d.game->draw(now);
    const auto place = d.game->look.pawnPlace(*pawn, d.world().frameCount());
    EXPECT_TRUE(place.hopping || roll == 1) << "on its way";
    const auto tumble = d.game->look.dieTumble(d.world().frameCount());
    EXPECT_NE(tumble.angle, 0);
    // A second and a half later it rests on its cell, and the die shows the roll.
    for (int i = 0; i < 45; ++i) {
        d.frames(1);
        RecordingCanvas c;
        d.game->draw(c);
    }
    const auto rest = d.game->look.pawnPlace(*pawn, d.world().frameCount());
    EXPECT_FALSE(rest.hopping);
    EXPECT_EQ(rest.x, pawn->x);
    EXPECT_EQ(rest.y, pawn->y);
    EXPECT_EQ(d.game->look.dieTumble(d.world().frameCount()).angle, 0);
}

}  // namespace
}  // namespace tk

namespace tk {
namespace {

// Every touch target is at least 144 layout pixels both ways: 48 CSS pixels on a phone
// held in landscape, whose 360 CSS pixels of height show the layout's 1080.
TEST(Look, TouchTargetsTakeAFingertip) {
    const char* kinds[] = {"dobbelsteen", "menu_ingame", "opdrachtvoltooid", "opdrachtverknald", "gotominigame",
                           "menu_button", "opnieuwspelen_button", "terugnaargame", "start_knop", "start_knop2",
                           "beer1"};
    Driver d(3);
    d.start();
    for (const char* kind : kinds) {
        auto e = d.world().makeElement(kind);
        ASSERT_NE(e, nullptr) << kind;
        const Shape shape = e->shape();
        const Box* box = std::get_if<Box>(&shape);
        ASSERT_NE(box, nullptr) << kind;
        EXPECT_GE(box->right - box->left, 144) << kind;
        EXPECT_GE(box->bottom - box->top, 144) << kind;
    }
}

}  // namespace
}  // namespace tk

namespace tk {
namespace {

bool hasNote(const BoardLook& look, const std::string& text) {
    for (const auto& n : look.notes())
        if (n.text == text) return true;
    return false;
}

// What changed on the board is told for a second in a short note, in the language of
// `taal`: a sip, a won coin, a refilled glass, a minigame result booked on return.
TEST(Look, NotesTellWhatJustHappened) {
    struct Case {
        const char* what;
        double taal;
        std::function<void(Driver&)> change;
        const char* note;
    };
    const Case cases[] = {
        {"a sip", 1, [](Driver& d) { d.state().glas[1] = 4; }, "-1 slok"},
        {"a sip", 2, [](Driver& d) { d.state().glas[2] = 4; }, "-1 sip"},
        {"a coin", 2, [](Driver& d) { d.state().coins[1] = 3; }, "+1 coin"},
        {"a failed card", 1, [](Driver& d) { d.state().coins[2] -= 2; }, "-2 muntjes"},
        {"a refill", 2, [](Driver& d) { d.state().coins[1] = -1; }, "Glass refilled!"},
        {"a lost minigame", 2,
         [](Driver& d) {
             d.world().goTo(screens::kWhereIsMyBeer);
             d.frames(1);
             RecordingCanvas away;
             d.game->draw(away);
             d.state().minigamespeler = 1;
             d.state().vermin = 1;
             d.world().goTo(screens::kBoard);
         },
         "Minigame lost: -3 coins"},
    };
    for (const auto& c : cases) {
        Driver d(5);
        d.start();
        d.clearRing();
        d.state().taal = c.taal;
        d.state().glas[1] = d.state().glas[2] = 4.0 + (c.note == std::string("-1 slok") || c.note == std::string("-1 sip"));
        d.state().coins[1] = d.state().coins[2] = 2;
        d.frames(2);
        RecordingCanvas before;
        d.game->draw(before);
        EXPECT_TRUE(d.game->look.notes().empty()) << c.what;
        c.change(d);
        d.frames(1);
        RecordingCanvas after;
        d.game->draw(after);
        EXPECT_TRUE(hasNote(d.game->look, c.note)) << c.what << ": " << c.note;
        EXPECT_NE(after.findText(c.note), nullptr) << c.what << ": drawn";
        // A little over a second later it has gone.
        for (int i = 0; i < BoardLook::kNoteFrames + 1; ++i) {
            d.frames(1);
            RecordingCanvas later;
            d.game->draw(later);
        }
        EXPECT_FALSE(hasNote(d.game->look, c.note)) << c.what;
    }
}

}  // namespace
}  // namespace tk

namespace tk {
namespace {

const RecordingCanvas::Image* findImage(const RecordingCanvas& c, const std::string& name) {
    for (const auto& i : c.images)
        if (i.name == name) return &i;
    return nullptr;
}

int countTextsEndingIn(const RecordingCanvas& c, const std::string& tail) {
    int n = 0;
    for (const auto& t : c.texts)
        if (t.line.size() >= tail.size() && t.line.compare(t.line.size() - tail.size(), tail.size(), tail) == 0) ++n;
    return n;
}

// While the die waits for a throw it wears the colour of the seat in turn and a plate
// beside it calls that seat by name; from the throw until the die may be thrown again,
// while a card is open and once someone has won, no plate calls anyone.
TEST(Look, TheWaitingDieCallsTheSeatInTurn) {
    for (double taal : {1.0, 2.0}) {
        const std::string call = taal == 2 ? ", roll!" : ", gooi!";
        Driver d(5);
        d.start();
        d.clearRing();
        nameSeats(d, 3);
        d.state().taal = taal;
        d.frames(1);
        auto drawn = [&] {
            RecordingCanvas c;
            d.game->draw(c);
            return c;
        };
        RecordingCanvas idle = drawn();
        ASSERT_NE(idle.lastText("Seat1" + call), nullptr) << taal;
        const auto* die = findImage(idle, "dobbelsteen");
        ASSERT_NE(die, nullptr);
        const Color c = d.state().kl[1];
        EXPECT_EQ(die->tint, (Color{static_cast<std::uint8_t>((c.r + 255) / 2), static_cast<std::uint8_t>((c.g + 255) / 2),
                                    static_cast<std::uint8_t>((c.b + 255) / 2)}))
            << "the die wears seat 1's colour";
        bool ring = false;
        for (const auto& circle : idle.circles) ring = ring || (circle.color == c && circle.x == Die::kPlateX);
        EXPECT_TRUE(ring) << "and a ring of it";

        d.tap("dobbelsteen");
        for (int i = 0; i < BoardLook::kTumbleFrames - 1; ++i) {
            EXPECT_EQ(countTextsEndingIn(drawn(), call), 0) << "frame " << i << " after the throw";
            EXPECT_EQ(findImage(drawn(), "dobbelsteen")->tint, colors::white) << "a thrown die is white";
            d.frames(1);
        }
        d.frames(2);
        EXPECT_NE(drawn().lastText("Seat2" + call), nullptr) << "the turn has passed: seat 2 is called";
        EXPECT_EQ(drawn().lastText("Seat1" + call), nullptr);

        openCardPanel(d.world(), CardPanelKind::drink);
        d.frames(1);
        EXPECT_EQ(countTextsEndingIn(drawn(), call), 0) << "a card is open";
        d.tap("opdrachtvoltooid");
        d.frames(1);
        EXPECT_NE(drawn().lastText("Seat2" + call), nullptr) << "closed: seat 2 may throw again";

        d.state().glas[3] = 0;
        d.frames(1);
        EXPECT_EQ(countTextsEndingIn(drawn(), call), 0) << "someone has won";
    }
}

// The plate and the seat's colour come back in the very picture after which a release
// on the die throws again: a player who sees the call can throw, and a die that takes a
// throw always calls someone. Frame k after the throw, with a release in the next frame.
TEST(Look, ThePlateComesBackExactlyWhenTheDieTakesAThrowAgain) {
    int firstCalled = -1;
    for (int k = 0; k <= 16; ++k) {
        Driver d(5);
        d.start();
        d.clearRing();
        nameSeats(d, 3);
        d.frames(1);
        // Drawn after every frame, as a front end draws.
        RecordingCanvas c;
        d.afterFrame = [&] {
            c = RecordingCanvas();
            d.game->draw(c);
        };
        d.tap("dobbelsteen");
        d.frames(k);
        const bool called = countTextsEndingIn(c, ", gooi!") == 1;
        const auto* image = findImage(c, "dobbelsteen");
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->tint != colors::white, called) << k << " frames after the throw: colour and plate together";
        d.release("dobbelsteen");
        d.frames(1);
        const bool threw = d.first<Die>()->timerLeft(Die::kTurnTimer) == Die::kTurnDelay;
        EXPECT_EQ(called, threw) << k << " frames after the throw";
        if (called && firstCalled < 0) firstCalled = k;
    }
    EXPECT_EQ(firstCalled, Die::kThrowGuard) << "the guard's ten frames, then the call";
}

// The card a throw opens is there at once (its rules and timing are the throw's), but it
// is drawn only once the pawn has hopped to its cell and the die has settled, at most
// 0.6 s after the throw; then it flies in from the pawn's cell, with the die beside it.
// Meanwhile the thrower's row carries its sign. A press anywhere shows the card at once.
TEST(Look, ACardIsDrawnOnlyAfterTheHopAndFliesInFromItsCell) {
    for (bool pressMeanwhile : {false, true}) {
        Driver d(8);
        d.start();
        d.clearRing();
        nameSeats(d, 3);
        for (int col = 1; col <= 6; ++col) d.world().createKind("vraag_opdracht", ring::cellX(col), ring::cellY(9));
        d.frames(1);
        RecordingCanvas before;
        d.game->draw(before);
        d.release("dobbelsteen");
        d.frames(1);
        ASSERT_NE(d.world().firstOfKind("vragen_kaart"), nullptr) << "the card opened in the throw's frame";
        EXPECT_EQ(d.first<Die>()->vast, 1);
        const std::int64_t thrown = d.world().frameCount();
        Pawn* pawn = nullptr;
        for (auto* p : d.world().each<Pawn>())
            if (p->seat == 1) pawn = p;
        ASSERT_NE(pawn, nullptr);
        if (pressMeanwhile) d.pressAt(300, 1000);
        std::int64_t firstDrawn = -1;
        for (int i = 0; i < 40 && firstDrawn < 0; ++i) {
            RecordingCanvas c;
            d.game->draw(c);
            const auto* card = findImage(c, "card_vraag");
            const auto* sign = [&]() -> const RecordingCanvas::Image* {
                for (const auto& img : c.images)
                    if (img.name == "dobbelsteen" && img.x == BoardController::kThrowerSignX) return &img;
                return nullptr;
            }();
            ASSERT_NE(sign, nullptr) << "the thrower's sign, frame " << i;
            EXPECT_EQ(sign->y, BoardController::seatRowY(1) + BoardController::kThrowerSignDy) << "in seat 1's row";
            EXPECT_EQ(sign->frame, d.first<Die>()->Roll - 1) << "it shows the face thrown";
            const RecordingCanvas::Text* listed = nullptr;
            for (const auto& t : c.texts)
                if (t.line == "Seat1" && t.left == BoardController::kNameX) listed = &t;
            ASSERT_NE(listed, nullptr);
            EXPECT_EQ(listed->color, colors::green) << "the thrower stays the one who acts while its card waits";
            if (!card) {
                EXPECT_EQ(findImage(c, "btn_voltooid"), nullptr) << "no button before its card";
                EXPECT_EQ(findImage(c, "shade"), nullptr) << "the board is not dimmed yet";
                d.frames(1);
                continue;
            }
            firstDrawn = d.world().frameCount();
            EXPECT_NE(findImage(c, "btn_voltooid"), nullptr);
            const std::int64_t now = d.world().frameCount();
            if (pressMeanwhile) {
                EXPECT_LE(now, thrown + 1) << "the press showed it at once";
                EXPECT_EQ(card->x, 960);
                EXPECT_EQ(card->y, 540);
                continue;
            }
            EXPECT_FALSE(d.game->look.pawnPlace(*pawn, now).hopping) << "the pawn has landed";
            EXPECT_TRUE(d.game->look.dieSettled(now)) << "the die shows its face";
            EXPECT_LE(now - thrown, BoardLook::kCardWaitFrames) << "it waits 0.6 s at most";
            EXPECT_NEAR(card->x, pawn->x, 1) << "it flies in from the pawn's cell";
            EXPECT_NEAR(card->y, pawn->y, 1);
            bool beside = false;
            for (const auto& img : c.images) beside = beside || (img.name == "dobbelsteen" && img.x == Die::kBesideCardX);
            EXPECT_TRUE(beside) << "the die with its face stands beside the card";
        }
        ASSERT_GE(firstDrawn, 0) << "the card was drawn";
        d.frames(BoardLook::kCardFlyFrames);
        RecordingCanvas settled;
        d.game->draw(settled);
        ASSERT_NE(findImage(settled, "card_vraag"), nullptr);
        EXPECT_EQ(findImage(settled, "card_vraag")->x, 960) << "in its place";
        // The buttons keep their rules: completed books on the thrower as ever.
        const double coins = d.state().coins[1];
        d.tap("opdrachtvoltooid");
        EXPECT_EQ(d.state().coins[1], coins + 1);
    }
}

}  // namespace
}  // namespace tk

namespace tk {
namespace {

// Every control a player touches, on every screen (set-up and options included, the
// questions and panels too), is at least 144 layout pixels both ways (48 CSS pixels on
// a phone held sideways), and answers a press just inside each edge and corner of its
// box, where no other control lies. The developer's cheat button too: it fills the
// main menu's bottom left corner, out of the way of the players' buttons.
bool isControl(Element& e) {
    return dynamic_cast<Button*>(&e) || dynamic_cast<CountButton*>(&e) || dynamic_cast<NameField*>(&e) ||
           dynamic_cast<LanguageButton*>(&e) || dynamic_cast<BoardDesignButton*>(&e) || dynamic_cast<Die*>(&e) ||
           dynamic_cast<BeerGlass*>(&e) || dynamic_cast<CheatButton*>(&e) || dynamic_cast<HouseKindTab*>(&e) ||
           dynamic_cast<HouseModeButton*>(&e) || dynamic_cast<VolumeSlider*>(&e);
}

TEST(Look, EveryControlOnEveryScreenAnswersAtTheEdgesOfItsBox) {
    const auto screensToTry = test::screenStates();
    constexpr double kIn = 1;  // how far inside the edge the finger lands
    for (const auto& screen : screensToTry) {
        std::vector<std::string> kinds;
        {
            Driver d(3);
            screen.setUp(d);
            d.frames(2);
            for (auto* e : d.world().live()) {
                // A locked die takes no touch.
                const auto* die = dynamic_cast<Die*>(e);
                if (!e->visible || !isControl(*e)  || (die && die->vast == 1)) continue;
                kinds.push_back(e->kind);
            }
        }
        ASSERT_FALSE(kinds.empty()) << screen.name;
        for (const auto& kind : kinds) {
            const std::string what = std::string(screen.name) + " / " + kind;
            Driver probe(3);
            screen.setUp(probe);
            probe.frames(2);
            Element* e = probe.world().firstOfKind(kind);
            ASSERT_NE(e, nullptr) << what;
            const Box b = boundsOf(e->shape());
            EXPECT_GE(b.right - b.left, 144) << what;
            EXPECT_GE(b.bottom - b.top, 144) << what;
            const double mx = (b.left + b.right) / 2, my = (b.top + b.bottom) / 2;
            const Point edges[] = {{b.left + kIn, my},         {b.right - kIn, my},         {mx, b.top + kIn},
                                   {mx, b.bottom - kIn},       {b.left + kIn, b.top + kIn}, {b.right - kIn, b.top + kIn},
                                   {b.left + kIn, b.bottom - kIn}, {b.right - kIn, b.bottom - kIn}};
            for (const Point p : edges) {
                // No other control lies under the finger there.
                for (const auto& other : kinds) {
                    Element* o = other == kind ? nullptr : probe.world().firstOfKind(other);
                    if (o) {
                        EXPECT_FALSE(contains(o->shape(), p)) << what << " overlaps " << other << " at " << p.x << ", " << p.y;
                    }
                }
                // A fresh game for every press, every selection cleared so that a
                // selection button's press shows.
                Driver d(3);
                screen.setUp(d);
                d.frames(2);
                d.state().taal = 7;
                d.state().bordsp = 7;
                d.state().aantalspelers = 7;
                Element* target = d.world().firstOfKind(kind);
                ASSERT_NE(target, nullptr) << what;
                target->frame = 0;
                target->tint = colors::white;
                const std::string before = dumpJson(elementJson(*target));
                const std::size_t count = d.world().live().size();
                d.pressAt(p.x, p.y);
                // A glass is chosen by the release over it, and the cheat prompt opens on it.
                if (dynamic_cast<BeerGlass*>(target) || dynamic_cast<CheatButton*>(target)) d.releaseAt(p.x, p.y);
                d.frames(1);
                Element* after = d.world().firstOfKind(kind);
                const bool answered = !after || after != target || dumpJson(elementJson(*after)) != before ||
                                      d.world().live().size() != count;
                EXPECT_TRUE(answered) << what << " at " << p.x << ", " << p.y;
            }
        }
    }
}

}  // namespace
}  // namespace tk

namespace tk {
namespace {

// The achievements screen's pages and the win panel's note are read at arm's length:
// no text on them is drawn below 48 layout pixels (18 CSS px on a phone held sideways),
// in any language, and the panel names the badge whole.
TEST(Look, AchievementsAndWinPanelTextsAreReadableAtArmsLength) {
    struct Case {
        const char* name;
        std::function<void(Driver&)> setUp;
        bool panelOnly;  // the win panel's own texts, not the board's behind it
    };
    const auto setUp = [](const char* wanted) {
        for (const auto& st : test::screenStates())
            if (std::string(st.name) == wanted) return st.setUp;
        ADD_FAILURE() << "no screen state " << wanted;
        return std::function<void(Driver&)>([](Driver&) {});
    };
    const Case cases[] = {
        {"achievements", setUp("achievements"), false},
        {"badges to earn", setUp("badges to earn"), false},
        {"win panel", setUp("win panel"), true},
    };
    for (const double taal : {1.0, 2.0, 3.0}) {
        for (const auto& c : cases) {
            const std::string what = std::string(c.name) + " in language " + std::to_string(taal);
            Driver d(3);
            c.setUp(d);
            d.state().taal = taal;
            d.frames(2);
            test::RecordingCanvas canvas;
            auto* panel = d.world().first<WinPanel>();
            if (c.panelOnly) {
                ASSERT_NE(panel, nullptr) << what;
                // A badge earned in the game, with a name that leaves no room for one line.
                panel->badge = 2;
                panel->badgeseat = 1;
                d.state().player[1] = "Alexandra";
                panel->draw(d.world(), canvas);
            } else {
                d.game->draw(canvas);
            }
            ASSERT_FALSE(canvas.texts.empty()) << what;
            for (const auto& t : canvas.texts)
                EXPECT_GE(t.size * fontRoleEntry(t.role).size, 48) << what << ": " << t.line;
            if (c.panelOnly) {
                const auto shows = [&](const std::string& part) {
                    for (const auto& t : canvas.texts)
                        if (t.line.find(part) != std::string::npos) return true;
                    return false;
                };
                EXPECT_TRUE(shows(std::string(achievementName(1, taal)))) << what << ": the badge's name whole";
                EXPECT_TRUE(shows("Alexandra")) << what;
            }
        }
    }
}

}  // namespace
}  // namespace tk

namespace tk {
namespace {

// Reduced motion: one flag in the shared state, read by every animation.
// The board waiting for a throw: how many of frames 100..190 differ from the one before.
int changedFramesOfTheWaitingBoard(const std::string& settings) {
    Driver d(5, settings);
    d.start();
    d.frames(100);  // the turn banner has come and gone
    RecordingCanvas measure;
    DrawList before(measure), now(measure);
    d.game->draw(before);
    int changed = 0;
    for (int i = 0; i < 90; ++i) {
        d.frames(1);
        now.clear();
        d.game->draw(now);
        if (!now.sameDrawing(before)) ++changed;
        std::swap(before, now);
    }
    return changed;
}

TEST(ReducedMotion, TheWaitingBoardDrawsTheSamePictureFrameAfterFrame) {
    EXPECT_GT(changedFramesOfTheWaitingBoard("[settings]\nrustig = 0\n"), 60) << "the die beats as it waits";
    EXPECT_EQ(changedFramesOfTheWaitingBoard("[settings]\nrustig = 1\n"), 0);
}

TEST(ReducedMotion, CardsBannersNotesAndTheBuddyKeepStill) {
    Driver d(5, "[settings]\nrustig = 1\n");
    d.start();
    d.clearRing();
    // The turn banner shows whole from its first frame, not fading in.
    RecordingCanvas banner;
    d.first<TurnBanner>()->draw(d.world(), banner);
    ASSERT_EQ(banner.images.size(), 1u);
    EXPECT_EQ(banner.images[0].alpha, 1);
    // A throw: no tumble, and the cap slides along the cells without hopping up.
    RecordingCanvas seen;
    d.game->draw(seen);
    d.tap("dobbelsteen");
    const auto tumble = d.game->look.dieTumble(d.world().frameCount());
    EXPECT_EQ(tumble.angle, 0);
    EXPECT_EQ(tumble.lift, 0);
    Driver lively(5);
    lively.start();
    lively.clearRing();
    lively.game->draw(seen);
    lively.tap("dobbelsteen");
    ASSERT_EQ(lively.first<Die>()->Roll, d.first<Die>()->Roll) << "the same throw";
    RecordingCanvas c;
    for (int i = 0; i < 2; ++i) {
        d.frames(1);
        lively.frames(1);
        d.game->draw(c);
        lively.game->draw(c);
        const auto calm = d.game->look.pawnPlace(*d.first<Pawn>(), d.world().frameCount());
        const auto hop = lively.game->look.pawnPlace(*lively.first<Pawn>(), lively.world().frameCount());
        ASSERT_TRUE(calm.hopping && hop.hopping);
        EXPECT_EQ(calm.x, hop.x);
        EXPECT_GT(calm.y, hop.y + 10) << "no arc above the cells";
    }
    // A card of a throw is in its place the first time it shows: it does not fly in.
    Driver cards(8, "[settings]\nrustig = 1\n");
    cards.start();
    cards.clearRing();
    for (int col = 1; col <= 6; ++col) cards.world().createKind("vraag_opdracht", ring::cellX(col), ring::cellY(9));
    cards.frames(1);
    cards.game->draw(c);
    cards.release("dobbelsteen");
    cards.frames(1);
    ASSERT_NE(cards.world().firstOfKind("vragen_kaart"), nullptr);
    bool shown = false;
    for (int i = 0; i < 40 && !shown; ++i) {
        RecordingCanvas f;
        cards.game->draw(f);
        for (const auto& img : f.images)
            if (img.name == "card_vraag") {
                shown = true;
                EXPECT_EQ(img.x, 960);
                EXPECT_EQ(img.y, 540);
            }
        cards.frames(1);
    }
    EXPECT_TRUE(shown);
    // On the main menu the buddy stands on its first picture, through its winks.
    Driver menu(5, "[settings]\nrustig = 1\n");
    menu.start(screens::kMenu);
    for (int i = 0; i < 600; ++i) {
        menu.frames(1);
        RecordingCanvas m;
        menu.world().firstOfKind("buddy")->draw(menu.world(), m);
        ASSERT_EQ(m.images.size(), 1u);
        ASSERT_EQ(m.images[0].name, "buddy");
        ASSERT_EQ(m.images[0].frame, 0) << "frame " << i;
    }
}

TEST(ReducedMotion, TheOptionIsStoredAsRustigAndReadBack) {
    Driver d(1, "[settings]\ntaal = 3\n");
    d.start(screens::kOptions);
    ASSERT_FALSE(d.state().reducedMotion());
    RecordingCanvas labels;
    d.game->draw(labels);
    EXPECT_NE(labels.findText("Weniger Bewegung"), nullptr);
    EXPECT_NE(labels.findText("Lautstärke"), nullptr);
    d.tap("rustig_onoff");
    EXPECT_TRUE(d.state().reducedMotion());
    EXPECT_NE(d.dir.read("data.ini").find("rustig = 1"), std::string::npos);
    RecordingCanvas on;
    d.world().firstOfKind("rustig_onoff")->draw(d.world(), on);
    EXPECT_NE(on.findText("An"), nullptr);
    d.tap("rustig_onoff");
    EXPECT_FALSE(d.state().reducedMotion());
    EXPECT_NE(d.dir.read("data.ini").find("rustig = 0"), std::string::npos);
    for (auto [taal, words] : {std::pair{"1", "Minder beweging"}, std::pair{"2", "Reduce motion"}}) {
        Driver other(1, std::string("[settings]\ntaal = ") + taal + "\n");
        other.start(screens::kOptions);
        RecordingCanvas c;
        other.game->draw(c);
        EXPECT_NE(c.findText(words), nullptr) << taal;
    }
}

}  // namespace
}  // namespace tk

namespace tk {
namespace {

// Every caption of every control, on every screen and in every language, is at least 48
// layout pixels high: 18 CSS pixels on a phone held sideways.
TEST(Look, EveryCaptionIsReadableOnAPhone) {
    for (const double taal : {1.0, 2.0, 3.0})
        for (const auto& screen : test::screenStates()) {
            Driver d(3);
            screen.setUp(d);
            d.state().taal = taal;
            d.frames(2);
            for (auto* e : d.world().live()) {
                if (!e->visible || !isControl(*e)) continue;
                RecordingCanvas c;
                e->draw(d.world(), c);
                for (const auto& t : c.texts)
                    EXPECT_GE(t.size * fontRoleEntry(t.role).size, 47.5)
                        << screen.name << " / " << e->kind << " in language " << taal << ": " << t.line;
            }
        }
}

}  // namespace
}  // namespace tk
