#pragma once
// What both minigames share: the result panels and the button back to the board. A win
// panel leaves a sip and a loss panel three coins waiting for the seat that played;
// the board books them once it is back.
#include <string>

#include "engine/button.h"
#include "engine/panel_face.h"
#include "state/text_keys.h"

namespace tk {

inline constexpr double kResultPanelX = 960, kResultPanelY = 540;

// A minigame's backdrop: its image, the title always, the explanation until the game
// starts.
class ExplainedBackdrop : public Element {
public:
    int info = 1;  // 1 the explanation shows

    ExplainedBackdrop() { layer = 0; }
    // Its picture is the screen's backdrop, so that a window wider or taller than 16:9
    // shows it going on beyond the frame.
    void onCreate(World&) override;
    void draw(World&, Canvas&) override;
    void fields(Archive& a) override { a("info", info); }

protected:
    virtual const std::string& titleText(World& world) const = 0;
    virtual const std::string& explanationText(World& world) const = 0;
    // Whether the plate under the title names the minigame's player; a minigame for the
    // whole table names the seat acting itself.
    virtual bool namesPlayer() const { return true; }
    // What the screen shows under the explanation's plate while it is read.
    virtual void drawUnderExplanation(World&, Canvas&) {}
};

// The four result panels differ only in data; each row is one kind.
struct ResultKind {
    const char* kind;
    bool won;
    TextKey message;
    bool showsGlass;  // where is my beer: the picked glass, full or empty, in the panel
                      // where none stands beside it
};
inline constexpr ResultKind kLineWon{"gewonnen_minigame", true, TextKey::gewnminigame1, false};
inline constexpr ResultKind kLineLost{"verloren_minigame", false, TextKey::vrlminigame1, false};
inline constexpr ResultKind kBeerWon{"gewonnen_minigame2", true, TextKey::gewnminigame2, true};
inline constexpr ResultKind kBeerLost{"verloren_minigame2", false, TextKey::vrlminigame2, true};
// Where the picked glass stands in the panel of where is my beer (across from the
// panel's centre, and below the screen's), and its size.
inline constexpr double kPanelGlassY = 632, kPanelGlassScale = 0.3;
inline constexpr ResultKind kResultPanels[] = {kLineWon, kLineLost, kBeerWon, kBeerLost};

class ResultPanel final : public Element {
public:
    int glassBeside = 0;  // 1 where the glass picked stands beside the panel on the table

    explicit ResultPanel(const ResultKind& row) : row_(row) { image = row.won ? "panel_win" : "panel_loss"; layer = 40; }
    void onCreate(World&) override;
    void draw(World&, Canvas&) override;
    void fields(Archive& a) override { a("glassBeside", glassBeside); }

private:
    const ResultKind& row_;
};

// Back to the board: the score and the glass pick start over for the next visit.
class BackToBoardButton final : public Button {
public:
    static constexpr const char* kKind = "terugnaargame";
    BackToBoardButton() { image = "btn_small"; layer = 41; }

protected:
    void act(World& world) override;
    std::string caption(World& world) const override;
    FontRole captionFont() const override { return kResultPanelLayout.captionFont; }
};

void defineVisitKinds(World& world);

}  // namespace tk
