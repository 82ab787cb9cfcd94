#pragma once
// The house-cards screen, reached from the options screen: the group's own dares,
// questions and drink cards, one kind at a time, each written through the text prompt;
// how they mix with the built-in decks; and sharing them by link or file. Every change
// is stored in "kaarten.json" at once. The list scrolls by drag; the back key and the
// Back button return to the options screen.
#include <optional>
#include <string>

#include "screens/question.h"
#include "screens/screen_parts.h"
#include "state/house_pack.h"

namespace tk {

class World;

// Where the list shows: rows of kRowHeight scroll under the board's top and bottom bands.
struct HouseListLayout {
    static constexpr double kLeft = 60, kRight = 1440, kTop = 300, kBottom = 900;
    static constexpr double kRowHeight = 150;
    static constexpr int kSlots = 5;  // rows that can show at once, a cut one included
    static constexpr double kRowX = 580, kBadgeX = 1170, kDeleteX = 1335;
    static constexpr double kTextLeft = 130, kTextWidth = 920;
};

// controller_house_cards: applies the language table, draws the title, the labels and
// the screen's messages, scrolls the list by drag and takes every prompt's answer.
class HouseCardsController final : public Element, public QuestionAsker {
public:
    static constexpr const char* kKind = "controller_house_cards";
    enum class Asked { nothing, add, edit, importLink, exportFile };

    int shown = 0;        // the kind on show: 0 do-it, 1 question, 2 drink
    double scroll = 0;    // layout pixels the list is scrolled down
    int prompt = 0;       // the open prompt's identifier, 0 for none
    Asked asked = Asked::nothing;
    int editing = -1;     // the card being edited, by its place in the pack
    int deleting = -1;    // the card the bin asks about, by its place in the pack
    std::string message;  // shown over the list's foot until messageLeft runs out
    int messageLeft = 0;

    void onCreate(World&) override;
    void update(World&) override;
    void draw(World&, Canvas&) override;
    void onKeyRelease(World&, Key) override;
    void onPressAnywhere(World&) override;
    void onHeldAnywhere(World&) override;
    void onReleaseAnywhere(World&) override { dragging_ = false; }
    void onPromptAnswer(World&, const PromptAnswer&) override;
    Shape shape() const override { return NoShape{}; }
    void fields(Archive& a) override;

    // The places in the pack of the cards of the kind on show, in order, as they stood
    // at this frame's update (the rows update after it).
    const std::vector<int>& shownCards() const { return shownCards_; }
    void refreshShown(World&);
    // Whether the press that is ending moved the list, so it edits nothing.
    bool dragged() const { return dragged_; }

    void ask(World&, Asked what, const std::string& caption, const std::string& text, bool insertName = false);
    void say(World&, const std::string& text, int frames = 150);
    // Stores the pack; false, and said, when that failed.
    bool store(World&);
    // Takes a pack offered by a link or a file: asks, with the question panel, whether
    // to add its new cards and play them. Yes adds them (and a game on the built-in
    // cards alone mixes them in from then on); no changes nothing.
    void offer(World&, const HousePack& pack);
    void acceptOffer(World&);
    void declineOffer(World&);
    // The bin's question answered yes: the card it asked about goes.
    void deleteCard(World&);
    // The question it asks of its own (question.h).
    bool asks(tk::Asked what) const override;
    QuestionWords questionWords(World& world, const Question& question) const override;
    void answered(World& world, tk::Asked what, int stoel, bool yes) override;
    void share(World&);
    void exportFile(World&);

private:
    void answerImport(World&, const std::string& text);
    std::optional<HousePack> offered_;
    std::vector<int> shownCards_;  // kept from frame to frame, so a frame allocates nothing for it
    bool dragging_ = false, dragged_ = false;
    double dragFromY_ = 0, dragFromScroll_ = 0;
};

// house_card_row, house_card_taal, house_card_delete: one row of the list (slot 0 to
// 4), showing the card at its place as the list scrolls. A tap on the row edits the card,
// on its language badge steps the language (any, NL, EN, DE), and the bin asks with the
// question panel before the card goes.
class HouseCardSlot : public Button {
public:
    int slot = 0;
    int card = -1;  // the card's place in the pack, -1 for none shown

