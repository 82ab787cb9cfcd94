#pragma once
// The achievements screen: every player in "stats.json", most wins first, with their
// stats and badges; on a second page the badges to earn with their rules. The list
// scrolls by drag; a reset button asks first and then erases the stats.
#include "screens/question.h"
#include "screens/screen_parts.h"
#include "state/player_stats.h"

namespace tk {

class World;

// controller_prestaties: loads the stats when the screen is entered, applies the
// language table every frame, scrolls the list by drag and draws it; the back key goes
// to the main menu, or closes the question when one is open.
class HallController final : public Element, public QuestionAsker {
public:
    static constexpr const char* kKind = "controller_prestaties";
    double scroll = 0;   // how far the list is scrolled, in layout pixels
    int drag = 0;        // 1 while a finger drags the list
    double dragFromY = 0, dragFromScroll = 0;
    std::string melding; // a damaged stats file was set aside under this name
    int spelers = 0;     // the players listed
    int bewaarbaar = 1;  // 0: the stats file could not be read, and is not written over
    int pagina = 0;      // 0: the players, 1: the badges to earn

    void onCreate(World&) override;
    void update(World&) override;
    void onPressAnywhere(World&) override;
    void onReleaseAnywhere(World&) override;
    void onKeyRelease(World&, Key) override;
    void draw(World&, Canvas&) override;
    Shape shape() const override { return NoShape{}; }
    void fields(Archive& a) override;

    // Erases every stat and badge, in the file too.
    void reset(World&);
    // The question it asks of its own (question.h).
    bool asks(tk::Asked what) const override;
    QuestionWords questionWords(World& world, const Question& question) const override;
    void answered(World& world, tk::Asked what, int stoel, bool yes) override;
    double maxScroll() const;

    // The list's band and its rows.
    static constexpr double kListLeft = 40, kListRight = 1880, kListTop = 150, kListBottom = 900;
    static constexpr double kRowHeight = 375;  // two rows fill the list; more scroll

private:
    void drawPlayers(Canvas& canvas, double taal, bool soft) const;
    void drawBadgesToEarn(Canvas& canvas, double taal) const;
    // The player's earned badges with their names from left, up to right, on the line at y.
    void drawEarnedBadges(Canvas& canvas, const PlayerRecord& p, double taal, double left, double y, double right) const;

    StatsBook book_;
};

// terug_prestaties: back to the main menu on a touch screen.
class HallBackButton final : public CaptionButton {
public:
    static constexpr const char* kKind = "terug_prestaties";
    HallBackButton() { image = "btn_back"; captionKey = TextKey::terug; layer = 2; }
    void draw(World&, Canvas&) override;

protected:
    void act(World&) override;
};

// pagina_prestaties: turns from the players to the badges to earn and back; it shows
// which page is on show.
class HallPageButton final : public Button {
public:
    static constexpr const char* kKind = "pagina_prestaties";
    static constexpr double kX = 1690, kY = 78;
    HallPageButton() { image = "btn_small"; layer = 2; }
    void draw(World&, Canvas&) override;

protected:
    void act(World&) override;
    FontRole captionFont() const override { return FontRole::smallButton; }
};

// wis_prestaties: asks whether to erase the stats (the question of screens/question.h).
class HallResetButton final : public Button {
public:
    static constexpr const char* kKind = "wis_prestaties";
    HallResetButton() { image = "btn_small"; layer = 2; }

protected:
    void act(World&) override;
    std::string caption(World&) const override;
    FontRole captionFont() const override { return FontRole::smallButton; }
};

void buildAchievementsScreen(World& world);
void defineAchievementsKinds(World& world);

}  // namespace tk
