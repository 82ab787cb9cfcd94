// The screens around the board: the main menu and the way between screens, the set-up
// screen with its name prompts, the options and information screens, and what each of
// them stores in "data.ini" and when.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <set>
#include <functional>

#include "board/pawn.h"
#include "screens/question.h"
#include "driver.h"
#include "typeset/utf8.h"
#include "storage/ini_store.h"
#include "typeset/text_layout.h"
#include "recording_canvas.h"
#include "screens/info_screen.h"
#include "screens/setup_seats.h"
#include "state/pawn_colours.h"

namespace tk {
namespace {

using test::Driver;

// Every key of a settings file in which nothing is missing, so the main menu's entry
// writes nothing and the file's bytes can be compared.
std::string fullSettings(const std::string& extra = "") {
    // The defaults the tests count on: aantalspelers is one less than the number of players, so 2
    // means three seats in play; the six seats hold the colour indexes 0 to 5, all different; and
    // pauze = 0 means that no saved game is on offer.
    std::string s =
        "[player]\nplayer1 = Ann\nplayer2 = Bo\nplayer3 = Cy\nplayer4 = Di\nplayer5 = Ed\nplayer6 = Fay\n"
        "[settings]\naantalspelers = 2\ntaal = 1\ngeluid = 1\nvibr = 1\n"
        "[pauze]\npauze = 0\n[bord]\nkeuze = 1\n"
        "[dopjes]\nkleur1 = 0\nkleur2 = 1\nkleur3 = 2\nkleur4 = 3\nkleur5 = 4\nkleur6 = 5\n";
    // The extra text goes last and may repeat a section and key from above; the later value is the
    // one the game uses. With "[settings]\ntaal = 2\n" added, the file holds taal = 1 and then
    // taal = 2, and the menu comes up in English.
    return s + extra;
}

// A value as it stands in the data folder's "data.ini".
std::string stored(Driver& d, const std::string& section, const std::string& key) {
    // Opens the file anew at each call, so the answer is what is on disk at that moment and not
    // what the game holds in memory. The fallback "(missing)" lets a key that is absent show up in
    // a failed comparison.
    IniStore ini;
    ini.open(d.dir.file("data.ini"));
    return ini.readText(section, key, "(missing)");
}

std::string screen(Driver& d) { return d.world().screenName(); }
bool has(Driver& d, const std::string& kind) { return d.world().firstOfKind(kind) != nullptr; }
template <typename T>
T* element(Driver& d, const std::string& kind) {
    // Null in two cases: the world has no element of this kind, or it has one whose class is not
    // T. The kind has to name an element of the class asked for.
    return dynamic_cast<T*>(d.world().firstOfKind(kind));
}
// The last entry of the open prompts counts as the newest, and 0 stands for none open. Tests that
// open two prompts read the id after each tap, because the next one hides it from this function.
int latestPrompt(Driver& d) {
    const auto& open = d.world().prompts().openPrompts();
    return open.empty() ? 0 : open.back().id;
}

// Opens the set-up screen from the main menu, as players do.
void toSetup(Driver& d) {
    // Starts the driver itself, so it is called on one that has not been started yet. The ASSERT
    // below leaves this helper only: gtest goes on with the calling test, which then reports
    // follow-on failures as well.
    d.start(screens::kMenu);
    d.tap("speel_spel");
    ASSERT_EQ(screen(d), screens::kSetup);
}

// Walks a table of triggers, one new driver and data folder per row, so no row sees what another
// stored or changed. Three things are checked after the trigger: the screen reached, the number of
// quits and, for rows that store nothing, the bytes of the settings file.
TEST(ScreenMap, EveryTriggerLeadsWhereItShouldAndStoresOnlyWhatItShould) {
    // One way out of a screen. The trigger's text names the row in failure messages and also picks
    // out the quit row; from and to are equal where the trigger must leave the player where they
    // are.
    struct Row {
        const char* from;
        const char* trigger;
        std::function<void(Driver&)> act;
        const char* to;
        bool stores;  // writes "data.ini"; every other trigger leaves it byte for byte
    };
    const Row rows[] = {
        {screens::kMenu, "new game", [](Driver& d) { d.tap("speel_spel"); }, screens::kSetup, false},
        {screens::kMenu, "information", [](Driver& d) { d.tap("uitleg"); }, screens::kInfo, false},
        {screens::kMenu, "options", [](Driver& d) { d.tap("opties"); }, screens::kOptions, false},
        {screens::kMenu, "achievements", [](Driver& d) { d.tap("archievements"); }, screens::kAchievements, false},
        {screens::kAchievements, "back key", [](Driver& d) { d.key(Key::back); }, screens::kMenu, false},
        {screens::kAchievements, "back button", [](Driver& d) { d.tap("terug_prestaties"); }, screens::kMenu, false},
        {screens::kMenu, "back key", [](Driver& d) { d.key(Key::back); }, screens::kMenu, false},
        {screens::kMenu, "quit", [](Driver& d) { d.tap("exit"); }, screens::kMenu, false},
        {screens::kSetup, "start", [](Driver& d) { d.tap("start"); }, screens::kBoard, true},
        {screens::kSetup, "back key", [](Driver& d) { d.key(Key::back); }, screens::kMenu, true},
        {screens::kOptions, "Back button", [](Driver& d) { d.tap("terugnaarmenu"); }, screens::kMenu, true},
        {screens::kOptions, "back key", [](Driver& d) { d.key(Key::back); }, screens::kMenu, false},
        {screens::kInfo, "back key", [](Driver& d) { d.key(Key::back); }, screens::kMenu, false},
        {screens::kInfo, "back button", [](Driver& d) { d.tap("terug_info"); }, screens::kMenu, false},
        {screens::kWalkTheLine, "back key", [](Driver& d) { d.key(Key::back); }, screens::kWalkTheLine, false},
        {screens::kWhereIsMyBeer, "back key", [](Driver& d) { d.key(Key::back); }, screens::kWhereIsMyBeer, false},
    };
    for (const auto& row : rows) {
        Driver d(1, fullSettings());
        d.start(row.from);
        ASSERT_EQ(screen(d), row.from);
        // Read after the start and before the trigger, so a write made while entering the first
        // screen is not laid at the trigger's door.
        const std::string before = d.dir.read("data.ini");
        row.act(d);
        EXPECT_EQ(screen(d), row.to) << row.from << " / " << row.trigger;
        // Converting to std::string makes this compare the characters and not two pointers. The
        // quit row must ask to quit exactly once while the screen stays the main menu; the other
        // rows, the back key on the main menu among them, must not ask at all.
        EXPECT_EQ(d.quits, std::string(row.trigger) == "quit" ? 1 : 0) << row.from << " / " << row.trigger;
        if (!row.stores) {
            EXPECT_EQ(d.dir.read("data.ini"), before) << row.from << " / " << row.trigger;
        }
    }
}

// Key down and key up are sent apart, with three frames between them. A screen that acted on the
// press would already be gone at the first check; one that ignored the release would fail the
// second.
TEST(ScreenMap, TheBackKeyActsWhenItIsReleased) {
    for (const char* from : {screens::kSetup, screens::kOptions, screens::kInfo}) {
        Driver d(1, fullSettings());
        d.start(from);
        d.keyDown(Key::back);
        d.frames(3);
        EXPECT_EQ(screen(d), from) << "held down";
        d.keyUp(Key::back);
        d.frames(1);
        EXPECT_EQ(screen(d), screens::kMenu) << from;
    }
}

TEST(ScreenMap, TheProgramOpensOnTheMainMenuInTheStoredLanguage) {
    // The file holds taal twice, 1 and then 2, so English captions show that the stored value was
    // read and that the Dutch start texts did not stay.
    Driver d(1, fullSettings("[settings]\ntaal = 2\n"));
    d.start(screens::kMenu);
    // Already in the frame of the start, before anything is drawn.
    EXPECT_EQ(screen(d), screens::kMenu);
    EXPECT_EQ(d.state().text(TextKey::newgame), "NEW GAME");
    test::RecordingCanvas canvas;
    d.game->draw(canvas);
    for (const char* caption : {"NEW GAME", "INFORMATION", "SETTINGS", "ACHIEVEMENTS", "QUIT GAME"}) {
        const auto* t = canvas.findText(caption);
        ASSERT_NE(t, nullptr) << caption;
        EXPECT_EQ(t->color, colors::white);
        EXPECT_EQ(t->role, FontRole::button);
    }
    EXPECT_EQ(canvas.findText("CONTINUE"), nullptr);
    // rfind with position 0 asks whether the name begins with "backdrop_menu"; what follows that
    // prefix is left open.
    EXPECT_EQ(d.world().background(0).image.rfind("backdrop_menu", 0), 0u) << d.world().background(0).image;
}

TEST(MainMenu, EveryEntryStartsTheGameOverAndReloadsTheFile) {
    Driver d(1, fullSettings());
    d.start(screens::kMenu);
    const std::string before = d.dir.read("data.ini");
    // A reference to the shared state, so the values read after the return to the main menu are
    // those of the restart. A copy would keep the values typed in below.
    auto& s = d.state();
    s.coins[2] = 9;
    s.glas[1] = 1;
    s.beurt = 3;
    s.debug = 1;
    s.volmin = s.minigame = 1;
    s.aantalspelers = 5;
    s.player[1] = "typed, not stored";
    // Going to the information screen and back is the shortest way to enter the main menu a second
    // time. Coins, glasses, turn and flags must then be back at their start values, while the
    // count and the names come from the file again.
    d.tap("uitleg");
    d.key(Key::back);
    ASSERT_EQ(screen(d), screens::kMenu);
    EXPECT_EQ(s.coins[2], 2);
    EXPECT_EQ(s.glas[1], 5);
    EXPECT_EQ(s.beurt, 1);
    EXPECT_EQ(s.debug, 0);
    EXPECT_EQ(s.volmin, 0);
    EXPECT_EQ(s.minigame, 0);
    EXPECT_EQ(s.aantalspelers, 2);
    EXPECT_EQ(s.player[1], "Ann");
    EXPECT_EQ(d.dir.read("data.ini"), before) << "a file that holds every key is left alone";
}

TEST(MainMenu, ASavedGameOffersContinueWhichClearsTheFlag) {
    // The flag alone announces a saved game; no snapshot is put in the folder. That lets one test
    // see both the continue button and what happens when there is nothing to load.
    Driver d(1, fullSettings("[pauze]\npauze = 1\n"));
    d.start(screens::kMenu);
    // The exchange happens before the first drawing, at the new game button's place.
    EXPECT_FALSE(has(d, "speel_spel"));
    ASSERT_TRUE(has(d, "doorgaan"));
    EXPECT_EQ(d.world().firstOfKind("doorgaan")->x, 960);
    test::RecordingCanvas canvas;
    d.game->draw(canvas);
    EXPECT_NE(canvas.findText("DOORGAAN"), nullptr);
    // New game stays on offer beside it, smaller, and asks first.
    ASSERT_NE(canvas.findText("NIEUW SPEL"), nullptr);
    EXPECT_EQ(canvas.findText("NIEUW SPEL")->role, FontRole::smallButton);

    d.tap("doorgaan");
    EXPECT_NE(d.dir.read("data.ini").find("pauze = 0"), std::string::npos) << d.dir.read("data.ini");
    // Without a snapshot the program stays on the main menu; new game takes the place
    // of continue at once, and the message that says why stands clear of every button.
    EXPECT_EQ(screen(d), screens::kMenu);
    EXPECT_FALSE(has(d, "doorgaan"));
    EXPECT_FALSE(has(d, "nieuw_spel"));
    ASSERT_TRUE(has(d, "speel_spel"));
    EXPECT_EQ(d.world().firstOfKind("speel_spel")->x, 960);
    test::RecordingCanvas after;
    d.game->draw(after);
    // The message in as many lines as it takes, every word of it shown.
    std::string said;
    // Collects the red message lines in drawing order and joins them with one space, so the
    // sentence compares equal wherever it was broken. Other texts, and messages in another colour,
    // are passed over.
    for (const auto& message : after.texts) {
        if (message.role != FontRole::message || message.color != colors::red) continue;
        said += (said.empty() ? "" : " ") + message.line;
        // An estimate of the space a line covers: 20 units a byte times the text's size, and 40
        // high. The whole sentence has 44 bytes, so on one line at size 1 it would count as 880
        // wide.
        const Box text{message.left, message.top, message.left + 20.0 * message.size * message.line.size(),
                       message.top + 40};
        for (auto* e : d.world().live()) {
            // Hidden buttons and elements that are no buttons may lie under the text; what matters
            // is that no button on show is covered by it.
            if (dynamic_cast<Button*>(e) && e->visible) {
                EXPECT_FALSE(overlaps(text, e->shape())) << e->kind << " under the message";
            }
        }
    }
    EXPECT_EQ(said, "Het opgeslagen spel kon niet worden geladen.");
    d.tap("speel_spel");
    EXPECT_EQ(screen(d), screens::kSetup);
}

// Nothing loses a game at one tap. The pause menu's Menu asks first: while it asks, no
// other button takes a touch; Cancel and the back key leave the pause menu as it was,
// Stop ends the game. With a saved game the smaller new game asks first too, and the
// saved game is dropped only when the set-up screen's start is pressed.
TEST(Questions, StoppingAGameAndStartingOverASavedOneAskFirst) {
    // The texts one language must show: stop is the question of the pause menu, lost the one about
    // the saved game, and yesStop and cancel are the captions of the two answers.
    struct Case {
        double taal;
        const char* stop;
        const char* lost;
        const char* yesStop;
        const char* cancel;
    };
    for (const Case c : {Case{1, "Spel stoppen? Het spel gaat verloren.", "Het opgeslagen spel gaat verloren.", "Stoppen",
                              "Annuleren"},
                         Case{2, "Stop the game? The game will be lost.", "The saved game will be lost.", "Stop",
                              "Cancel"}}) {
        // The cast matters: std::to_string of a double would write "1.000000" into the file, where
        // the settings hold a plain "1".
        Driver d(1, fullSettings("[settings]\ntaal = " + std::to_string(static_cast<int>(c.taal)) + "\n"));
        toSetup(d);
        d.tap("start");
        d.key(Key::back);
        ASSERT_EQ(screen(d), screens::kPause);
        d.tap("menu_knop");
        EXPECT_EQ(screen(d), screens::kPause) << "one tap ends nothing";
        ASSERT_TRUE(has(d, "bevestig_ja"));
        test::RecordingCanvas asked;
        d.game->draw(asked);
        EXPECT_NE(asked.findText(c.stop), nullptr) << c.taal;
        EXPECT_NE(asked.findText(c.yesStop), nullptr) << c.taal;
        EXPECT_NE(asked.findText(c.cancel), nullptr) << c.taal;
        d.tap("terug_knop");  // hidden under the question: no touch reaches it
        EXPECT_EQ(screen(d), screens::kPause);
        d.tap("bevestig_nee");
        // After Cancel the answer button is gone from the world and not merely hidden, while the
        // menu's own button, which was hidden all along, is visible again. The second round does
        // the same by the back key.
        EXPECT_FALSE(has(d, "bevestig_ja"));
        EXPECT_TRUE(d.world().firstOfKind("terug_knop")->visible) << "cancel shows the menu again";
        d.tap("menu_knop");
        d.key(Key::back);
        EXPECT_EQ(screen(d), screens::kPause) << "the back key cancels the question, and only that";
        EXPECT_FALSE(has(d, "bevestig_ja"));
        d.tap("save_game");
        // The way back to the main menu after saving takes frames of its own, so 31 are run before
        // the screen is checked. The tests below that save a game wait just as long.
        d.frames(31);
        ASSERT_EQ(screen(d), screens::kMenu);
        ASSERT_EQ(stored(d, "pauze", "pauze"), "1");

        // A saved game: continue in new game's place, and the smaller new game that asks.
        EXPECT_TRUE(has(d, "doorgaan"));
        ASSERT_TRUE(has(d, "nieuw_spel"));
        d.tap("nieuw_spel");
        EXPECT_EQ(screen(d), screens::kMenu);
        test::RecordingCanvas lost;
        d.game->draw(lost);
        EXPECT_NE(lost.findText(c.lost), nullptr) << c.taal;
        d.tap("bevestig_nee");
        EXPECT_EQ(screen(d), screens::kMenu);
        // Asked a second time and now confirmed. The answer opens the set-up screen and leaves the
        // stored flag at 1, which is why the back key can still return to a menu that offers the
        // saved game.
        d.tap("nieuw_spel");
        d.tap("bevestig_ja");
        ASSERT_EQ(screen(d), screens::kSetup);
        EXPECT_EQ(stored(d, "pauze", "pauze"), "1") << "the set-up screen alone drops nothing";
        d.key(Key::back);
        ASSERT_EQ(screen(d), screens::kMenu);
        EXPECT_TRUE(has(d, "doorgaan")) << "backing out of the set-up keeps the saved game";
        d.tap("nieuw_spel");
        d.tap("bevestig_ja");
        d.tap("start");
        EXPECT_EQ(screen(d), screens::kBoard);
        EXPECT_EQ(stored(d, "pauze", "pauze"), "0") << "start dropped the saved game";

        // And Stop ends the game with a full restart.
        d.key(Key::back);
        d.tap("menu_knop");
        d.tap("bevestig_ja");
        // The flag was dropped by start, so the menu now shows the ordinary new game button and
        // not continue.
        EXPECT_EQ(screen(d), screens::kMenu);
        EXPECT_TRUE(has(d, "speel_spel"));
    }
}

TEST(MainMenu, ContinueBringsBackTheSavedGameOnce) {
    Driver d(1, fullSettings());
    toSetup(d);
    d.tap("start");
    // A value unlike the start value of 2, so the two steps can be told apart: 2 on the main menu
    // shows the restart, and 7 on the board can come only from the saved game.
    d.state().coins[1] = 7;
    d.key(Key::back);
    ASSERT_EQ(screen(d), screens::kPause);
    d.tap("save_game");
    d.frames(31);
    ASSERT_EQ(screen(d), screens::kMenu);
    EXPECT_EQ(d.state().coins[1], 2) << "the main menu's entry started the shared state over";
    d.tap("doorgaan");
    EXPECT_EQ(screen(d), screens::kBoard);
    EXPECT_EQ(d.state().coins[1], 7);
    // Continuing uses the offer up: the flag is back at 0 on disk, so another start of the program
    // would not offer this game again.
    EXPECT_EQ(stored(d, "pauze", "pauze"), "0");
}

// The saved board rests in memory after Save, also when its file is then lost; a new
// game from the set-up screen's start must not walk back into it.
TEST(Setup, StartAfterASavedGameBuildsAFreshBoard) {
    Driver d(1, fullSettings());
    toSetup(d);
    d.tap("start");
    // Three pawns for the stored count of 2. The new game further down uses five players, so a
    // board left over from this one would give itself away by its number of pawns.
    ASSERT_EQ(d.world().each<Pawn>().size(), 3u);
    d.key(Key::back);
    d.tap("save_game");
    d.frames(31);
    ASSERT_EQ(screen(d), screens::kMenu);
    ASSERT_NE(d.world().keptScreen(screens::kBoard), nullptr) << "the saved board rests";
    // The saved game is lost on disk, so Continue gives way to a new game.
    std::filesystem::remove(d.dir.file("pauze.dat"));
    d.tap("doorgaan");
    // A visit to the options brings a further entry of the main menu. The old board outlives that
    // too, so it is the start button of the set-up screen that has to get rid of it.
    d.tap("opties");
    d.key(Key::back);
    ASSERT_NE(d.world().keptScreen(screens::kBoard), nullptr) << "the saved board still rests";
    d.tap("speel_spel");
    d.press("5spelers");
    d.frames(1);
    d.tap("start");
    ASSERT_EQ(screen(d), screens::kBoard);
    EXPECT_EQ(d.world().each<Pawn>().size(), 5u) << "the board of the new count";
}

// The language number is changed in memory, without the options screen, and one frame is enough
// for the captions to follow. Numbers 1 to 3 have a table; 4 has none, and then nothing is
// replaced.
TEST(MainMenu, TheLanguageTableIsAppliedEveryFrame) {
    Driver d(1, fullSettings());
    d.start(screens::kMenu);
    EXPECT_EQ(d.state().text(TextKey::exitgame), "STOPPEN");
    d.state().taal = 2;
    d.frames(1);
    EXPECT_EQ(d.state().text(TextKey::exitgame), "QUIT GAME");
    d.state().taal = 3;
    d.frames(1);
    EXPECT_EQ(d.state().text(TextKey::exitgame), "BEENDEN");
    d.state().taal = 4;  // no table: the texts applied last stay
    d.frames(1);
    EXPECT_EQ(d.state().text(TextKey::exitgame), "BEENDEN");
}

TEST(MainMenu, TheAchievementsButtonPressesThenOpensTheAchievements) {
    Driver d(1, fullSettings());
    d.start(screens::kMenu);
    const std::string before = d.dir.read("data.ini");
    // Press and release are sent apart, so the pressed picture, frame 1, can be seen before the
    // screen changes on the release.
    d.press("archievements");
    d.frames(1);
    EXPECT_EQ(d.world().firstOfKind("archievements")->frame, 1);
    EXPECT_EQ(screen(d), screens::kMenu) << "a press alone goes nowhere";
    d.release("archievements");
    d.frames(1);
    EXPECT_EQ(screen(d), screens::kAchievements);
    EXPECT_EQ(d.dir.read("data.ini"), before);
    EXPECT_FALSE(std::filesystem::exists(d.dir.file("stats.json"))) << "looking writes nothing";
}

TEST(FullRestart, TheWinPanelLeadsToTheMainMenuAndLeavesBothFilesAlone) {
    // Both buttons of the win panel must do the same, so each gets a whole game of its own with a
    // new folder.
    for (const char* button : {"menu_button", "opnieuwspelen_button"}) {
        Driver d(1, fullSettings());
        // Not a snapshot the game could load, only bytes to compare afterwards. As the flag in the
        // settings is 0, the main menu still offers a plain new game.
        d.dir.write("pauze.dat", "{\"a saved game\": 1}");
        toSetup(d);
        d.tap("start");
        ASSERT_EQ(screen(d), screens::kBoard);
        // Read once the board is open, because pressing start writes the set-up to this file. From
        // here to the main menu nothing may change in it.
        const std::string ini = d.dir.read("data.ini");
        // An empty glass ends the game: the next frame finds it and brings the win panel, whose
        // buttons the test then taps. The new game at the end must have glass 2 back at 5 and no
        // panel.
        d.state().glas[2] = 0;
        d.frames(1);
        d.tap(button);
        EXPECT_EQ(screen(d), screens::kMenu) << button;
        EXPECT_EQ(d.dir.read("data.ini"), ini);
        EXPECT_EQ(d.dir.read("pauze.dat"), "{\"a saved game\": 1}");
        // The board is no longer kept: the next game starts on a fresh one.
        d.tap("speel_spel");
        d.tap("start");
        EXPECT_TRUE(d.world().ofKind("win_panel").empty());
        EXPECT_EQ(d.state().glas[2], 5);
    }
}

// kleur holds a seat's colour as an index and kl the colour it stands for. The stored 4 and 8
// differ from the start colour at index 0, so it can be seen which entry turns the index into a
// colour: the set-up screen, or the board when it is opened without one.
TEST(Setup, ColoursAreResolvedByTheSetUpScreenOrByATheBoardOpenedDirectly) {
    const std::string file = fullSettings("[dopjes]\nkleur1 = 4\nkleur2 = 8\n");
    {
        Driver d(1, file);
        d.start(screens::kMenu);
        EXPECT_EQ(d.state().kl[1], kPawnColours[0]) << "the start-up routine leaves the colours to the set-up";
        d.tap("speel_spel");
        EXPECT_EQ(d.state().kl[1], kPawnColours[4]) << "resolved before the screen is first drawn";
        EXPECT_EQ(d.state().kl[2], kPawnColours[8]);
        EXPECT_EQ(element<ColourPicker>(d, "dopje1")->kleur, kPawnColours[4]);
    }
    {
        Driver d(1, file);
        d.start(screens::kBoard);
        EXPECT_EQ(d.state().kl[1], kPawnColours[4]);
        EXPECT_EQ(d.state().kl[2], kPawnColours[8]);
    }
}

TEST(Setup, CountButtonsActOnThePressAndShowTheSeatsInPlay) {
    Driver d(1, fullSettings());
    toSetup(d);
    EXPECT_EQ(d.world().firstOfKind("3spelers")->frame, 1) << "the stored count 2 is three players";
    // A press with no release yet: the count, the pictures of both buttons and the seats all have
    // to follow in this one frame.
    d.press("5spelers");
    d.frames(1);
    EXPECT_EQ(d.state().aantalspelers, 4);
    EXPECT_EQ(d.world().firstOfKind("5spelers")->frame, 1);
    EXPECT_EQ(d.world().firstOfKind("3spelers")->frame, 0) << "in the same frame";
    for (int seat = 1; seat <= kSeats; ++seat) {
        // The state now holds 4, which is five players, so seats 1 to 5 show and seat 6 is hidden
        // along with its arrows.
        const bool inPlay = seat <= 5;
        const std::string n = std::to_string(seat);
        for (const std::string& kind : {"dopje" + n, "dopje" + n + "_arrow_left", "dopje" + n + "_arrow_right"})
            EXPECT_EQ(d.world().firstOfKind(kind)->visible, inPlay) << kind;
        // Seats 1 and 2 are in play at every count from 2 to 6, so the plate and the lock are
        // looked at from seat 3 on. A field's vast is 1 when it is locked, which goes with being
        // out of play.
        if (seat >= 3) {
            EXPECT_EQ(d.world().firstOfKind(SeatPlate::kindName(seat))->visible, inPlay) << seat;
            EXPECT_EQ(element<NameField>(d, seatKey("naam_player", seat))->vast, inPlay ? 0 : 1) << seat;
        }
    }
    EXPECT_TRUE(has(d, "bakc_player4")) << "seat 4's plate keeps the game's own spelling";

    test::RecordingCanvas canvas;
    d.game->draw(canvas);
    for (const char* name : {"Ann", "Bo", "Cy", "Di", "Ed"}) EXPECT_NE(canvas.findText(name), nullptr) << name;
    EXPECT_EQ(canvas.findText("Fay"), nullptr);
    // Two columns whose rows are level: seat 1 beside seat 4.
    EXPECT_EQ(canvas.findText("Ann")->top, canvas.findText("Di")->top);
    EXPECT_LT(canvas.findText("Ann")->left, canvas.findText("Di")->left);
    EXPECT_LT(canvas.findText("Ann")->top, canvas.findText("Bo")->top);
    EXPECT_NE(canvas.findText("SPEL INSTELLINGEN"), nullptr);
    EXPECT_NE(canvas.findText("Spelers:"), nullptr);
}

TEST(Setup, ArrowsStepRoundAndTheCapFollowsInTheSameFrame) {
    // One tap on an arrow of seat 1: stored is the index as written in the file, and after is the
    // index the seat must hold. The text form lets a case store something that is no colour, such
    // as 12 or 2.5; both must come to 0 after one step.
    struct Case {
        const char* stored;
        const char* arrow;
        double after;
    };
    // Three seats in play: seat 2 holds 1 and seat 3 holds 2; seats 4 to 6 (3, 4, 5) are
    // out of play and do not count.
    const Case cases[] = {
        {"0", "dopje1_arrow_left", 8}, {"8", "dopje1_arrow_right", 0}, {"4", "dopje1_arrow_left", 3},
        {"3", "dopje1_arrow_right", 4}, {"12", "dopje1_arrow_right", 0}, {"2.5", "dopje1_arrow_left", 0},
        {"3", "dopje1_arrow_left", 0},  // over 2 and 1, which seats 3 and 2 hold
        {"8", "dopje1_arrow_right", 0},
    };
    for (const auto& c : cases) {
        // Replaces the colour of seat 1 alone; the other seats keep 1 to 5. From 4 the left arrow
        // may stop at 3, which seat 4 holds, because seat 4 does not play. From 3 it has to pass 2
        // and 1 and ends at 0.
        Driver d(1, fullSettings(std::string("[dopjes]\nkleur1 = ") + c.stored + "\n"));
        toSetup(d);
        d.tap(c.arrow);
        EXPECT_EQ(d.state().kleur[1], c.after) << c.stored << " " << c.arrow;
        // The index, the resolved colour and the colour of the cap on show are checked together,
        // since a tap has to move all three at once.
        EXPECT_EQ(d.state().kl[1], kPawnColours[static_cast<std::size_t>(c.after)]);
        EXPECT_EQ(element<ColourPicker>(d, "dopje1")->kleur, kPawnColours[static_cast<std::size_t>(c.after)]);
    }
    // Seat 2 right from 1 with seat 1 on 2 and seat 3 on 3: straight to 4.
    Driver d(1, fullSettings("[dopjes]\nkleur1 = 2\nkleur2 = 1\nkleur3 = 3\n"));
    toSetup(d);
    d.tap("dopje2_arrow_right");
    EXPECT_EQ(d.state().kleur[2], 4);
    d.tap("dopje2_arrow_left");
    EXPECT_EQ(d.state().kleur[2], 1) << "back over 3 and 2";
}

TEST(Setup, NoTwoSeatsInPlayEverShareACap) {
    // Every arrow of every seat in play, many times round, for each count: after each
    // tap the seats in play hold different colours.
    for (int count = 2; count <= 6; ++count) {
        Driver d(1, fullSettings());
        toSetup(d);
        d.tap(std::to_string(count) + "spelers");
        for (int round = 0; round < 12; ++round)
            for (int seat = 1; seat <= count; ++seat) {
                // Every third round goes left and the others right, so both arrows meet seats
                // whose colours keep moving. Over the twelve rounds a seat gets eight taps to the
                // right and four to the left.
                d.tap("dopje" + std::to_string(seat) + (round % 3 == 2 ? "_arrow_left" : "_arrow_right"));
                // A set keeps one of each value, so its size equals the number of players only as
                // long as no two of them hold the same index.
                std::set<double> held;
                for (int other = 1; other <= count; ++other) held.insert(d.state().kleur[other]);
                ASSERT_EQ(held.size(), static_cast<std::size_t>(count)) << count << " players, round " << round;
            }
    }
}

TEST(Setup, ShuffleDealsEverySeatADifferentColour) {
    // Many clocks: every deal gives the six seats six different colours of the nine,
    // and over the deals every colour comes up for a seat.
    std::set<double> seen;
    for (std::uint64_t seed = 1; seed <= 40; ++seed) {
        // The driver's first argument is what the deal follows from: each seed gives its own deal,
        // and the same seed gives the same one again.
        Driver d(seed, fullSettings());
        toSetup(d);
        d.tap("shuffle_colors");
        std::set<double> deal;
        for (int seat = 1; seat <= kSeats; ++seat) {
            const double k = d.state().kleur[seat];
            // Indexes are stored as doubles, so besides the range 0 to 8 the value must be whole;
            // 2.5 would pass the range alone.
            EXPECT_TRUE(k >= 0 && k <= 8 && k == std::floor(k)) << k;
            deal.insert(k);
        }
        EXPECT_EQ(deal.size(), 6u) << "seed " << seed;
        seen.insert(d.state().kleur[1]);
        // A copy on purpose: the second shuffle writes into the same state, and a reference would
        // be compared with itself.
        const auto first = d.state().kleur;
        d.tap("shuffle_colors");
        EXPECT_EQ(d.state().kleur, first) << "seeded again from the same clock, the same colours";
    }
    EXPECT_EQ(seen.size(), 9u) << "seat 1 gets every colour over the deals";
}

TEST(Setup, AStoredSetUpWithEqualColoursIsMendedAtTheEntry) {
    // Seat 2 equal to seat 1 takes the next free colour; so does a later seat equal to
    // any earlier one, over every colour the other seats hold.
    Driver d(1, fullSettings("[dopjes]\nkleur1 = 2\nkleur2 = 2\nkleur3 = 2\nkleur4 = 7\nkleur5 = 8\nkleur6 = 7\n"));
    toSetup(d);
    const auto& k = d.state().kleur;
    EXPECT_EQ(k[1], 2);
    EXPECT_EQ(k[2], 3);
    EXPECT_EQ(k[3], 4);
    EXPECT_EQ(k[4], 7);
    EXPECT_EQ(k[5], 8);
    EXPECT_EQ(k[6], 0) << "round past 8, 7 and 8 being held";
    EXPECT_EQ(d.state().kl[2], kPawnColours[3]) << "the cap shows the mended colour";
    // Starting stores the mended set-up; a seat whose index is no colour is left alone.
    d.tap("start");
    EXPECT_EQ(stored(d, "dopjes", "kleur2"), "3");
    // The 12 of seat 2 matches no other seat and stays as it is. Seat 3 equals seat 1 and moves
    // from 1 to 2, which no other seat holds.
    Driver odd(1, fullSettings("[dopjes]\nkleur1 = 1\nkleur2 = 12\nkleur3 = 1\n"));
    toSetup(odd);
    EXPECT_EQ(odd.state().kleur[2], 12);
    EXPECT_EQ(odd.state().kleur[3], 2) << "equal to seat 1, stepped over nothing else";
}

TEST(Setup, StartStoresEveryChoiceAndTheBoardUsesThem) {
    Driver d(1, fullSettings());
    toSetup(d);
    d.press("4spelers");
    d.frames(1);
    // Seat 4 goes from 3 to 4 although seat 5 is stored with 4, because with four players seat 5
    // is out of play.
    d.tap("dopje4_arrow_right");
    d.tap("naam_player4");
    // The answer goes to the prompt by its id, and a frame is run before anything depends on the
    // new name. The tests below keep to the same order.
    d.answer(latestPrompt(d), true, "Zoë 🍺");
    d.frames(1);
    d.tap("start");
    ASSERT_EQ(screen(d), screens::kBoard);
    const std::string ini = d.dir.read("data.ini");
    EXPECT_NE(ini.find("aantalspelers = 3"), std::string::npos) << ini;
    EXPECT_NE(ini.find("kleur4 = 4"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Zoë 🍺"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Fay"), std::string::npos) << "all six seats are written";
    EXPECT_EQ(d.world().each<Pawn>().size(), 4u);
    // Seats 1 to 3 keep their stored index, one less than the seat number; seat 4 must show the
    // colour at 4 picked with its arrow.
    for (int seat = 1; seat <= 4; ++seat)
        EXPECT_EQ(d.state().kl[seat], kPawnColours[static_cast<std::size_t>(seat == 4 ? 4 : seat - 1)]) << seat;
}

TEST(Setup, TheBackKeyStoresOnlyTheBoardChoiceAndTheChangesAreGone) {
    Driver d(1, fullSettings());
    toSetup(d);
    d.press("6spelers");
    d.frames(1);
    // With six in play seat 2 cannot take 0, which seat 1 holds, and goes round to 8. That is far
    // from the stored 1, so a change that was kept would show.
    d.tap("dopje2_arrow_left");
    d.tap("naam_player1");
    d.answer(latestPrompt(d), true, "Not kept");
    d.frames(1);
    // Set in the state directly, as a value that differs from the file. The back key writes this
    // one, and the main menu, which reloads the file, must find the 3 again; the count, the name
    // and the colour come back as they were stored.
    d.state().bordsp = 3;
    d.key(Key::back);
    ASSERT_EQ(screen(d), screens::kMenu);
    EXPECT_EQ(stored(d, "bord", "keuze"), "3");
    EXPECT_EQ(stored(d, "settings", "aantalspelers"), "2");
    EXPECT_EQ(stored(d, "player", "player1"), "Ann");
    EXPECT_EQ(stored(d, "dopjes", "kleur2"), "1");
    EXPECT_EQ(d.state().aantalspelers, 2);
    EXPECT_EQ(d.state().player[1], "Ann");
    EXPECT_EQ(d.state().kleur[2], 1);
    EXPECT_EQ(d.state().bordsp, 3);
}

TEST(NamePrompts, EachAnswerReachesOnlyTheFieldThatOpenedIt) {
    Driver d(1, fullSettings());
    toSetup(d);
    // Seat 4 is out of play at the stored count and its name field is locked, so the count has to
    // be raised before its prompt can be opened.
    d.tap("4spelers");
    d.tap("naam_player3");
    const int three = latestPrompt(d);
    d.tap("naam_player4");
    const int four = latestPrompt(d);
    ASSERT_NE(three, four);
    ASSERT_EQ(d.world().prompts().openPrompts().size(), 2u);
    EXPECT_EQ(d.world().prompts().openPrompts()[0].caption, "Naam speler 3");
    EXPECT_EQ(d.world().prompts().openPrompts()[1].caption, "Naam speler 4");
    // The prompt opens empty even though seat 4 already has a name, Di.
    EXPECT_EQ(d.world().prompts().openPrompts()[1].defaultText, "");
    // Answered in reverse order.
    d.answer(four, true, "Vier");
    d.frames(1);
    d.answer(three, true, "Drie");
    d.frames(1);
    // Each name stands at its own seat although the answers came in the other order, so an answer
    // finds its field by the prompt's id and not by its turn.
    EXPECT_EQ(d.state().player[3], "Drie");
    EXPECT_EQ(d.state().player[4], "Vier");
    EXPECT_TRUE(d.world().prompts().openPrompts().empty());
}

// A second tap on the same field replaces the prompt it waits for. The newer answer is given first
// and the older one after it, so a field that still listened to the first would end up with
// "First".
TEST(NamePrompts, OnlyTheLatestPromptOfAFieldCounts) {
    Driver d(1, fullSettings());
    toSetup(d);
    d.tap("naam_player1");
    const int first = latestPrompt(d);
    d.tap("naam_player1");
    const int second = latestPrompt(d);
    d.answer(second, true, "Second");
    d.frames(1);
    d.answer(first, true, "First");
    d.frames(1);
    EXPECT_EQ(d.state().player[1], "Second");
}

TEST(NamePrompts, CancelledEmptyLateAndUnknownAnswersChangeNothing) {
    Driver d(1, fullSettings());
    toSetup(d);
    d.tap("naam_player2");
    // The flag false means cancelled. A text is sent along all the same, and it must not be taken.
    d.answer(latestPrompt(d), false, "Cancelled");
    d.frames(1);
    d.tap("naam_player2");
    d.answer(latestPrompt(d), true, "");
    d.frames(1);
    // An id that belongs to no prompt opened here; the answer must pass without changing a name.
    d.answer(999, true, "Nobody's");
    d.frames(1);
    EXPECT_EQ(d.state().player[2], "Bo");

    // An answer after the screen was left is lost, also when the screen is entered again.
    d.tap("naam_player1");
    // The id is kept beyond the screen it belongs to. It is answered once on the main menu and
    // once on a newly entered set-up screen, whose name field must not take it for its own.
    const int left = latestPrompt(d);
    d.key(Key::back);
    d.answer(left, true, "Too late");
    d.frames(1);
    EXPECT_EQ(d.state().player[1], "Ann");
    d.tap("speel_spel");
    d.answer(left, true, "Too late");
    d.frames(1);
    EXPECT_EQ(d.state().player[1], "Ann");
}

TEST(NamePrompts, TheLockGovernsOpeningOnly) {
    Driver d(1, fullSettings());
    toSetup(d);
    d.tap("6spelers");
    d.tap("naam_player5");
    const int five = latestPrompt(d);
    // Lowering the count locks seat 5 while its prompt is still open. The lock is looked at when a
    // prompt is opened and not when an answer arrives, so the name is still taken.
    d.tap("3spelers");
    auto* field = element<NameField>(d, "naam_player5");
    EXPECT_EQ(field->vast, 1);
    d.answer(five, true, "Still mine");
    d.frames(1);
    EXPECT_EQ(d.state().player[5], "Still mine");
    // A locked field opens no prompt.
    field->onRelease(d.world());
    EXPECT_TRUE(d.world().prompts().openPrompts().empty());
}

// A name longer than any real one is cut, on a whole character, to what "data.ini" and
// "pauze.dat" are sized for.
TEST(NamePrompts, ANameLongerThanTheLimitIsCutOnAWholeCharacter) {
    Driver d(1, fullSettings());
    toSetup(d);
    d.tap("naam_player1");
    // One single byte before two-byte characters puts the character ends at odd lengths: 1, 3, 5
    // and so on. A plain cut at an even limit would then fall in the middle of an é.
    std::string longName = "A";
    while (longName.size() < kMaxNameBytes + 100) longName += "\xC3\xA9";  // é, é, ... past the limit
    d.answer(latestPrompt(d), true, longName);
    d.frames(1);
    const std::string& taken = d.state().player[1];
    EXPECT_LE(taken.size(), kMaxNameBytes);
    // At most one byte may be given up below the limit, as the characters at the cut are two bytes
    // long. A name cut much shorter than needed would fail here.
    EXPECT_GE(taken.size(), kMaxNameBytes - 1);
    EXPECT_EQ(longName.rfind(taken, 0), 0u) << "the name's start, as typed";
    EXPECT_TRUE(isValidUtf8(taken)) << "no character cut in two";
}

TEST(NamePrompts, TheCaptionIsDutchInDutchAndEnglishAndGermanInGerman) {
    // Pairs of a stored language and the caption it must give. Just 3 brings the German one;
    // English and the unknown 7 both get the Dutch caption.
    const std::pair<const char*, const char*> cases[] = {
        {"1", "Naam speler 2"}, {"2", "Naam speler 2"}, {"3", "Name von Spieler 2"}, {"7", "Naam speler 2"}};
    for (const auto& [taal, caption] : cases) {
        Driver d(1, fullSettings(std::string("[settings]\ntaal = ") + taal + "\n"));
        toSetup(d);
        d.tap("naam_player2");
        EXPECT_EQ(d.world().prompts().openPrompts().back().caption, caption) << taal;
    }
}

TEST(NamePrompts, NamesAreTakenAsTypedAndShownCutToTheirField) {
    Driver d(1, fullSettings());
    toSetup(d);
    const std::string longName(300, 'W');
    // Neither last byte can stand in UTF-8 here: 0xFF never occurs in it, and 0xC3 opens a
    // two-byte character that has no second byte. The state keeps both as they came; only the
    // drawing replaces them.
    const std::string damaged = "Bo\xFF\xC3";
    d.tap("naam_player1");
    d.answer(latestPrompt(d), true, longName);
    d.frames(1);
    d.tap("naam_player2");
    d.answer(latestPrompt(d), true, damaged);
    d.frames(1);
    EXPECT_EQ(d.state().player[1], longName);
    EXPECT_EQ(d.state().player[2], damaged);

    test::RecordingCanvas canvas;
    d.game->draw(canvas);
    // Both flags are checked after the loop. Without them the test would pass if neither name was
    // drawn at all, as the checks inside would never run.
    bool cut = false, replaced = false;
    for (const auto& t : canvas.texts) {
        if (t.line.rfind("WWW", 0) == 0) {
            cut = true;
            // The ellipsis is one character but three bytes in UTF-8, so the last three bytes are
            // compared.
            EXPECT_EQ(t.line.substr(t.line.size() - 3), "\xE2\x80\xA6");
            EXPECT_LE(canvas.textWidth(t.role, t.line), SeatRows::kNameRoom);
        }
        if (t.line == "Bo\xEF\xBF\xBD\xEF\xBF\xBD") replaced = true;
    }
    EXPECT_TRUE(cut);
    EXPECT_TRUE(replaced) << "each damaged byte shows as a replacement character";
}

TEST(Options, TheLanguageChangesAndIsStoredOnThePress) {
    Driver d(1, fullSettings());
    d.start(screens::kOptions);
    // No release is sent: the state, the file and the pictures of the buttons must all have
    // changed after the frame of the press.
    d.press("engels");
    d.frames(1);
    EXPECT_EQ(d.state().taal, 2);
    EXPECT_NE(d.dir.read("data.ini").find("taal = 2"), std::string::npos);
    EXPECT_EQ(d.world().firstOfKind("engels")->frame, 1);
    EXPECT_EQ(d.world().firstOfKind("nederlands")->frame, 0);
    test::RecordingCanvas canvas;
    d.game->draw(canvas);
    for (const char* text : {"SETTINGS", "Choice language:", "Sound on/off:", "Vibration on/off:", "Board design:", "BACK"})
        EXPECT_NE(canvas.findText(text), nullptr) << text;
    ASSERT_NE(canvas.findText("On"), nullptr);
    EXPECT_EQ(canvas.findText("On")->color, colors::darkGreen);
    EXPECT_EQ(canvas.findText("Aan"), nullptr);

    // The chosen one again changes nothing.
    const std::string stored = d.dir.read("data.ini");
    d.tap("engels");
    EXPECT_EQ(d.state().taal, 2);
    EXPECT_EQ(d.dir.read("data.ini"), stored);
    // The main menu afterwards is English from its first frame.
    d.key(Key::back);
    EXPECT_EQ(d.state().text(TextKey::newgame), "NEW GAME");
}

TEST(Options, TheGermanButtonActsOnThePressAndStoresThree) {
    // Sound is stored as 2, which is off, while vibration stays 1, so one drawing shows both
    // German words, "An" and "Aus", each in its own colour.
    Driver d(1, fullSettings("[settings]\ngeluid = 2\n"));
    d.start(screens::kOptions);
    d.press("duits");
    d.frames(1);
    EXPECT_EQ(d.state().taal, 3) << "on the press, before any release";
    EXPECT_NE(d.dir.read("data.ini").find("taal = 3"), std::string::npos);
    EXPECT_EQ(d.world().firstOfKind("duits")->frame, 1);
    EXPECT_EQ(d.world().firstOfKind("duits")->alpha, 1) << "no longer faded";
    EXPECT_EQ(d.world().firstOfKind("nederlands")->frame, 0);
    test::RecordingCanvas canvas;
    d.game->draw(canvas);
    for (const char* text : {"OPTIONEN", "Sprache wählen:", "Sound an/aus:", "Vibration an/aus:", "Spielbrett:", "Zurück"})
        EXPECT_NE(canvas.findText(text), nullptr) << text;
    ASSERT_NE(canvas.findText("An"), nullptr) << "vibration on";
    EXPECT_EQ(canvas.findText("An")->color, colors::darkGreen);
    ASSERT_NE(canvas.findText("Aus"), nullptr) << "sound off";
    EXPECT_EQ(canvas.findText("Aus")->color, colors::red);
    d.release("duits");
    d.key(Key::back);
    EXPECT_EQ(d.state().text(TextKey::newgame), "NEUES SPIEL");
}

// With 4 none of the three language buttons is shown as chosen and the title stays Dutch, but the
// words for on and off are English. A tap on a language button leads back to a number that has
// texts.
TEST(Options, ANumberWithoutALanguageAppliesNoTableAndSaysOnAndOff) {
    Driver d(1, fullSettings("[settings]\ntaal = 4\n"));
    d.start(screens::kOptions);
    for (const char* kind : {"nederlands", "engels", "duits"}) EXPECT_EQ(d.world().firstOfKind(kind)->frame, 0) << kind;
    EXPECT_EQ(d.state().text(TextKey::titelsettings), "OPTIES") << "the Dutch texts the game starts from";
    test::RecordingCanvas canvas;
    d.game->draw(canvas);
    EXPECT_NE(canvas.findText("On"), nullptr) << "a number without a catalog says On and Off";
    d.tap("nederlands");
    EXPECT_EQ(d.state().taal, 1);
    EXPECT_EQ(d.world().firstOfKind("nederlands")->frame, 1);
}

TEST(Options, TogglesSwitchAndStoreOnTheRelease) {
    // A value that is neither on, 1, nor off, 2. It counts as off, so the first switch turns it to
    // 1; from 1 a switch goes to 2, and from 2 back to 1, as the vibration button shows.
    Driver d(1, fullSettings("[settings]\ngeluid = 7\n"));
    d.start(screens::kOptions);
    test::RecordingCanvas canvas;
    d.game->draw(canvas);
    ASSERT_NE(canvas.findText("Uit"), nullptr) << "a value other than 1 shows off";
    EXPECT_EQ(canvas.findText("Uit")->color, colors::red);
    d.press("sound_onoff");
    d.frames(1);
    EXPECT_EQ(d.world().firstOfKind("sound_onoff")->frame, 1);
    EXPECT_EQ(d.state().geluid, 7) << "nothing before the release";
    d.release("sound_onoff");
    d.frames(1);
    EXPECT_EQ(d.state().geluid, 1);
    EXPECT_NE(d.dir.read("data.ini").find("geluid = 1"), std::string::npos);
    d.tap("vibratie_onoff");
    EXPECT_EQ(d.state().vibr, 2);
    EXPECT_NE(d.dir.read("data.ini").find("vibr = 2"), std::string::npos);
    d.tap("vibratie_onoff");
    EXPECT_EQ(d.state().vibr, 1);
}

// Two ways out of the same screen. The back key writes nothing, and the main menu then reloads the
// old design from the file; the screen's own button stores the choice, which then reaches the
// board.
TEST(Options, TheBoardDesignIsStoredByTheBackButtonOnly) {
    {
        Driver d(1, fullSettings());
        d.start(screens::kOptions);
        d.press("bordspel3");
        d.frames(1);
        EXPECT_EQ(d.state().bordsp, 3);
        EXPECT_EQ(d.world().firstOfKind("bordspel3")->frame, 1);
        EXPECT_EQ(d.world().firstOfKind("bordspel1")->frame, 0);
        d.key(Key::back);
        EXPECT_EQ(d.state().bordsp, 1) << "left by the back key, the design is lost";
        EXPECT_EQ(d.dir.read("data.ini"), fullSettings());
    }
    {
        Driver d(1, fullSettings());
        d.start(screens::kMenu);
        d.tap("opties");
        d.tap("bordspel3");
        d.tap("terugnaarmenu");
        EXPECT_EQ(d.state().bordsp, 3);
        EXPECT_NE(d.dir.read("data.ini").find("keuze = 3"), std::string::npos);
        d.tap("speel_spel");
        d.tap("start");
        // The background picture of the board carries the number of the stored design: keuze = 3
        // gives "bord3".
        EXPECT_EQ(d.world().background(1).image, "bord3");
    }
}

TEST(Info, TheRulesInEveryLanguageAtTheirAnchor) {
    for (const char* taal : {"1", "2", "3"}) {
        Driver d(1, fullSettings(std::string("[settings]\ntaal = ") + taal + "\n"));
        d.start(screens::kInfo);
        const std::string_view rules = rulesText(d.state().taal);
        ASSERT_FALSE(rules.empty());
        // Seven paragraphs, an empty line after the first and the sixth, the wish of
        // good luck on a line of its own.
        const auto lines = splitLines(rules);
        ASSERT_EQ(lines.size(), 10u);
        EXPECT_TRUE(lines[1].empty());
        EXPECT_TRUE(lines[7].empty());
        EXPECT_NE(std::string(rules).find("TAPKEIZER"), std::string::npos);
        EXPECT_NE(std::string(rules).find('5'), std::string::npos);

        // In the message font they come in two pages, the last paragraph on the second;
        // the page button turns to it and back, and each page stands at the anchor.
        const auto pages = rulesPages(rules);
        ASSERT_EQ(pages.size(), 2u);
        EXPECT_EQ(std::string(pages[1]), lines[8] + "\r\n" + lines[9]);
        int ruleLines = 0;
        std::string shown[2];
        // Three passes for two pages: the first, the second, and the first again after the button
        // has turned back. The tap at the end of a pass turns the page for the next one.
        for (int page = 0; page < 3; ++page) {
            test::RecordingCanvas canvas;
            d.game->draw(canvas);
            // Start values beyond any position on the screen, so the first line drawn sets both. A
            // line counts as 40 high.
            double top = 1e9, bottom = -1e9;
            for (const auto& t : canvas.texts) {
                if (t.role != FontRole::message) continue;
                // The third pass shows page one again and is left out, so the sum is that of the
                // two pages together.
                if (page < 2) ++ruleLines;
                shown[page % 2] += t.line;
                EXPECT_EQ(t.color, colors::white);
                const double w = canvas.textWidth(t.role, t.line);
                EXPECT_LE(w, 1800) << t.line;
                // The middle of each line must lie at 960 across, within half a unit, and the
                // middle of the whole block at 480 down. A page with fewer lines therefore begins
                // lower and not at a fixed top.
                EXPECT_NEAR(t.left + w / 2, 960, 0.5) << t.line;
                top = std::min(top, t.top);
                bottom = std::max(bottom, t.top + 40);
            }
            EXPECT_NEAR((top + bottom) / 2, 480, 0.5) << "page " << page + 1;
            const std::string t = taal;
            EXPECT_NE(canvas.findText(t == "1" ? "INFORMATIE" : t == "2" ? "INFORMATION" : "SPIELREGELN"), nullptr);
            EXPECT_NE(canvas.findText(page % 2 == 0 ? "1 / 2" : "2 / 2"), nullptr) << "the page shown";
            d.tap("uitleg_pagina");
        }
        // The text itself has ten lines, two of them empty. More than ten drawn lines can only
        // come from paragraphs broken over several lines.
        EXPECT_GT(ruleLines, 10) << "long paragraphs wrap";
        EXPECT_EQ(shown[0].find(lines[9]), std::string::npos) << "the wish of good luck is on page 2";
        EXPECT_NE(shown[1].find(lines[9]), std::string::npos);
        EXPECT_NE(shown[0].find(lines[0]), std::string::npos) << "the welcome on page 1";
    }
}

TEST(Info, ALanguageWithoutTextsShowsTheLastTitleAndNoRules) {
    Driver d(1, fullSettings());
    d.start(screens::kMenu);
    d.tap("uitleg");
    d.key(Key::back);
    // Set in memory while the main menu is open; the tap follows at once, so the information
    // screen opens with the 4. The first visit was in Dutch, and its title is the one still shown.
    d.state().taal = 4;
    d.tap("uitleg");
    test::RecordingCanvas canvas;
    d.game->draw(canvas);
    EXPECT_NE(canvas.findText("INFORMATIE"), nullptr);
    // The rules are drawn in the message role, so no text in that role means that no rules are
    // shown.
    for (const auto& t : canvas.texts) EXPECT_NE(t.role, FontRole::message) << t.line;
}

// A new player from a fresh data folder, by touch alone: four players with names and
// colours, a game to its end, the options in English, the rules and back, quit; then
// the program started again finds every choice.
TEST(Journey, SetUpPlayChangeTheLanguageReadTheRulesQuitAndComeBack) {
    // No settings are passed, so the program has to start from its own defaults.
    Driver d(5);
    d.start(screens::kMenu);
    d.tap("speel_spel");
    d.tap("4spelers");
    const char* names[] = {"Anna", "Bram", "Chloé", "Daan"};
    for (int seat = 1; seat <= 4; ++seat) {
        d.tap("naam_player" + std::to_string(seat));
        d.answer(latestPrompt(d), true, names[seat - 1]);
        d.frames(1);
    }
    // With four seats in play seat 1 goes left from 0 round to 8, and seat 3 goes right from 2,
    // over the 3 of seat 4, to 4. Both are looked for again after the second start.
    d.tap("dopje1_arrow_left");
    d.tap("dopje3_arrow_right");
    d.tap("start");
    ASSERT_EQ(screen(d), screens::kBoard);
    EXPECT_EQ(d.world().each<Pawn>().size(), 4u);
    // A few throws with the card squares kept shut, then the third seat empties its glass.
    d.state().debug = 1;
    for (int turn = 0; turn < 4; ++turn) {
        d.tap("dobbelsteen");
        d.frames(8);
    }
    // Emptied by hand, so the end does not depend on what the dice gave; seat 3 wins and its name
    // is taken into the panel's state.
    d.state().glas[3] = 0;
    d.frames(1);
    ASSERT_TRUE(has(d, "win_panel"));
    EXPECT_EQ(d.state().gewonnen, "Chloé");
    d.tap("menu_button");
    ASSERT_EQ(screen(d), screens::kMenu);

    d.tap("opties");
    d.tap("engels");
    d.tap("bordspel2");
    d.tap("sound_onoff");
    d.tap("terugnaarmenu");
    EXPECT_EQ(d.state().text(TextKey::newgame), "NEW GAME");
    d.tap("uitleg");
    d.tap("terug_info");
    ASSERT_EQ(screen(d), screens::kMenu);
    d.tap("exit");
    EXPECT_EQ(d.quits, 1);

    // A second game with services of its own, pointed at the same folder. What it knows of names,
    // colours and options can reach it through the stored files, not through the first game's
    // state.
    Services again;
    again.dataDir = d.dir.str();
    Game next(again);
    next.world.start();
    const auto& s = next.state;
    EXPECT_EQ(next.world.screenName(), screens::kMenu);
    EXPECT_EQ(s.aantalspelers, 3);
    for (int seat = 1; seat <= 4; ++seat) EXPECT_EQ(s.player[seat], names[seat - 1]);
    EXPECT_EQ(s.kleur[1], 8);
    EXPECT_EQ(s.kleur[3], 4) << "stepped over seat 4's colour 3";
    EXPECT_EQ(s.taal, 2);
    // The sound button was tapped once, which takes 1 to 2, so off is what has to come back.
    EXPECT_EQ(s.geluid, 2);
    EXPECT_EQ(s.bordsp, 2);
    EXPECT_EQ(s.text(TextKey::newgame), "NEW GAME");
}

}  // namespace
}  // namespace tk