    HouseCardSlot() { layer = 3; }
    void update(World&) override;
    void fields(Archive& a) override { a("slot", slot); a("card", card); }

protected:
    // Whether a release here is a tap on a card that shows.
    bool tapped(World& world) const;
};

class HouseCardRow final : public HouseCardSlot {
public:
    static constexpr const char* kKind = "house_card_row";
    HouseCardRow() { image = "house_row"; }
    void draw(World&, Canvas&) override;

protected:
    void act(World&) override;
};

class HouseLanguageBadge final : public HouseCardSlot {
public:
    static constexpr const char* kKind = "house_card_taal";
    HouseLanguageBadge() { image = "house_badge"; }
    void draw(World&, Canvas&) override;

protected:
    void act(World&) override;
};

class HouseDeleteButton final : public HouseCardSlot {
public:
    static constexpr const char* kKind = "house_card_delete";
    HouseDeleteButton() { image = "house_delete"; }

protected:
    void act(World&) override;
};

// house_tab_opdrachten, house_tab_vragen, house_tab_drinken: show one kind; they act on
// the press and show pressed while their kind is on show.
class HouseKindTab final : public Element {
public:
    int kind = 0;
    HouseKindTab() { image = "house_tab"; layer = 5; }
    void onPress(World&) override;
    void update(World&) override;
    void draw(World&, Canvas&) override;
    void fields(Archive& a) override { a("kind", kind); }
};

// house_mode_builtin, house_mode_mixed, house_mode_house: the mix, stored at the press.
class HouseModeButton final : public Element {
public:
    int mode = 0;
    HouseModeButton() { image = "house_side"; layer = 5; }
    void onPress(World&) override;
    void update(World&) override;
    void draw(World&, Canvas&) override;
    void fields(Archive& a) override { a("mode", mode); }
};

// house_card_add, house_share, house_import, house_export: the screen's actions.
class HouseActionButton final : public Button {
public:
    enum class Action { add, share, importLink, exportFile } action = Action::add;
    HouseActionButton() { image = "house_side"; layer = 5; }
    void draw(World&, Canvas&) override;

protected:
    void act(World&) override;
};

// house_qr: the QR code of the link just shared, over the screen, until a tap anywhere.
// Its modules come from the front end's encoder (Services::qrRows).
class HouseQrPanel final : public Element {
public:
    static constexpr const char* kKind = "house_qr";
    std::vector<std::string> rows;  // '#' dark, '.' light
    HouseQrPanel() { layer = 70; }
    void draw(World&, Canvas&) override;
    void onPress(World&) override;
    Shape shape() const override { return Box{0, 0, 1920, 1080}; }
    void fields(Archive& a) override;
};

// terug_eigen_kaarten: back to the options screen.
class HouseBackButton final : public Button {
public:
    static constexpr const char* kKind = "terug_eigen_kaarten";
    HouseBackButton() { image = "btn_back"; layer = 5; }
    void draw(World&, Canvas&) override;

protected:
    void act(World&) override;
};

// eigen_kaarten: the options screen's way to this screen.
class HouseCardsButton final : public Button {
public:
    static constexpr const char* kKind = "eigen_kaarten";
    // A little taller than its picture, so a caption on two lines stays on its face.
    HouseCardsButton() { image = "btn_house"; scaleY = 1.1; layer = 2; }
    void draw(World&, Canvas&) override;

protected:
    void act(World&) override;
};

void buildHouseCardsScreen(World& world);
void defineHouseCardsKinds(World& world);

}  // namespace tk
