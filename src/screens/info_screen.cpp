#include "screens/info_screen.h"

#include <algorithm>

#include "engine/numbers.h"
#include "typeset/text_layout.h"
#include "engine/world.h"
#include "state/screen_names.h"
#include "state/shared_state.h"
#include "text/apply_language.h"
#include "state/game_tally.h"
#include "text/catalog.h"

namespace tk {

std::string_view rulesText(double taal, bool soft) {
    const Catalog* c = catalogFor(taal, soft);
    return c ? std::string_view(c->rules) : std::string_view{};
}

void InfoController::update(World& world) { applyCurrentLanguage(world.state()); }

std::vector<std::string_view> rulesPages(std::string_view rules) {
    // A blank line is a line break twice over, written either way.
    std::size_t cut = std::string_view::npos;
    // The later of the two kinds of break wins: "a##b##c" gives "a##b" and "c".
    for (std::string_view blank : {std::string_view("\r\n\r\n"), std::string_view("##")}) {
        const std::size_t at = rules.rfind(blank);
        if (at != std::string_view::npos && (cut == std::string_view::npos || at > cut)) cut = at;
    }
    // Without a break the whole text is one page, even when empty, so callers can index and divide
    // by the page count.
    if (cut == std::string_view::npos) return {rules};
    // The break itself belongs to neither page.
    const std::size_t blankLength = rules.compare(cut, 2, "##") == 0 ? 2 : 4;
    return {rules.substr(0, cut), rules.substr(cut + blankLength)};
}

namespace {

// The rules of the minigames for the whole table that a visit can pick, under their
// heading, after a blank line.
const std::string& tableRules(double taal) {
    thread_local std::string out;  // kept for its memory: a frame's drawing allocates nothing
    out.clear();
    const Catalog* c = catalogFor(taal);
    if (!c || c->tableRules.empty()) return out;
    out += "##";
    out += c->tableRules;
    for (const char* screen : screens::kMinigames) {
        const int m = talliedMinigameIndex(screen) - kFirstTableMinigame;
        if (m < 0 || m >= static_cast<int>(c->tableGames.size())) continue;
        out += "#";
        out += c->tableGames[static_cast<std::size_t>(m)].rule;
    }
    return out;
}
int shownPage(const InfoController& c, std::size_t pages) {
    return pages == 0 ? 0 : static_cast<int>(static_cast<std::size_t>(std::max(0, c.pagina)) % pages);
}
}  // namespace

void InfoController::draw(World& world, Canvas& canvas) {
    const auto& s = world.state();
    drawScreenTitle(canvas, s.text(TextKey::titelinfo));
    // The board behind the rules: a little wider than the widest line, a little taller
    // than a page of them, clear of the title.
    canvas.image("info_panel", 0, kRulesX, kRulesY, 1.025, 0.9, 0, colors::white, 1);
    const auto pages = rulesPages(rulesText(s.taal, s.packs.softOnly()));
    const auto page = static_cast<std::size_t>(shownPage(*this, pages.size()));
    // The last page, short on its own, also tells the minigames for the whole table.
    thread_local std::string text;  // kept for its memory
    text.assign(pages[page]);
    if (page + 1 == pages.size()) text += tableRules(s.taal);
    drawText(canvas, FontRole::message, text, kRulesX, kRulesY, HAlign::centre, VAlign::middle, colors::white, 1,
             kRulesWidth);
}

void InfoPageButton::act(World& world) {
    auto* c = world.first<InfoController>();
    if (!c) return;
    const auto pages = rulesPages(rulesText(world.state().taal, world.state().packs.softOnly()));
    c->pagina = (shownPage(*c, pages.size()) + 1) % static_cast<int>(pages.size());
}

void InfoPageButton::draw(World& world, Canvas& canvas) {
    const auto* c = world.first<InfoController>();
    const auto pages = rulesPages(rulesText(world.state().taal, world.state().packs.softOnly()));
    drawPageCaption(*this, canvas, c ? shownPage(*c, pages.size()) : 0, static_cast<int>(pages.size()));
}

void InfoController::onKeyRelease(World& world, Key key) {
    if (key == Key::back) world.goTo(screens::kMenu);
}

void InfoBackButton::act(World& world) { world.goTo(screens::kMenu); }

void InfoBackButton::draw(World& world, Canvas& canvas) { drawBackCaption(*this, canvas, caption(world)); }

void buildInfoScreen(World& world) {
    world.create<InfoController>(0, 0);
    world.create<BackdropPicker>(0, 0);
    world.create<InfoBackButton>(kBackButtonX, kBackButtonY);
    world.create<InfoPageButton>(InfoPageButton::kX, InfoPageButton::kY);
}

// BackdropPicker is left out because defineMenuKinds defines it.
void defineInfoKinds(World& world) { world.defineKinds<InfoController, InfoBackButton, InfoPageButton>(); }

}  // namespace tk