namespace tk {
namespace {

// The colour a button's face starts with, from its picture's "face" gradient.
Color faceOf(const std::string& image) {
    // Reads the picture's source from the project's assets; the 0 after the name is the button's
    // frame at rest. A file that cannot be opened leaves the text empty, and the searches below
    // then find nothing.
    std::ifstream in(std::string(TK_SOURCE_DIR) + "/assets/img/" + image + "0.svg");
    std::stringstream text;
    text << in.rdbuf();
    const std::string svg = text.str();
    const auto face = svg.find("id=\"face\"");
    // Looks for the first stop colour after the gradient's id, so colours that stand earlier in
    // the file are passed over. If the id was not found, the search starts beyond the end and
    // fails too.
    const auto hash = svg.find("stop-color=\"#", face);
    if (face == std::string::npos || hash == std::string::npos) return {};
    // The searched text is 13 characters long, so the six hex digits begin right after its "#".
    // They are read as one number and split below: d04030 gives 0xd0 for red, 0x40 for green and
    // 0x30 for blue.
    const unsigned v = static_cast<unsigned>(std::stoul(svg.substr(hash + 13, 6), nullptr, 16));
    return Color{static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)};
}

TEST(Questions, CancelIsNeutralAndTheConfirmingButtonRed) {
    Driver d(1, fullSettings());
    toSetup(d);
    d.tap("start");
    d.key(Key::back);
    d.tap("menu_knop");
    const Element* yes = d.world().firstOfKind("bevestig_ja");
    const Element* cancel = d.world().firstOfKind("bevestig_nee");
    ASSERT_TRUE(yes && cancel);
    const Color red = faceOf(yes->image), neutral = faceOf(cancel->image);
    // Red means more than twice the stronger of the other two: 200, 60, 50 passes, as 200 is over
    // 120, while 120, 110, 100 does not.
    EXPECT_GT(red.r, 2 * std::max(red.g, red.b)) << "the button that loses the game is red";
    EXPECT_LT(neutral.r, 2 * std::max(neutral.g, neutral.b)) << "cancel is no red";
    // The three parts together stay under 480, an average below 160 of 255.
    EXPECT_LT(neutral.r + neutral.g + neutral.b, 3 * 160) << "dark enough for its white caption";
}

}  // namespace
}  // namespace tk
