#pragma once
// What both minigames share: the result panels and the button back to the board. A win
// panel leaves a sip and a loss panel three coins waiting for the seat that played;
// the board books them once it is back.
#include <string>

#include "platform/button.h"
#include "state/text_keys.h"

namespace tk {

inline constexpr double kResultPanelX = 960, kResultPanelY = 540;

// A minigame's backdrop: its image, the title always, the explanation until the game
// starts.
class ExplainedBackdrop : public Element {
public:
    int info = 1;  // 1 the explanation shows

    ExplainedBackdrop() { layer = 0; }
    void draw(World&, Canvas&) override;
    void fields(Archive& a) override { a("info", info); }

protected:
    virtual TextKey titleKey() const = 0;
    virtual TextKey explanationKey() const = 0;
};

class ResultPanel : public Element {
public:
    ResultPanel() { layer = 40; }
    void onCreate(World&) override;
    void draw(World&, Canvas&) override;

protected:
    virtual bool won() const = 0;
    virtual TextKey messageKey() const = 0;
};

class LineWonPanel final : public ResultPanel {
public:
    static constexpr const char* kKind = "gewonnen_minigame";
    LineWonPanel() { image = "panel_win"; }

protected:
    bool won() const override { return true; }
    TextKey messageKey() const override { return TextKey::gewnminigame1; }
};

class LineLostPanel final : public ResultPanel {
public:
    static constexpr const char* kKind = "verloren_minigame";
    LineLostPanel() { image = "panel_loss"; }

protected:
    bool won() const override { return false; }
    TextKey messageKey() const override { return TextKey::vrlminigame1; }
};

class BeerWonPanel final : public ResultPanel {
public:
    static constexpr const char* kKind = "gewonnen_minigame2";
    BeerWonPanel() { image = "panel_win"; }

protected:
    bool won() const override { return true; }
    TextKey messageKey() const override { return TextKey::gewnminigame2; }
};

class BeerLostPanel final : public ResultPanel {
public:
    static constexpr const char* kKind = "verloren_minigame2";
    BeerLostPanel() { image = "panel_loss"; }

protected:
    bool won() const override { return false; }
    TextKey messageKey() const override { return TextKey::vrlminigame2; }
};

// Back to the board: the score and the glass pick start over for the next visit.
class BackToBoardButton final : public Button {
public:
    static constexpr const char* kKind = "terugnaargame";
    BackToBoardButton() { image = "btn_small"; layer = 41; }

protected:
    void act(World& world) override;
    std::string caption(World& world) const override;
    FontRole captionFont() const override { return FontRole::smallButton; }
};

void defineVisitKinds(World& world);

}  // namespace tk
