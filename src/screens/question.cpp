/*
 * Puts a yes-or-no question over the current screen and hands the answer on. Question::ask hides
 * the visible buttons and the buddy's bubble, then creates the panel with its two buttons; close
 * undoes this. Words and outcome come from the first QuestionAsker that claims the question, or
 * from built-in cases when none does. Both ways out copy what they need from the question, close
 * it, and only then pass on the answer.
 */
#include "screens/question.h"

#include "extras/buddy.h"
#include "typeset/text_layout.h"
#include "engine/world.h"
#include "state/screen_names.h"
#include "state/shared_state.h"
#include "state/snapshot.h"
#include "text/catalog.h"
#include "text/language_tables.h"

namespace tk {

namespace {

constexpr double kX = 960, kY = 540;
constexpr double kTextRise = 80, kWrap = 940;
constexpr double kHeaderRise = 168;  // the panel's red band
constexpr double kButtonDrop = 110, kButtonDx = 240;

Question* openQuestion(World& world) { return world.first<Question>(); }

QuestionAsker* askerOf(World& world, int wat) {
    for (auto* asker : world.each<QuestionAsker>())
        if (asker->asks(static_cast<Asked>(wat))) return asker;
    return nullptr;
}

}  // namespace

void Question::ask(World& world, Asked what, int count) {
    // A second request is dropped, so the first question keeps its list of hidden elements.
    if (openQuestion(world)) return;
    // Only what was visible is noted, so close does not reveal a button that was already hidden.
    // This runs before the question's own buttons are created, or they would be hidden with the
    // rest.
    std::vector<int> hidden;
    for (auto* e : world.each<Button>())
        if (e->visible) {
            e->visible = false;
            hidden.push_back(e->id);
        }
    // The buddy's bubble waits too: under the shade its line would not read.
    for (auto* e : world.each<SpeechBubble>())
        if (e->visible) {
            e->visible = false;
            hidden.push_back(e->id);
        }
    auto* q = world.create<Question>(kX, kY);
    q->wat = static_cast<int>(what);
    q->count = count;
    q->hidden_ = std::move(hidden);
    world.create<QuestionYesButton>(kX - kButtonDx, kY + kButtonDrop);
    world.create<QuestionCancelButton>(kX + kButtonDx, kY + kButtonDrop);
}

void Question::close(World& world) {
    for (auto* e : world.each<Button>()) {
        if (dynamic_cast<QuestionYesButton*>(e) || dynamic_cast<QuestionCancelButton*>(e)) {
            world.remove(*e);
            continue;
        }
        // Matched by id and not by pointer, so an element removed meanwhile is simply not found.
        for (int id : hidden_)
            if (e->id == id) e->visible = true;
    }
    for (auto* e : world.each<SpeechBubble>())
        for (int id : hidden_)
            if (e->id == id) e->visible = true;
    world.remove(*this);
}

void Question::decline(World& world) {
    const int was = wat, seat = stoel;
    QuestionAsker* asker = askerOf(world, was);
    close(world);
    // The asker is told of a no as well; without an asker, declining just closes the question.
    if (asker) asker->answered(world, static_cast<Asked>(was), seat, false);
}

QuestionWords Question::words(World& world) const {
    if (const QuestionAsker* asker = askerOf(world, wat)) return asker->questionWords(world, *this);
    const auto& s = world.state();
    // Any value but stopGame gets the words for starting a new game over a saved one.
    const bool stop = wat == static_cast<int>(Asked::stopGame);
    return {std::string(s.text(stop ? TextKey::in_menu : TextKey::newgame)),
            tableText(stop ? TableText::stopQuestion : TableText::savedGameLost, s.taal),
            tableText(stop ? TableText::stopYes : TableText::newGameYes, s.taal), tableText(TableText::cancel, s.taal)};
}

void Question::draw(World& world, Canvas& canvas) {
    // Dimmed, yet every text behind keeps 4.5:1 against its ground.
    canvas.image("shade", 0, 0, 0, 1, 1, 0, colors::white, 0.45);
    drawSelf(canvas);
    const QuestionWords w = words(world);
    drawText(canvas, FontRole::smallButton, w.band, x, y - kHeaderRise, HAlign::centre, VAlign::middle, colors::white);
    drawText(canvas, FontRole::message, w.text, x, y - kTextRise, HAlign::centre, VAlign::middle, colors::white, 1, kWrap);
}

void Question::onKeyRelease(World& world, Key key) {
    if (key != Key::back) return;
    // The back key cancels the question and nothing else.
    decline(world);
    // The pause and players screens leave the back key alone only while a question is open. This
    // one is now closed, so the input is cleared to keep the same key from also leaving the
    // screen.
    world.clearInput();
}

void QuestionYesButton::act(World& world) {
    Question* q = openQuestion(world);
    if (!q) return;
    // Copied because q is not to be used once close has removed it.
    const int wat = q->wat;
    const int stoel = q->stoel;
    QuestionAsker* asker = askerOf(world, wat);
    world.clearInput();  // nothing shown again under this touch takes it
    // Closed before the answer is acted on, since that may rebuild or leave the screen.
    q->close(world);
    if (asker) asker->answered(world, static_cast<Asked>(wat), stoel, true);
    else if (wat == static_cast<int>(Asked::stopGame)) {
        // The game is given up: it is no longer kept to continue.
        dropKeptGame(world);
        world.fullRestart();
    }
    else if (wat == static_cast<int>(Asked::newOverSaved)) world.goTo(screens::kSetup);
}

std::string QuestionYesButton::caption(World& world) const {
    // The words belong to the question; the fixed text below serves a button with no question
    // open.
    if (const Question* q = world.first<Question>()) return q->words(world).yes;
    return tableText(TableText::newGameYes, world.state().taal);
}

void QuestionCancelButton::act(World& world) {
    // The buttons shown again may stand under this touch: it sets off nothing further.
    world.clearInput();
    if (Question* q = openQuestion(world)) q->decline(world);
}

std::string QuestionCancelButton::caption(World& world) const {
    if (const Question* q = world.first<Question>()) return q->words(world).cancel;
    return tableText(TableText::cancel, world.state().taal);
}

void defineQuestionKinds(World& world) { world.defineKinds<Question, QuestionYesButton, QuestionCancelButton>(); }

}  // namespace tk
