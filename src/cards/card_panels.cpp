#include "cards/card_panels.h"

#include <cstdio>

#include "cues/sound_cues.h"
#include "look/card_show.h"
#include "look/seat_look.h"
#include "cards/decks.h"
#include "cards/open_card.h"
#include "cards/water_card.h"
#include "typeset/text_layout.h"
#include "state/screen_names.h"
#include "engine/world.h"
#include "state/shared_state.h"
#include "state/snapshot.h"
#include "text/catalog.h"

namespace tk {

namespace {

constexpr double kPanelX = 960, kPanelY = 540;
constexpr double kButtonY = kCardPanelLayout.buttonY;
constexpr double kCompletedX = 684, kFailedX = 1236, kGoX = 960;

template <typename... Kinds>
void removeAll(World& world) {
    (..., [&] {
        for (auto* e : world.each<Kinds>()) world.remove(*e);
    }());
}

}  // namespace

void WordCardPanel::onCreate(World& world) {
    world.create<CompletedButton>(kCompletedX, kButtonY);
    world.create<FailedButton>(kFailedX, kButtonY);
    auto& s = world.state();
    // Any player in play can be named, the thrower too. With no valid player count
    // there is no one to name.
    CardNames names;
    if (const int seats = s.seatsInPlay(); seats > 0) {
        const int picked = world.rng().intIn(1, seats);
        plr = s.player[picked];
        for (int seat = 1; seat <= seats; ++seat)
            if (seat != picked) names.others.push_back(s.player[seat]);
    }
    names.player = plr;
    reportPanel(world, true);
    // The turn has not passed yet, so beurt is still the thrower.
    if (row_.marksAsked) s.vraag = s.beurt;
    auto& deal = s.draws.kinds[static_cast<std::size_t>(row_.deck)];
    DrawnCard drawn = drawNextCard(row_.deck, s.taal, s.packs, s.house.pack, deal, names, world.rng());
    text = std::move(drawn.text);
    fromHouse = drawn.house;
    fromPack = drawn.pack;
}

// The board dims behind an open card, and a plate on the card's top edge names the
// player who acts on it, with the colour of that seat's cap. A card a throw opened
// waits until the roll has been seen, then flies in from the pawn's cell.
static void drawCardFace(const Element& panel, World& world, Canvas& canvas, std::string_view title, std::string_view text) {
    constexpr double kShade = 0.42, kPlateRise = 390, kPlateWidth = 760, kShadeLeft = 300;
    const CardShow show = cardShow(world);
    if (!show.drawn) return;
    // The strip of the players' panel left of the card stays bright: the glasses, the
    // caps and the thrower's sign. The shade is light enough that what it dims (the
    // coins, the caps' numbers on the board) keeps 4.5:1 against its ground.
    canvas.image("shade", 0, kShadeLeft, 0, (1920 - kShadeLeft) / 1920, 1, 0, colors::white, kShade * show.progress);
    // One reference for the drawing to take along, so it fits in the function's own room
    // and drawing the card costs no memory.
    const struct {
        const Element& panel;
        World& world;
        std::string_view title, text;
    } card{panel, world, title, text};
    drawShownCard(world, canvas, kPanelX, kPanelY, [&card](Canvas& c) {
        drawPanelFace(card.panel, c, card.title, card.text, kCardPanelLayout);
        drawSeatPlate(c, card.world.state(), actingSeat(card.world), card.panel.x, card.panel.y - kPlateRise, kPlateWidth);
    });
}

void OutcomeButton::draw(World& world, Canvas& canvas) {
    drawShownCard(world, canvas, kPanelX, kPanelY, [&](Canvas& c) { Button::draw(world, c); });
}

void GoButton::draw(World& world, Canvas& canvas) {
    drawShownCard(world, canvas, kPanelX, kPanelY, [&](Canvas& c) { Button::draw(world, c); });
}

void WordCardPanel::draw(World& world, Canvas& canvas) {
    drawCardFace(*this, world, canvas, world.state().text(row_.title), text);
}

void WordCardPanel::fields(Archive& a) {
    a("plr", plr);
    a(row_.textField, text);
}

void MinigamePanel::onCreate(World& world) {
    world.create<GoButton>(kGoX, kButtonY);
    reportPanel(world, true);
}

void MinigamePanel::draw(World& world, Canvas& canvas) {
    const auto& s = world.state();
    drawCardFace(*this, world, canvas, s.text(row_.title), s.text(TextKey::tekstminigamekaart));
}

void OutcomeButton::act(World& world) {
    std::string moment = UndoButton::takeMoment(world);
    auto& s = world.state();
    // Five frames after the throw the turn has passed, so the seat before beurt is the
    // thrower's.
    if (const int seat = s.seatBefore()) {
        tallyCoins(s.tally, seat, s.coins[seat], coinChange());
        if (const auto* card = world.first<WordCardPanel>()) tallyCard(s.tally, seat, card->kind, coinChange() > 0);
        s.coins[seat] += coinChange();
    }
    world.cue(coinChange() > 0 ? Cue::completed : Cue::failed);
    s.vraag = 0;
    reportPanel(world, false);
    removeAll<WordCardPanel, OutcomeButton>(world);
    UndoButton::offer(world, std::move(moment));
    wishToKeepGame(world);
}

std::string UndoButton::takeMoment(World& world) {
    withdraw(world);
    return snapshotText(world);
}

void UndoButton::offer(World& world, std::string moment) {
    auto* undo = world.create<UndoButton>(kX, kY);
    undo->vorige = std::move(moment);
}

void UndoButton::withdraw(World& world) {
    for (auto* undo : world.each<UndoButton>()) world.remove(*undo);
}

void UndoButton::onCreate(World& world) {
    Button::onCreate(world);
    setTimer(kGoneTimer, kShowFrames);
}

void UndoButton::onTimer(World& world, int timer) {
    if (timer == kGoneTimer) world.remove(*this);
}

void UndoButton::act(World& world) {
    // The moment comes back whole, or nothing changes and the button goes.
    std::string error;
    auto game = readSnapshot(vorige, world, error);
    world.remove(*this);
    if (!game) {
        std::fprintf(stderr, "tapkeizer: the outcome cannot be undone: %s\n", error.c_str());
        return;
    }
    world.clearInput();
    installGame(world, std::move(*game));
    wishToKeepGame(world);
}

std::string UndoButton::caption(World& world) const { return catalogOr(world.state().taal, 2).undo; }

std::string CompletedButton::caption(World& world) const { return world.state().text(TextKey::voltooid); }

std::string FailedButton::caption(World& world) const { return world.state().text(TextKey::verknald); }

void GoButton::act(World& world) {
    auto& s = world.state();
    s.minigamespeler = s.seatBefore();
    world.cue(Cue::go);
    // The board is left tidy within this handler, so it is whole when the minigame
    // comes back to it: nothing more of it runs in this frame once the switch is made.
    const char* minigame = screens::kMinigames[world.rng().intIn(1, screens::kMinigameCount) - 1];
    // A minigame for the whole table is played by every seat in play.
    if (talliedMinigameIndex(minigame) >= kFirstTableMinigame)
        for (int seat = 1; seat <= s.seatsInPlay(); ++seat) tallyMinigamePlayed(s.tally, seat, minigame);
    else
        tallyMinigamePlayed(s.tally, asSeat(s.minigamespeler), minigame);
    world.goTo(minigame);
    reportPanel(world, false);
    removeAll<MinigamePanel, GoButton>(world);
}

std::string GoButton::caption(World& world) const { return world.state().text(TextKey::minigamego); }

void openCardPanel(World& world, const CardKind& kind) {
    // A new card ends the chance to undo the last one's outcome, and no undo button may
    // stand over its buttons.
    UndoButton::withdraw(world);
    world.createKind(kind.kind, kPanelX, kPanelY);
}

namespace {
// The answer to a card panel that opens or closes, kept with the world.
struct PanelAnswer final : WorldPart {
    std::function<void(World&, bool)> answer;
};
}  // namespace

void answerPanels(World& world, std::function<void(World&, bool shown)> answer) {
    world.part<PanelAnswer>().answer = std::move(answer);
}

void reportPanel(World& world, bool shown) {
    if (const auto& answer = world.part<PanelAnswer>().answer) answer(world, shown);
}

bool cardPanelShows(World& world) {
    return world.first<WordCardPanel>() || world.first<MinigamePanel>() || world.first<WaterCard>();
}

const CardKind* cardKindOf(const Element& e) {
    if (const auto* word = dynamic_cast<const WordCardPanel*>(&e)) return &word->row();
    if (const auto* minigame = dynamic_cast<const MinigamePanel*>(&e)) return &minigame->row();
    return nullptr;
}

void defineCardKind(World& world, const CardKind& kind) {
    if (kind.buttons == CardButtons::outcome)
        world.defineKind(kind.kind, [&kind] { return std::make_unique<WordCardPanel>(kind); });
    else
        world.defineKind(kind.kind, [&kind] { return std::make_unique<MinigamePanel>(kind); });
}

void defineCardKinds(World& world) {
    for (const auto& row : kCardKinds) defineCardKind(world, row);
    world.defineKinds<CompletedButton, FailedButton, GoButton, UndoButton>();
    defineWaterKinds(world);
}

}  // namespace tk
