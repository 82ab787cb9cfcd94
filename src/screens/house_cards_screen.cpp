/*
 * Shows the group's own cards as a scrolling list and lets the player add, edit, delete, re-label,
 * share and import them. The pack in world.state().house is the shared data. The controller keeps
 * what the elements have in common: the kind on show, the scroll, the open prompt, the card being
 * edited or deleted, and the message. Its update() builds shownCards(), a list of places in the
 * pack, and the five row slots turn slot and scroll into one of those places. A tap sets a place
 * on the controller and opens a prompt or question; the change is made when the answer comes back,
 * and is then stored.
 */
#include "screens/house_cards_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "look/plated_text.h"
#include "storage/atomic_file.h"
#include "typeset/utf8.h"
#include "typeset/text_layout.h"
#include "engine/world.h"
#include "screens/question.h"
#include "engine/panel_face.h"
#include "text/language_tables.h"
#include "state/house_link.h"
#include "state/screen_names.h"
#include "state/shared_state.h"
#include "text/apply_language.h"
#include "text/catalog.h"
#include "text/language_tables.h"

namespace tk {

namespace {

using L = HouseListLayout;
constexpr double kTabY = 220, kTabStep = 480;  // the kinds' tabs, side by side over the list
// kModeY is indexed by the mode's number, one height for each of the three mode buttons.
constexpr double kSideX = 1680, kModeLabelY = 130, kModeY[] = {225, 375, 525};
constexpr double kShareY = 700, kImportY = 850, kExportY = 1000;
constexpr double kAddX = 1160, kAddY = 980, kCountX = 700, kCountY = 980;
// The middle of the list, (60 + 1440) / 2 = 750; the tabs, the bands and the message are placed
// from it.
constexpr double kBoardX = (L::kLeft + L::kRight) / 2;
constexpr double kMessageY = 826;
constexpr double kDragSlop = 24;  // a press that moves less is a tap
// Indexed by HouseModeButton::mode, which is compared with the number of the pack's HouseMode, so
// the order here must follow that enum.
constexpr HouseText kModeTexts[] = {HouseText::modeBuiltin, HouseText::modeMixed, HouseText::modeHouse};
constexpr Color kInk{42, 23, 12};  // dark brown on the cream plates

// The language is read from the state at each call, so a caption drawn through this follows a
// language change at the next draw.
const std::string& text(World& world, HouseText which) { return houseText(which, world.state().taal); }

// A card's language on its badge: its catalog's code in capitals ("NL"), or the number.
std::string languageCode(int taal) {
    const Catalog* c = catalogFor(taal);
    if (!c) return std::to_string(taal);
    std::string code = c->language;
    // Raises the plain letters a to z and leaves other bytes as they are, whatever the locale.
    for (char& ch : code)
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
    return code;
}

// The language after taal on the badge: the next catalog's number, then any language (0).
int nextLanguage(int taal) {
    // This takes the first catalog with a higher number, not the lowest such number, so the
    // catalogs must stand in ascending order for the badge to reach them all. With catalogs 1, 2
    // and 3 the taps go 0, 1, 2, 3 and back to 0.
    for (const Catalog* c : catalogs()) {
        const auto n = static_cast<int>(std::lround(c->taal));
        if (n > taal && n <= maxHouseLanguage()) return n;
    }
    return 0;
}

// The first "%d" or "%s" of a text, filled in.
std::string filled(const std::string& text, const std::string& value) {
    // "%d" is looked for first and "%s" only when there is none, and one mark is replaced. The
    // value is not searched again, so a percent sign in a file name stays as it is.
    std::string out = text;
    for (const char* mark : {"%d", "%s"})
        if (const auto at = out.find(mark); at != std::string::npos) return out.replace(at, 2, value);
    return out;
}

// The elements reach the shared state through this; the result is tested before use, here or in
// tapped().
HouseCardsController* controller(World& world) { return world.first<HouseCardsController>(); }

// The window is 600 high and a row 150, so up to four rows give 0 and the list stays put; seven
// rows give 1050 - 600 = 450.
double maxScroll(int rows) {
    return std::max(0.0, rows * L::kRowHeight - (L::kBottom - L::kTop));
}

// A pasted path as the shell would read it: quotes around it dropped, ~ for the home.
std::string pastedPath(std::string path) {
    while (!path.empty() && (path.back() == ' ' || path.back() == '\n' || path.back() == '\r')) path.pop_back();
    while (!path.empty() && path.front() == ' ') path.erase(path.begin());
    // The size test keeps a lone quote from counting as both ends of a pair. One matching pair is
    // taken off, and spaces inside it are kept.
    if (path.size() >= 2 && (path.front() == '\'' || path.front() == '"') && path.back() == path.front())
        path = path.substr(1, path.size() - 2);
    // substr(1) drops the tilde and keeps the slash: with HOME at /home/x, "~/a.json" becomes
    // "/home/x/a.json". Without HOME the path stays as typed. The quotes are gone by now, so a
    // quoted tilde is expanded too.
    if (path.rfind("~/", 0) == 0)
        if (const char* home = std::getenv("HOME")) path = std::string(home) + path.substr(1);
    return path;
}

// An empty HOME counts as unset; otherwise the path would start at the root directory.
std::string defaultExportPath(World& world) {
    const char* home = std::getenv("HOME");
    return (home && *home ? std::string(home) : world.dataDir()) + "/tapkeizer-kaarten.json";
}

}  // namespace

// ---- The controller ----------------------------------------------------------------------

void HouseCardsController::onCreate(World& world) {
    // Fills the list at once, so it is there for anything that reads it before the first update.
    refreshShown(world);
    auto& house = world.state().house;
    // What became of a file that could not be taken is said once, on the first visit.
    if (!house.notice.empty()) {
        // Only the file's own name is shown: "a/b.json" gives "b.json". Without a slash
        // find_last_of returns npos, and npos + 1 wraps to 0, so the whole name is used. The
        // message stays for 300 frames, twice the usual time.
        say(world, house.setAsideAs.empty() ? text(world, HouseText::unreadable)
                                            : filled(text(world, HouseText::damaged),
                                                     house.setAsideAs.substr(house.setAsideAs.find_last_of('/') + 1)),
            300);
        // Clearing the notice in the shared state is what keeps it from being said again on a
        // later visit.
        house.notice.clear();
    }
}

// Keeps places in the pack, not cards: kinds 0, 1, 0 with kind 0 on show give {0, 2}. Adding or
// deleting a card makes these places out of date, which is why update() builds them anew each
// frame.
void HouseCardsController::refreshShown(World& world) {
    shownCards_.clear();
    const auto& cards = world.state().house.pack.cards;
    for (std::size_t i = 0; i < cards.size(); ++i)
        if (static_cast<int>(cards[i].kind) == shown) shownCards_.push_back(static_cast<int>(i));
}

void HouseCardsController::update(World& world) {
    applyCurrentLanguage(world.state());
    refreshShown(world);
    // Must follow refreshShown(): when a card was deleted the list is shorter, and the old scroll
    // could lie past its new end.
    scroll = std::clamp(scroll, 0.0, maxScroll(static_cast<int>(shownCards_.size())));
    // Counts down while above 0 and clears the text on the step from 1 to 0.
    if (messageLeft > 0 && --messageLeft == 0) message.clear();
    // A pack a link brought in while the game started is offered here.
    auto& house = world.state().house;
    // While a prompt or a question is open the pack stays in the state and is tried again next
    // frame, so two questions do not stand over each other.
    if (house.offer && prompt == 0 && !world.first<Question>()) {
        // The pack is taken out and the slot emptied before offer() runs; left in place it would
        // be offered again once the question was answered.
        const HousePack pack = std::move(*house.offer);
        house.offer.reset();
        offer(world, pack);
    }
}

void HouseCardsController::draw(World& world, Canvas& canvas) {
    drawScreenTitle(canvas, text(world, HouseText::title));
    // A slim plate: the mix's buttons stand close under it.
    drawPlatedText(canvas, FontRole::label, text(world, HouseText::modeLabel), kSideX, kModeLabelY, HAlign::centre,
                   colors::white, 14, 4);
}

void HouseCardsController::onKeyRelease(World& world, Key key) {
    if (key == Key::back) world.goTo(screens::kOptions);
}

void HouseCardsController::onPressAnywhere(World& world) {
    const Point p = world.pointer();
    // Reset at the press and not at the release, because tapped() asks for it while the release is
    // handled.
    dragged_ = false;
    // A press that starts outside the list's window cannot scroll it, even if the pointer moves
    // into the window later.
    dragging_ = p.x >= L::kLeft && p.x <= L::kRight && p.y >= L::kTop && p.y <= L::kBottom;
    dragFromY_ = p.y;
    dragFromScroll_ = scroll;
}

void HouseCardsController::onHeldAnywhere(World& world) {
    if (!dragging_) return;
    const double moved = world.pointer().y - dragFromY_;
    // Once past the slop this stays set until the next press, so dragging out and back to the
    // start is still no tap.
    if (std::fabs(moved) >= kDragSlop) dragged_ = true;
    // The scroll is worked out from where the press began, not from the last frame. Moving up 100
    // gives moved = -100 and raises the scroll by 100. When the slop is passed the list catches up
    // with the first 24 pixels in one step.
    if (dragged_)
        scroll = std::clamp(dragFromScroll_ - moved, 0.0, maxScroll(static_cast<int>(shownCards_.size())));
}

void HouseCardsController::fields(Archive& a) {
    a("shown", shown);
    a("scroll", scroll);
    a("prompt", prompt);
    a("editing", editing);
    a("deleting", deleting);
    a("message", message);
}

// Opens a text prompt and remembers what it is for; the answer arrives later in onPromptAnswer(),
// matched by the identifier kept in prompt. While a prompt is open a second request is dropped
// without a message.
void HouseCardsController::ask(World& world, Asked what, const std::string& caption, const std::string& text,
                               bool insertName) {
    if (prompt != 0) return;  // one question at a time
    asked = what;
    // The language is a floating-point number, so 2 is tested as a range: that language gets
    // "{name}" and the others "{naam}". Prompts that do not write a card get an empty string here.
    prompt = world.prompt(caption, text,
                          insertName ? (world.state().taal > 1.5 && world.state().taal < 2.5 ? "{name}" : "{naam}")
                                     : "");
}

// A new message replaces the one on show and starts its own count of frames.
void HouseCardsController::say(World&, const std::string& text, int frames) {
    message = text;
    messageLeft = frames;
}

// A nonzero result from storeHouseCards() means success. On failure the player sees a general text
// and the detail goes to stderr. The pack in memory is not put back here; acceptOffer() does that
// for itself.
bool HouseCardsController::store(World& world) {
    std::string error;
    if (storeHouseCards(world.storage(), world.state().house, error) != 0) return true;
    say(world, houseText(HouseText::saveFailed, world.state().taal));
    std::fprintf(stderr, "tapkeizer: %s\n", error.c_str());
    return false;
}

// Tries the merge on a copy, so the number of new cards is known before the question and the real
// pack is untouched until a yes. A negative count means they do not fit, and 0 means that there is
// nothing to add; in both cases no question is asked.
void HouseCardsController::offer(World& world, const HousePack& pack) {
    HousePack merged = world.state().house.pack;
    const int added = mergeHouseCards(merged, pack);
    if (added < 0) return say(world, text(world, HouseText::full));
    if (added == 0) return say(world, text(world, HouseText::nothingNew));
    offered_ = pack;
    // The class has an Asked of its own for prompts, which hides the question panel's enum, hence
    // the tk:: in front.
    Question::ask(world, tk::Asked::importCards, added);
}

void HouseCardsController::acceptOffer(World& world) {
    auto& house = world.state().house;
    // Emptying offered_ while taking it means a second yes finds nothing and adds nothing.
    const std::optional<HousePack> pack = std::exchange(offered_, std::nullopt);
    if (!pack) return;
    // A copy of the whole pack, so a failed store puts back both the cards and the mode.
    const HousePack before = house.pack;
    // Merged and counted again on the pack as it is now; the count from offer() came from a copy.
    const int added = mergeHouseCards(house.pack, *pack);
    if (added < 0) return say(world, text(world, HouseText::full));
    // Cards asked for now are played: on the built-in cards alone they are mixed in.
    if (house.pack.mode == HouseMode::builtin) house.pack.mode = HouseMode::mixed;
    // The success text comes after the store, so on failure the message that store() set stays on
    // show.
    if (store(world)) say(world, filled(text(world, HouseText::added), std::to_string(added)));
    else house.pack = before;
}

// The two questions that questionWords() and answered() know how to handle; a new one must be
// added in all three.
bool HouseCardsController::asks(tk::Asked what) const {
    return what == tk::Asked::importCards || what == tk::Asked::deleteHouseCard;
}

QuestionWords HouseCardsController::questionWords(World& world, const Question& question) const {
    const double taal = world.state().taal;
    const bool bin = question.wat == static_cast<int>(tk::Asked::deleteHouseCard);
    std::string text = bin ? packText(PackText::deleteQuestion, taal) : houseText(HouseText::confirmAdd, taal);
    // The count goes in where the text has a "%d"; a text without one is used as it stands.
    if (const auto at = text.find("%d"); at != std::string::npos) text.replace(at, 2, std::to_string(question.count));
    return {houseText(HouseText::title, taal), text, packText(PackText::yes, taal), packText(PackText::no, taal)};
}

// The prompts' answers come in through onPromptAnswer() instead. Here a no also has to clear what
// was waiting: the offered pack, or the place in deleting.
void HouseCardsController::answered(World& world, tk::Asked what, int, bool yes) {
    if (what == tk::Asked::importCards) {
        if (yes) acceptOffer(world);
        else declineOffer(world);
    } else if (what == tk::Asked::deleteHouseCard) {
        if (yes) deleteCard(world);
        else deleting = -1;
    }
}

void HouseCardsController::declineOffer(World& world) {
    offered_.reset();
    say(world, text(world, HouseText::nothingChanged));
}

void HouseCardsController::deleteCard(World& world) {
    auto& cards = world.state().house.pack.cards;
    // Takes the place and clears it in one step, so a repeated answer gets -1 and deletes nothing.
    const int at = std::exchange(deleting, -1);
    if (at < 0 || at >= static_cast<int>(cards.size())) return;
    // Cards behind this one move down a place, so places held elsewhere are out of date until the
    // next update() rebuilds the list.
    cards.erase(cards.begin() + at);
    store(world);
}

void HouseCardsController::onPromptAnswer(World& world, const PromptAnswer& answer) {
    // An answer to any prompt other than the open one is ignored.
    if (prompt == 0 || answer.id != prompt) return;
    // Cleared before the answer is looked at, so a cancelled or refused prompt also leaves the way
    // free for the next one and for a waiting offer.
    prompt = 0;
    const Asked was = std::exchange(asked, Asked::nothing);
    auto& house = world.state().house;
    // Empty text counts as a cancel: clearing a card's text in the prompt leaves the card as it
    // was.
    if (!answer.accepted || answer.text.empty()) return;
    switch (was) {
        case Asked::add:
        case Asked::edit: {
            // An empty result means that the text is acceptable; otherwise nothing is changed and
            // the prompt is not opened again.
            if (!houseCardProblem(answer.text).empty()) return say(world, text(world, HouseText::badText));
            if (was == Asked::add) {
                // The add button tests this limit before it opens the prompt; it is tested again
                // here, where the card goes in.
                if (house.pack.cards.size() >= kMaxHouseCards) return say(world, text(world, HouseText::full));
                // The card gets the kind whose tab is on show and language 0, which the badge
                // shows as any language.
                house.pack.cards.push_back({static_cast<HouseKind>(shown), 0, answer.text});
                // The new card shows at the list's foot.
                refreshShown(world);
                // The list was refreshed just above so that the count includes the new card: a
                // fifth card gives 5 * 150 - 600 = 150.
                scroll = maxScroll(static_cast<int>(shownCards_.size()));
            } else {
                // The place was set when the row was tapped, so it is checked against the pack as
                // it is now. An edit replaces the text and leaves the card's kind and language.
                if (editing < 0 || editing >= static_cast<int>(house.pack.cards.size())) return;
                house.pack.cards[static_cast<std::size_t>(editing)].text = answer.text;
            }
            store(world);
            return;
        }
        case Asked::importLink: return answerImport(world, answer.text);
        case Asked::exportFile: {
            const std::string path = pastedPath(answer.text);
            std::string error;
            // The path used is the tidied one, and the same path is shown in the message, so the
            // player sees where the file really went.
            if (!writeFileAtomically(path, houseCardsText(house.pack), error)) {
                std::fprintf(stderr, "tapkeizer: %s\n", error.c_str());
                return say(world, text(world, HouseText::saveFailed));
            }
            return say(world, filled(text(world, HouseText::exported), path));
        }
        default: return;
    }
}

// Takes either a link or a file's path from the same prompt. The marker anywhere in the text makes
// it a link; anything else is read as a path. Both ways end in offer(), so nothing is added before
// the player agrees.
void HouseCardsController::answerImport(World& world, const std::string& pasted) {
    LinkProblem problem = LinkProblem::none;
    std::string detail;
    if (pasted.find(kHouseLinkMarker) == std::string::npos) {
        // No link: a file's path.
        const FileRead file = readStoredFile(pastedPath(pasted), 4u << 20);
        // A file that cannot be read and one that cannot be parsed both leave the pack empty and
        // get the same message.
        auto pack = file.status == FileRead::Status::ok ? parseHouseCards(file.data, detail) : std::nullopt;
        if (!pack) return say(world, text(world, HouseText::fileUnreadable));
        return offer(world, *pack);
    }
    auto pack = readHouseLink(pasted, problem, detail);
    if (pack) return offer(world, *pack);
    // When the link cannot be unpacked here for want of deflate, it is handed over whole to the
    // service, if there is one. Without the service it falls through to the refusal below.
    if (problem == LinkProblem::noDeflate && world.services().openHouseLink)
        return world.services().openHouseLink(pasted);
    std::fprintf(stderr, "tapkeizer: a house-cards link refused: %s\n", detail.c_str());
    say(world, text(world, problem == LinkProblem::tooLarge ? HouseText::linkTooLarge : HouseText::linkBroken));
}

// Tries the ways of sharing in turn. Without deflate the cards go as JSON to the share service, if
// it is set. Otherwise the link goes to the clipboard and to a QR panel, and either of the two is
// enough.
void HouseCardsController::share(World& world) {
    const auto& pack = world.state().house.pack;
    LinkProblem problem = LinkProblem::none;
    const std::string fragment = houseLinkFragment(pack, problem);
    const Services& services = world.services();
    if (problem == LinkProblem::noDeflate && services.shareHouseCards) return services.shareHouseCards(houseLinkJson(pack));
    if (problem == LinkProblem::tooLarge) return say(world, text(world, HouseText::tooLargeForLink));
    if (fragment.empty()) return say(world, text(world, HouseText::cannotShare));
    // The link on the clipboard, and its QR code on the screen for a phone across the table.
    const bool copied = services.copyText && services.copyText(fragment);
    // A service that is not set gives no rows, the same as an encoder that returns none, and then
    // no panel is made.
    std::vector<std::string> rows = services.qrRows ? services.qrRows(fragment) : std::vector<std::string>{};
    if (!rows.empty()) {
        // An earlier panel is removed first, so sharing twice does not stack two codes.
        for (auto* old : world.each<HouseQrPanel>()) world.remove(*old);
        world.create<HouseQrPanel>(960, 540)->rows = std::move(rows);
    }
    // The failure is said when there is neither a copy nor a panel. With a panel and no copy
    // nothing is said, as the code itself is the result.
    if (!copied && !world.first<HouseQrPanel>()) return say(world, text(world, HouseText::cannotShare));
    if (copied) say(world, text(world, HouseText::copied));
}

// ---- The QR code -------------------------------------------------------------------------

void HouseQrPanel::draw(World& world, Canvas& canvas) {
    constexpr double kSide = 700, kTop = 120;
    canvas.image("shade", 0, 0, 0, 1, 1, 0, colors::white, 0.6);
    const double left = 960 - kSide / 2;
    drawRoundedPlate(canvas, Box{left, kTop, left + kSide, kTop + kSide}, 24, 6, colors::white, Color{214, 168, 74});
    const std::size_t n = rows.size();
    // Without rows the shade and the empty plate are all that is drawn.
    if (n == 0) return;
    // Four modules of quiet zone on every side, as readers expect.
    // Whole, even pixels a module, on whole pixels, so the two halves of each filled box
    // meet without a seam.
    const double module = 2 * std::floor((kSide - 24) / static_cast<double>(n + 8) / 2);
    // With 29 rows a module is 2 * floor(676 / 37 / 2) = 18 pixels. Above 330 rows it would come
    // to 0, and the drawing stops here, before the code and its caption.
    if (module < 2) return;
    // Centres the code on the plate: 29 modules of 18 pixels give x0 = 960 - 261 = 699 and y0 =
    // 470 - 261 = 209. The number of rows serves for the width too, so each row is expected to
    // hold as many modules as there are rows.
    const double x0 = std::floor(960 - module * static_cast<double>(n) / 2);
    const double y0 = std::floor(kTop + kSide / 2 - module * static_cast<double>(n) / 2);
    for (std::size_t r = 0; r < n; ++r) {
        const std::string& row = rows[r];
        // One filled box per run of dark modules: a box outlined half its height deep.
        for (std::size_t c = 0; c < row.size();) {
            if (row[c] != '#') {
                ++c;
                continue;
            }
            // Finds the first place after the run: "##.###" gives two boxes, over columns 0 to 2
            // and 3 to 6, with the end not included.
            std::size_t end = c;
            while (end < row.size() && row[end] == '#') ++end;
            const double top = y0 + module * static_cast<double>(r);
            canvas.rectOutline(Box{x0 + module * static_cast<double>(c), top, x0 + module * static_cast<double>(end),
                                   top + module},
                               module / 2, colors::black, 1);
            c = end;
        }
    }
    drawPlatedMessage(canvas, packText(PackText::qrCaption, world.state().taal), 960, kTop + kSide + 70, colors::white);
}

// The panel's shape covers the whole layout, so a press anywhere closes it. After remove() only
// world is used, not the panel's own members.
void HouseQrPanel::onPress(World& world) {
    world.remove(*this);
    world.clearInput();
}

void HouseQrPanel::fields(Archive& a) {
    std::string joined;
    // The rows are joined with a slash, which is not a module sign, so the row ends stay readable:
    // "#." and "##" become "#./##".
    for (const auto& r : rows) joined += (joined.empty() ? "" : "/") + r;
    a("modules", joined);
}

// With a save service the text is handed over directly and no path is asked. Otherwise the prompt
// starts with the default path, and onPromptAnswer() writes the file.
void HouseCardsController::exportFile(World& world) {
    if (world.services().saveHouseCards) return world.services().saveHouseCards(houseCardsText(world.state().house.pack));
    ask(world, Asked::exportFile, text(world, HouseText::promptExport), defaultExportPath(world));
}

// ---- The rows ------------------------------------------------------------------------------

void HouseCardSlot::update(World& world) {
    const auto* c = controller(world);
    if (!c) return;
    // Under a question the rows wait, hidden with the screen's other buttons.
    if (world.first<Question>()) {
        // The early return leaves y and card from the last frame; both are worked out again once
        // the question is gone.
        visible = false;
        return;
    }
    const auto& cards = c->shownCards();
    // The five slots are reused as the list moves. At scroll 200 the first row is 1, so slot 0
    // shows row 1 at y = 300 + 75 + 150 - 200 = 325, partly under the top band, and slot 4 shows
    // row 5 at y = 925.
    const int first = static_cast<int>(std::floor(c->scroll / L::kRowHeight));
    const int row = first + slot;
    y = L::kTop + L::kRowHeight / 2 + row * L::kRowHeight - c->scroll;
    // A slot past the end of the list gets -1, which hides it and makes tapped() false.
    card = row < static_cast<int>(cards.size()) ? cards[static_cast<std::size_t>(row)] : -1;
    // Shown when any part lies inside the window. At scroll 0 slot 4 has its top edge at exactly
    // 900, the window's foot, and is hidden.
    visible = card >= 0 && y - L::kRowHeight / 2 < L::kBottom && y + L::kRowHeight / 2 > L::kTop;
}

// The acts below rely on this for a controller that exists and a card of 0 or more.
bool HouseCardSlot::tapped(World& world) const {
    const auto* c = controller(world);
    const Point p = world.pointer();
    // A release that ends a drag, or lands where the board's bands cover the row, is none.
    return c && !c->dragged() && card >= 0 && p.y >= L::kTop && p.y <= L::kBottom;
}

void HouseCardRow::draw(World& world, Canvas& canvas) {
    drawSelf(canvas);
    const auto& cards = world.state().house.pack.cards;
    // The place dates from the last update and the pack can have become shorter since, so it is
    // tested before it is used.
    if (card < 0 || card >= static_cast<int>(cards.size())) return;
    // Two lines of the card; a longer one ends in an ellipsis.
    std::string shown = cards[static_cast<std::size_t>(card)].text;
    // This changes a copy; the card in the pack keeps its '#' signs, and the edit prompt shows
    // them.
    for (char& ch : shown)
        if (ch == '#') ch = ' ';
    const auto lines = wrapLines(shownText(shown), L::kTextWidth,
                                 [&](std::string_view s) { return canvas.textWidth(FontRole::message, s); });
    const double lh = canvas.lineHeight(FontRole::message);
    // Text is placed by its top edge: one line starts half a line above the row's middle, two
    // lines a whole line above it. With y at 375 and lines of 40 that is 355 or 335. A pressed row
    // moves its text down 4.
    const double top = y + (frame >= 1 ? 4 : 0) - lh * (lines.size() > 1 ? 1.0 : 0.5);
    for (std::size_t i = 0; i < lines.size() && i < 2; ++i) {
        std::string line = lines[i];
        if (i == 1 && lines.size() > 2) {
            // The third and later lines are put back behind the second, so fitLine() gets the
            // whole remainder and fills the line up to the width before it cuts.
            for (std::size_t j = 2; j < lines.size(); ++j) line += " " + lines[j];
            line = fitLine(canvas, FontRole::message, line, L::kTextWidth);
        }
        canvas.textLine(FontRole::message, line, L::kTextLeft, top + lh * static_cast<double>(i), kInk, 1);
    }
}

void HouseCardRow::act(World& world) {
    auto* c = controller(world);
    if (!tapped(world) || !c) return;
    // The place is kept for onPromptAnswer(), which writes the new text back there.
    c->editing = card;
    c->ask(world, HouseCardsController::Asked::edit, text(world, HouseText::promptEdit),
           world.state().house.pack.cards[static_cast<std::size_t>(card)].text, true);
}

void HouseLanguageBadge::draw(World& world, Canvas& canvas) {
    drawSelf(canvas);
    const auto& cards = world.state().house.pack.cards;
    if (card < 0 || card >= static_cast<int>(cards.size())) return;
    const int taal = cards[static_cast<std::size_t>(card)].taal;
    const std::string caption = taal == 0 ? text(world, HouseText::anyLanguage) : languageCode(taal);
    // Within the mat's pale face, clear of its rim.
    drawFittedTitle(canvas, FontRole::smallButton, caption, x, y + (frame >= 1 ? 4 : 0), 94, kInk);
}

void HouseLanguageBadge::act(World& world) {
    if (!tapped(world)) return;
    // A reference into the pack, so the new language is in the shared state at once and store()
    // writes it.
    auto& c = world.state().house.pack.cards[static_cast<std::size_t>(card)];
    c.taal = nextLanguage(c.taal);
    controller(world)->store(world);
}

void HouseDeleteButton::act(World& world) {
    if (!tapped(world)) return;
    if (auto* c = controller(world)) {
        // Nothing is deleted here. The place waits in deleting until answered() gets the yes or
        // the no.
        c->deleting = card;
        Question::ask(world, Asked::deleteHouseCard);
    }
}

// ---- Tabs, mix and actions -------------------------------------------------------------------

void HouseKindTab::onPress(World& world) {
    if (world.first<Question>()) return;  // a question answers first
    // The scroll goes back to the top only when the kind changes, so pressing the tab already on
    // show keeps the player's place.
    if (auto* c = controller(world); c && c->shown != kind) {
        c->shown = kind;
        c->scroll = 0;
    }
    frame = 1;
}

void HouseKindTab::update(World& world) {
    const auto* c = controller(world);
    // Follows the controller's kind and not the press, so the tab that was on show before comes up
    // by itself.
    frame = c && c->shown == kind ? 1 : 0;
}

void HouseKindTab::draw(World& world, Canvas& canvas) {
    drawSelf(canvas);
    std::size_t n = 0;
    // Each comparison adds 0 or 1. The count runs over the whole pack, so a tab shows its number
    // while another kind is on show.
    for (const auto& card : world.state().house.pack.cards) n += static_cast<int>(card.kind) == kind;
    const std::string caption = text(world, wordKind(kind).houseTab) + " (" + std::to_string(n) + ")";
    drawFittedTitle(canvas, FontRole::button, caption, x, y + (frame >= 1 ? 4 : 0) + 3, 360,
                    frame >= 1 ? kInk : colors::white);
}

void HouseModeButton::onPress(World& world) {
    if (world.first<Question>()) return;  // a question answers first
    auto& house = world.state().house;
    frame = 1;
    // Pressing the mode that is already set returns before the store, so the file is not written
    // for nothing.
    if (static_cast<int>(house.pack.mode) == mode) return;
    house.pack.mode = static_cast<HouseMode>(mode);
    if (auto* c = controller(world)) c->store(world);
}

// The pack's mode decides which button looks pressed, so it also follows when acceptOffer()
// switches the mode to mixed.
void HouseModeButton::update(World& world) { frame = static_cast<int>(world.state().house.pack.mode) == mode ? 1 : 0; }

void HouseModeButton::draw(World& world, Canvas& canvas) {
    drawSelf(canvas);
    drawFittedTitle(canvas, FontRole::button, text(world, kModeTexts[mode]), x, y + (frame >= 1 ? 4 : 0) + 3, 380,
                    frame >= 1 ? kInk : colors::white);
}

void HouseActionButton::draw(World& world, Canvas& canvas) {
    drawSelf(canvas);
    // Indexed by Action, so the order must be that of the enum: add, share, importLink,
    // exportFile.
    static constexpr HouseText kTexts[] = {HouseText::addCard, HouseText::share, HouseText::importLink,
                                           HouseText::exportFile};
    drawFittedTitle(canvas, FontRole::button, text(world, kTexts[static_cast<int>(action)]), x,
                    y + (frame >= 1 ? 4 : 0) + 3, 420, colors::white);
}

void HouseActionButton::act(World& world) {
    auto* c = controller(world);
    if (!c) return;
    switch (action) {
        case Action::add:
            // Tested before the prompt opens, so nobody types a card that cannot be kept.
            if (world.state().house.pack.cards.size() >= kMaxHouseCards) return c->say(world, text(world, HouseText::full));
            return c->ask(world, HouseCardsController::Asked::add, text(world, HouseText::promptNew), "", true);
        case Action::share: return c->share(world);
        case Action::importLink:
            return c->ask(world, HouseCardsController::Asked::importLink, text(world, HouseText::promptImport), "");
        case Action::exportFile: return c->exportFile(world);
    }
}

void HouseBackButton::draw(World& world, Canvas& canvas) { drawBackCaption(*this, canvas, world.state().text(TextKey::terug)); }

void HouseBackButton::act(World& world) { world.goTo(screens::kOptions); }

void HouseCardsButton::draw(World& world, Canvas& canvas) {
    drawSelf(canvas);
    // Between the fan of cards at the button's left end and the rivet at its right, at a
    // size a phone shows at 18 CSS pixels or more: on two lines where one is too wide.
    constexpr double kRoom = 224, kLeast = 48.0 / 50;  // the button font at 48 layout pixels
    const std::string& title = text(world, HouseText::title);
    const double cx = x + 50, cy = y + (frame >= 1 ? 4 : 0) + 3;
    const auto space = title.rfind(' ');
    // One line is used when the title fits at its smallest size, or when it has no space to break
    // at.
    if (canvas.textWidth(FontRole::button, title, kLeast) <= kRoom || space == std::string::npos) {
        drawFittedTitle(canvas, FontRole::button, title, cx, cy, kRoom, colors::white, 1, kLeast);
        return;
    }
    // The two lines stand half a line above and below the middle. The break is at the last space,
    // so "A b c" becomes "A b" and "c". With a line height of 48 their top edges are at cy - 48
    // and cy.
    const double line = canvas.lineHeight(FontRole::button) * kLeast;
    for (const auto& [part, dy] : {std::pair{std::string_view(title).substr(0, space), -line / 2},
                                   std::pair{std::string_view(title).substr(space + 1), line / 2}}) {
        const double w = canvas.textWidth(FontRole::button, part, kLeast);
        const double h = canvas.lineHeight(FontRole::button) * kLeast;
        canvas.textLine(FontRole::button, part, cx - w / 2, cy + dy - h / 2, colors::white, 1, kLeast);
    }
}

void HouseCardsButton::act(World& world) { world.goTo(screens::kHouseCards); }

// ---- The screen ------------------------------------------------------------------------------

namespace {

// The board the list lies on: its window behind the rows and its two bands in front of
// them, so a row scrolling out of the window slides under the wood.
class HouseBoard final : public Element {
public:
    static constexpr const char* kKind = "house_board";
    // False draws the window on layer 1, behind the rows on layer 3; true draws the bands and the
    // card count on layer 4, in front of the rows but under the tabs and buttons on layer 5.
    bool front = false;
    HouseBoard() { image = "house_window"; }
    void draw(World& world, Canvas& canvas) override {
        const auto* c = controller(world);
        if (!front) {
            drawSelf(canvas);
            if (c && c->shownCards().empty())
                drawText(canvas, FontRole::message, text(world, HouseText::emptyKind), kBoardX,
                         (L::kTop + L::kBottom) / 2, HAlign::centre, VAlign::middle, colors::white, 0.9, 1200);
            return;
        }
        // The bands start at 750 - 690 = 60, the list's left edge. The upper one begins 160 above
        // the window, behind the tabs, and the lower one at the window's foot.
        canvas.image("house_band", 0, kBoardX - 690, L::kTop - 160, 1, 1, 0, colors::white, 1);
        canvas.image("house_band", 0, kBoardX - 690, L::kBottom, 1, 1, 0, colors::white, 1);
        // Counts the cards of all kinds together, as the limit does, and turns red once the limit
        // is reached.
        const auto total = world.state().house.pack.cards.size();
        drawText(canvas, FontRole::label, filled(text(world, HouseText::cardCount), std::to_string(total)), kCountX,
                 kCountY, HAlign::centre, VAlign::middle, total >= kMaxHouseCards ? colors::red : colors::white);
    }
    Shape shape() const override { return NoShape{}; }
};

// Reads the text from the controller at each draw, so say() has nothing more to do than set it.
// Without a message the plate is not drawn either.
class HouseMessage final : public Element {
public:
    static constexpr const char* kKind = "house_message";
    HouseMessage() { image = "house_toast"; layer = 6; }
    void draw(World& world, Canvas& canvas) override {
        const auto* c = controller(world);
        if (!c || c->message.empty()) return;
        drawSelf(canvas);
        drawText(canvas, FontRole::message, c->message, x, y, HAlign::centre, VAlign::middle, colors::white, 1, 1240);
    }
    Shape shape() const override { return NoShape{}; }
};

}  // namespace

void buildHouseCardsScreen(World& world) {
    // The rows read the list and the scroll that the controller's update leaves behind, so it has
    // to run before theirs in a frame.
    world.create<HouseCardsController>(0, 0);
    world.create<BackdropPicker>(0, 0);
    world.create<HouseBoard>(kBoardX, (L::kTop + L::kBottom) / 2)->layer = 1;
    for (int slot = 0; slot < L::kSlots; ++slot) {
        for (const char* kind : {HouseCardRow::kKind, HouseLanguageBadge::kKind, HouseDeleteButton::kKind}) {
            // The kinds are compared as pointers. That works because the loop's list holds the
            // same kKind pointers; a name built elsewhere with equal letters would not match.
            const double x = kind == HouseCardRow::kKind ? L::kRowX : kind == HouseLanguageBadge::kKind ? L::kBadgeX
                                                                                                      : L::kDeleteX;
            // The cast holds because all three kinds derive from HouseCardSlot. The height given
            // here is provisional: update() sets y from the slot and the scroll.
            static_cast<HouseCardSlot*>(world.createKind(kind, x, L::kTop))->slot = slot;
        }
    }
    auto* front = world.create<HouseBoard>(kBoardX, 0);
    front->front = true;
    front->layer = 4;
    for (int kind = 0; kind < kHouseKindCount; ++kind) {
        // Spreads the tabs evenly around the board's middle: three kinds give 270, 750 and 1230.
        // Dividing by 2.0 keeps the half step that an even number of kinds would need.
        const double x = kBoardX + (kind - (kHouseKindCount - 1) / 2.0) * kTabStep;
        world.createKind("house_tab_" + std::string(houseKindName(static_cast<HouseKind>(kind))), x, kTabY);
    }
    for (int mode = 0; mode < 3; ++mode)
        world.createKind("house_mode_" + std::string(houseModeName(static_cast<HouseMode>(mode))), kSideX, kModeY[mode]);
    world.createKind("house_card_add", kAddX, kAddY);
    world.createKind("house_share", kSideX, kShareY);
    world.createKind("house_import", kSideX, kImportY);
    world.createKind("house_export", kSideX, kExportY);
    world.create<HouseMessage>(kBoardX, kMessageY);
    world.create<HouseBackButton>(kBackButtonX, kBackButtonY);
}

void defineHouseCardsKinds(World& world) {
    world.defineKinds<HouseCardsController, HouseQrPanel, HouseCardRow, HouseLanguageBadge, HouseDeleteButton, HouseBackButton,
                      HouseCardsButton, HouseBoard, HouseMessage>();
    // Tabs and modes share one class per group, so each name gets a maker that sets the number.
    // The names are put together just as in buildHouseCardsScreen(), and the two must stay alike.
    for (int kind = 0; kind < kHouseKindCount; ++kind)
        world.defineKind("house_tab_" + std::string(houseKindName(static_cast<HouseKind>(kind))), [kind] {
            auto e = std::make_unique<HouseKindTab>();
            e->kind = kind;
            return e;
        });
    for (int mode = 0; mode < 3; ++mode)
        world.defineKind("house_mode_" + std::string(houseModeName(static_cast<HouseMode>(mode))), [mode] {
            auto e = std::make_unique<HouseModeButton>();
            e->mode = mode;
            return e;
        });
    using A = HouseActionButton::Action;
    // The maker below copies both values, since it outlives the loop; kind points to a string
    // literal, which stays valid.
    for (const auto& [kind, action] : {std::pair{"house_card_add", A::add}, std::pair{"house_share", A::share},
                                       std::pair{"house_import", A::importLink}, std::pair{"house_export", A::exportFile}})
        world.defineKind(kind, [action = action, kind = kind] {
            auto e = std::make_unique<HouseActionButton>();
            e->action = action;
            // The add button gets a picture of its own in place of the one its constructor sets
            // for the actions.
            if (std::string_view(kind) == "house_card_add") e->image = "house_add";
            return e;
        });
}

}  // namespace tk
