#include "screens/achievements_screen.h"

#include <algorithm>
#include <cstdio>

#include "look/badge.h"
#include "look/plated_text.h"
#include "storage/folder_lock.h"
#include "engine/numbers.h"
#include "engine/panel_face.h"
#include "typeset/text_layout.h"
#include "engine/world.h"
#include "screens/question.h"
#include "state/achievements.h"
#include "state/screen_names.h"
#include "state/shared_state.h"
#include "text/apply_language.h"
#include "text/catalog.h"
#include "text/language_tables.h"

namespace tk {

namespace {

constexpr Color kGold{255, 214, 102};
constexpr Color kPale{255, 246, 222};
constexpr Color kPlateFill{40, 22, 10};
constexpr Color kPlateRim{214, 160, 60};

// The badges to earn fill the second page, one line each: the badge, its name, its rule.
constexpr double kLegendTop = 150, kLegendRow = 52, kLegendNameX = 140, kLegendRuleX = 640, kLegendRight = 1860;
// The note along the bottom, between the back and reset buttons, in up to two lines.
constexpr double kBottomY = 1000, kBottomWidth = 1000;
constexpr double kResetX = 1700;
// A player's earned badges, each with its name, in a row right of the name up to the
// row's right edge; those that do not fit are counted ("+2"), and every badge to earn
// stands on the second page.
constexpr double kBadgeScale = 0.4;  // 64 layout pixels
constexpr double kBadgeSide = 160 * kBadgeScale, kBadgeGap = 30, kBadgeNameGap = 10;
constexpr double kNameRoom = 420;  // the player's name before the badges
constexpr int kPages = 2;  // the players, then the badges to earn

std::string n(std::int64_t v) { return std::to_string(v); }

// One line at its role's size, left-aligned and vertically centred on y; a line wider
// than width ends in an ellipsis.
void lineAt(Canvas& canvas, FontRole role, std::string_view text, double x, double y, double width, Color color,
            double alpha = 1, double size = 1) {
    FittedLine fitted = fitTitle(canvas, role, text, width / size, 1);
    if (fitted.text.empty()) return;
    const double s = fitted.size * size;
    canvas.textLine(role, fitted.text, x, y - canvas.lineHeight(role) * s / 2, color, alpha, s);
}

// Games, wins, sips and coins.
std::string statsLine(const PlayerRecord& p, double taal) {
    auto t = [&](HallText k) { return std::string(hallText(k, taal)); };
    return t(HallText::played) + " " + n(p.played) + "   " + t(HallText::won) + " " + n(p.won) + "   " +
           t(HallText::sips) + " " + n(p.sips) + "   " + t(HallText::coins) + " +" + n(p.coinsWon) + " / -" +
           n(p.coinsLost);
}

// Cards by kind as done / failed.
std::string cardsLine(const PlayerRecord& p, double taal, bool soft) {
    auto t = [&](HallText k) { return std::string(hallText(k, taal, soft)); };
    std::string out = t(HallText::cards) + ":";
    for (std::size_t k = 0; k < p.cardsDone.size(); ++k)
        out += (k ? " \u00b7 " : " ") + t(wordKind(static_cast<int>(k)).hallName) + " " + n(p.cardsDone[k]) + "/" + n(p.cardsFailed[k]);
    return out;
}

// Minigames by kind as won / played, then the best walk and the beers found.
std::string gamesLine(const PlayerRecord& p, double taal) {
    auto t = [&](HallText k) { return std::string(hallText(k, taal)); };
    const HallText games[] = {HallText::walkTheLine, HallText::whereIsMyBeer};
    std::string out = t(HallText::minigames) + ":";
    for (std::size_t m = 0; m < std::size(games); ++m)
        out += (m ? " \u00b7 " : " ") + t(games[m]) + " " + n(p.minigamesWon[m]) + "/" + n(p.minigames[m]);
    return out + "   " + t(HallText::bestWalk) + " " + n(p.bestWalk) + "   " + t(HallText::beers) + " " + n(p.beers);
}

// The minigames for the whole table a visit picks, as sips taken / played.
std::string tableGamesLine(const PlayerRecord& p, double taal) {
    const Catalog& c = catalogOr(taal, 1);
    std::string out = c.tableRules;
    for (std::size_t m = kFirstTableMinigame; m < p.minigames.size(); ++m) {
        if (!screens::isMinigame(kTalliedMinigameScreens[m])) continue;
        const auto& title = c.tableGames[std::min(m - kFirstTableMinigame, c.tableGames.size() - 1)].title;
        out += (m > kFirstTableMinigame ? " \u00b7 " : " ") + title + " " + n(p.minigamesWon[m]) + "/" + n(p.minigames[m]);
    }
    return out;
}

int shownPage(const HallController& c) { return ((c.pagina % kPages) + kPages) % kPages; }

}  // namespace

void HallController::onCreate(World& world) {
    // Under the data folder's lock: a damaged file is set aside and its note cleared here.
    const FolderLock lock(world.dataDir());
    StatsLoad load = loadStats(world);
    if (!load.problem.empty()) std::fprintf(stderr, "tapkeizer: stats.json: %s\n", load.problem.c_str());
    book_ = std::move(load.book);
    bewaarbaar = load.writable ? 1 : 0;
    spelers = static_cast<int>(book_.players.size());
    // The note of a damaged file shows on this visit; the file forgets it.
    if (!book_.note.empty()) {
        melding = book_.note;
        book_.note.clear();
        if (bewaarbaar) storeStats(world, book_, lock);
    }
}

void HallController::update(World& world) {
    applyCurrentLanguage(world.state());
    if (drag == 1 && world.pointerDown())
        scroll = std::clamp(dragFromScroll + (dragFromY - world.pointer().y), 0.0, maxScroll());
}

double HallController::maxScroll() const {
    return std::max(0.0, spelers * kRowHeight - (kListBottom - kListTop));
}

void HallController::onPressAnywhere(World& world) {
    const Point p = world.pointer();
    if (world.first<Question>() || shownPage(*this) != 0 || p.x < kListLeft || p.x > kListRight || p.y < kListTop || p.y > kListBottom)
        return;
    drag = 1;
    dragFromY = p.y;
    dragFromScroll = scroll;
}

void HallController::onReleaseAnywhere(World&) { drag = 0; }

void HallController::onKeyRelease(World& world, Key key) {
    // An open question takes the back key for itself.
    if (key == Key::back && !world.first<Question>()) world.goTo(screens::kMenu);
}

bool HallController::asks(Asked what) const { return what == Asked::resetStats; }

QuestionWords HallController::questionWords(World& world, const Question&) const {
    const double taal = world.state().taal;
    return {std::string(hallText(HallText::reset, taal)), std::string(hallText(HallText::resetQuestion, taal)),
            std::string(hallText(HallText::confirm, taal)), tableText(TableText::cancel, taal)};
}

void HallController::answered(World& world, Asked, int, bool yes) {
    if (yes) reset(world);
}

void HallController::reset(World& world) {
    book_ = {};
    spelers = 0;
    scroll = 0;
    const FolderLock lock(world.dataDir());
    if (bewaarbaar) storeStats(world, book_, lock);
}

void HallController::fields(Archive& a) {
    a("scroll", scroll);
    a("drag", drag);
    a("dragFromY", dragFromY);
    a("dragFromScroll", dragFromScroll);
    a("melding", melding);
    a("spelers", spelers);
    a("bewaarbaar", bewaarbaar);
    a("pagina", pagina);
}

void HallController::drawPlayers(Canvas& canvas, double taal, bool soft) const {
    // The players, most wins first; a row half out of the band fades and then goes.
    const auto players = book_.byWins();
    if (players.empty())
        // An empty hall of a file that could not be read is not taken for no games played.
        drawText(canvas, FontRole::message,
                 bewaarbaar ? hallText(HallText::nobody, taal) : std::string_view(catalogOr(taal, 1).statsUnreadable),
                 (kListLeft + kListRight) / 2,
                 (kListTop + kListBottom) / 2, HAlign::centre, VAlign::middle, kPale, 1, kListRight - kListLeft - 80);
    for (std::size_t i = 0; i < players.size(); ++i) {
        const double top = kListTop + static_cast<double>(i) * kRowHeight - scroll;
        const double bottom = top + kRowHeight - 14;
        const double inside = std::min(bottom, kListBottom) - std::max(top, kListTop);
        const double shown = inside / (bottom - top);
        if (shown < 0.5) continue;
        const double alpha = std::clamp((shown - 0.5) * 4, 0.0, 1.0);
        const PlayerRecord& p = *players[i];
        drawRoundedPlate(canvas, Box{kListLeft, top, kListRight, bottom}, 24, 5, kPlateFill, kPlateRim);
        // The rank and the name, the badges beside them; under them a line each of games,
        // sips and coins, the cards by kind, the minigames by kind.
        const double x = kListLeft + 30, width = kListRight - kListLeft - 60;
        lineAt(canvas, FontRole::playerName, std::to_string(i + 1) + ".", x, top + 52, 90, kGold, alpha);
        lineAt(canvas, FontRole::playerName, p.name, x + 90, top + 52, kNameRoom, colors::white, alpha);
        if (alpha > 0.99) {
            const double nameEnd = x + 90 + std::min(kNameRoom, canvas.textWidth(FontRole::playerName, p.name));
            drawEarnedBadges(canvas, p, taal, nameEnd + 50, top + 52, kListRight - 30);
        }
        lineAt(canvas, FontRole::note, statsLine(p, taal), x, top + 122, width, kPale, alpha);
        lineAt(canvas, FontRole::note, cardsLine(p, taal, soft), x, top + 186, width, kPale, alpha);
        lineAt(canvas, FontRole::note, gamesLine(p, taal), x, top + 250, width, kPale, alpha);
        lineAt(canvas, FontRole::note, tableGamesLine(p, taal), x, top + 314, width, kPale, alpha);
    }
}

void HallController::drawEarnedBadges(Canvas& canvas, const PlayerRecord& p, double taal, double left, double y,
                                      double right) const {
    std::vector<int> earned;
    for (int a = 0; a < kAchievementCount; ++a)
        if (p.has(kAchievements[static_cast<std::size_t>(a)].id)) earned.push_back(a);
    double at = left;
    for (std::size_t i = 0; i < earned.size(); ++i) {
        const std::string_view name = achievementName(earned[i], taal);
        const double w = kBadgeSide + kBadgeNameGap + canvas.textWidth(FontRole::note, name);
        // Room for this one, and for the count of the rest after it.
        const std::string more = "+" + std::to_string(earned.size() - i - 1);
        const double reserve = i + 1 < earned.size() ? kBadgeGap + canvas.textWidth(FontRole::note, more) : 0;
        if (at + w + reserve > right) {
            const std::string rest = "+" + std::to_string(earned.size() - i);
            canvas.textLine(FontRole::note, rest, at, y - canvas.lineHeight(FontRole::note) / 2, kGold, 1, 1);
            return;
        }
        drawBadge(canvas, earned[i], at + kBadgeSide / 2, y, kBadgeScale, true);
        canvas.textLine(FontRole::note, name, at + kBadgeSide + kBadgeNameGap, y - canvas.lineHeight(FontRole::note) / 2,
                        kGold, 1, 1);
        at += w + kBadgeGap;
    }
}

void HallController::drawBadgesToEarn(Canvas& canvas, double taal) const {
    // Each badge with its name and its rule, on a plate like the rows'.
    drawRoundedPlate(canvas,
                     Box{kListLeft, kLegendTop - 10, kListRight,
                         kLegendTop + 96 + (kAchievementCount - 1) * kLegendRow + 40},
                     24, 5, kPlateFill, kPlateRim);
    lineAt(canvas, FontRole::smallButton, hallText(HallText::badges, taal), kListLeft + 30, kLegendTop + 34,
           kListRight - kListLeft - 60, kGold);
    for (int a = 0; a < kAchievementCount; ++a) {
        const double y = kLegendTop + 96 + a * kLegendRow;
        drawBadge(canvas, a, kListLeft + 60, y, 0.34, true);
        lineAt(canvas, FontRole::note, achievementName(a, taal), kLegendNameX, y, kLegendRuleX - kLegendNameX - 20,
               kGold);
        lineAt(canvas, FontRole::message, achievementRule(a, taal), kLegendRuleX, y, kLegendRight - kLegendRuleX,
               colors::white);
    }
}

void HallController::draw(World& world, Canvas& canvas) {
    const auto& s = world.state();
    const double taal = s.taal;
    drawScreenTitle(canvas, hallText(HallText::title, taal));
    if (shownPage(*this) == 0) drawPlayers(canvas, taal, world.state().packs.softOnly());
    else drawBadgesToEarn(canvas, taal);

    // Along the bottom: a damaged file's note, or the last results of the latest group.
    std::string bottom;
    Color colour = kPale;
    if (!melding.empty()) {
        bottom = std::string(hallText(HallText::damaged, taal)) + " " + melding;
        colour = Color{255, 128, 104};
    } else if (!book_.groups.empty()) {
        const GroupRecord* latest = &book_.groups.front();
        for (const auto& g : book_.groups)
            if (g.seen > latest->seen) latest = &g;
        if (!latest->results.empty()) {
            for (std::size_t i = 0; i < latest->names.size(); ++i) bottom += (i ? ", " : "") + latest->names[i];
            bottom += " \u2014 " + std::string(hallText(HallText::lastResults, taal)) + ":";
            for (auto it = latest->results.rbegin(); it != latest->results.rend(); ++it)
                bottom += (it == latest->results.rbegin() ? " " : ", ") + *it;
        }
    }
    if (!bottom.empty()) {
        // On a plate of its own, over the table's caps, in two lines at most: the rest of a
        // longer note ends in an ellipsis.
        const auto& lines = wrappedLines(canvas, FontRole::note, bottom, kBottomWidth);
        std::string shown = lines.empty() ? std::string() : lines[0];
        if (lines.size() > 1) {
            std::string rest;
            for (std::size_t i = 1; i < lines.size(); ++i) rest += (i > 1 ? " " : "") + lines[i];
            shown += "\n" + fitLine(canvas, FontRole::note, rest, kBottomWidth);
        }
        drawPlatedLines(canvas, FontRole::note, shown, 960, kBottomY, kBottomWidth + 4, colour, 20, 6);
    }
}

void HallBackButton::act(World& world) { world.goTo(screens::kMenu); }

void HallBackButton::draw(World& world, Canvas& canvas) { drawBackCaption(*this, canvas, caption(world)); }

void HallPageButton::act(World& world) {
    if (auto* c = world.first<HallController>()) {
        c->pagina = (shownPage(*c) + 1) % kPages;
        c->drag = 0;
    }
}

void HallPageButton::draw(World& world, Canvas& canvas) {
    const auto* c = world.first<HallController>();
    drawPageCaption(*this, canvas, c ? shownPage(*c) : 0, kPages);
}

void HallResetButton::act(World& world) { Question::ask(world, Asked::resetStats); }

std::string HallResetButton::caption(World& world) const {
    return std::string(hallText(HallText::reset, world.state().taal));
}

void buildAchievementsScreen(World& world) {
    world.create<HallController>(0, 0);
    world.create<BackdropPicker>(0, 0);
    world.create<HallBackButton>(kBackButtonX, kBackButtonY);
    world.create<HallResetButton>(kResetX, kBottomY);
    world.create<HallPageButton>(HallPageButton::kX, HallPageButton::kY);
}

void defineAchievementsKinds(World& world) {
    world.defineKinds<HallController, HallBackButton, HallResetButton, HallPageButton>();
}

}  // namespace tk
