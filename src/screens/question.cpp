#include "screens/question.h"

#include "extras/buddy.h"
#include "typeset/text_layout.h"
#include "screens/achievements_screen.h"
#include "screens/players_screen.h"
#include "screens/house_cards_screen.h"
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

}  // namespace

void Question::ask(World& world, Asked what, int count) {
    if (openQuestion(world)) return;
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
        for (int id : hidden_)
            if (e->id == id) e->visible = true;
    }
    for (auto* e : world.each<SpeechBubble>())
        for (int id : hidden_)
            if (e->id == id) e->visible = true;
    world.remove(*this);
}

void Question::decline(World& world) {
    const int was = wat;
    close(world);
    if (auto* house = world.first<HouseCardsController>()) {
        if (was == static_cast<int>(Asked::importCards)) house->declineOffer(world);
        else if (was == static_cast<int>(Asked::deleteHouseCard)) house->deleting = -1;
    }
}

void Question::draw(World& world, Canvas& canvas) {
    // Dimmed, yet every text behind keeps 4.5:1 against its ground.
    canvas.image("shade", 0, 0, 0, 1, 1, 0, colors::white, 0.45);
    drawSelf(canvas);
    const auto& s = world.state();
    const double taal = s.taal;
    // The house cards' questions: their band names the screen.
    if (wat == static_cast<int>(Asked::importCards) || wat == static_cast<int>(Asked::deleteHouseCard)) {
        std::string text = wat == static_cast<int>(Asked::deleteHouseCard) ? packText(PackText::deleteQuestion, taal)
                                                                           : houseText(HouseText::confirmAdd, taal);
        if (const auto at = text.find("%d"); at != std::string::npos) text.replace(at, 2, std::to_string(count));
        drawText(canvas, FontRole::smallButton, houseText(HouseText::title, taal), x, y - kHeaderRise, HAlign::centre,
                 VAlign::middle, colors::white);
        drawText(canvas, FontRole::message, text, x, y - kTextRise, HAlign::centre, VAlign::middle, colors::white, 1, kWrap);
        return;
    }
    const bool stop = wat == static_cast<int>(Asked::stopGame);
    // The band names the button that asked.
    if (wat == static_cast<int>(Asked::removePlayer)) {
        const Catalog& c = catalogOr(taal, 2);
        drawText(canvas, FontRole::smallButton, c.playersTitle, x, y - kHeaderRise, HAlign::centre, VAlign::middle,
                 colors::white);
        const std::string name = stoel >= 1 && stoel <= kSeats ? s.player[stoel] : std::string();
        drawText(canvas, FontRole::message, fillIn(c.playerLeaves, "{naam}", name), x, y - kTextRise, HAlign::centre,
                 VAlign::middle, colors::white, 1, kWrap);
        return;
    }
    if (wat == static_cast<int>(Asked::resetStats)) {
        drawText(canvas, FontRole::smallButton, hallText(HallText::reset, taal), x, y - kHeaderRise, HAlign::centre,
                 VAlign::middle, colors::white);
        drawText(canvas, FontRole::message, hallText(HallText::resetQuestion, taal), x, y - kTextRise, HAlign::centre,
                 VAlign::middle, colors::white, 1, kWrap);
        return;
    }
    drawText(canvas, FontRole::smallButton, s.text(stop ? TextKey::in_menu : TextKey::newgame), x, y - kHeaderRise,
             HAlign::centre, VAlign::middle, colors::white);
    const TableText text = stop ? TableText::stopQuestion : TableText::savedGameLost;
    drawText(canvas, FontRole::message, tableText(text, taal), x, y - kTextRise, HAlign::centre, VAlign::middle,
             colors::white, 1, kWrap);
}

void Question::onKeyRelease(World& world, Key key) {
    if (key != Key::back) return;
    // The back key cancels the question and nothing else.
    decline(world);
    world.clearInput();
}

void QuestionYesButton::act(World& world) {
    Question* q = openQuestion(world);
    if (!q) return;
    const int wat = q->wat;
    const int stoel = q->stoel;
    world.clearInput();  // nothing shown again under this touch takes it
    q->close(world);
    if (wat == static_cast<int>(Asked::removePlayer)) {
        if (playerLeaves(world, stoel)) world.rebuildCurrentScreen();
        return;
    }
    if (wat == static_cast<int>(Asked::stopGame)) {
        // The game is given up: it is no longer kept to continue.
        dropKeptGame(world);
        world.fullRestart();
    }
    else if (wat == static_cast<int>(Asked::newOverSaved)) world.goTo(screens::kSetup);
    else if (wat == static_cast<int>(Asked::resetStats)) {
        if (auto* hall = world.first<HallController>()) hall->reset(world);
    } else if (auto* house = world.first<HouseCardsController>()) {
        if (wat == static_cast<int>(Asked::importCards)) house->acceptOffer(world);
        else if (wat == static_cast<int>(Asked::deleteHouseCard)) house->deleteCard(world);
    }
}

namespace {
bool asksAboutHouseCards(const Question* q) {
    return q && (q->wat == static_cast<int>(Asked::importCards) || q->wat == static_cast<int>(Asked::deleteHouseCard));
}
}  // namespace

std::string QuestionYesButton::caption(World& world) const {
    const Question* q = world.first<Question>();
    const double taal = world.state().taal;
    if (q && q->wat == static_cast<int>(Asked::resetStats)) return std::string(hallText(HallText::confirm, taal));
    if (q && q->wat == static_cast<int>(Asked::removePlayer)) return catalogOr(taal, 2).playerLeavesYes;
    if (asksAboutHouseCards(q)) return packText(PackText::yes, taal);
    const bool stop = q && q->wat == static_cast<int>(Asked::stopGame);
    return tableText(stop ? TableText::stopYes : TableText::newGameYes, taal);
}

void QuestionCancelButton::act(World& world) {
    // The buttons shown again may stand under this touch: it sets off nothing further.
    world.clearInput();
    if (Question* q = openQuestion(world)) q->decline(world);
}

std::string QuestionCancelButton::caption(World& world) const {
    if (asksAboutHouseCards(world.first<Question>())) return packText(PackText::no, world.state().taal);
    return tableText(TableText::cancel, world.state().taal);
}

void defineQuestionKinds(World& world) { world.defineKinds<Question, QuestionYesButton, QuestionCancelButton>(); }

}  // namespace tk
