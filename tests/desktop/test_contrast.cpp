// Every text on every screen a player meets stands out from what lies behind it: at
// least 4.5:1 (the WCAG ratio for body text), both the median and the lowest ratio over
// the pixels of the text's box, each pixel's ratio taken between the text's colour as
// seen there and the picture without the text there. Each screen is drawn by the
// desktop's own canvas at 1920 x 1080 in every language, the menu screens on each of
// their three backdrops.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <tuple>
#include <vector>

#include "../driver.h"
#include "../screen_states.h"
#include "font_files.h"
#include "draw/draw_list.h"
#include "typeset/font_roles.h"
#include "sdl_canvas.h"
#include "text/catalog.h"

namespace tk {
namespace {

using test::Driver;

constexpr int kW = 1920, kH = 1080;
constexpr double kLeast = 4.5;

struct Rgb {
    int r = 0, g = 0, b = 0;
};
constexpr Rgb kGround{20, 12, 8};  // what the window shows where nothing is drawn

double channel(int v) {
    const double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double luminance(Rgb c) { return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b); }
double contrast(Rgb a, Rgb b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The height of a run's line: its font's height at the run's size, as the text-box test
// measures it.
class FontHeights {
public:
    ~FontHeights() {
        for (auto& [key, font] : fonts_)
            if (font) TTF_CloseFont(font);
    }
    double height(const TextStyle& style) {
        const int px = std::max(1, static_cast<int>(std::lround(fontRoleEntry(style.role).size * style.size)));
        const std::string file = fontFile(style.role, style.face);
        const auto key = std::make_tuple(file, px);
        auto it = fonts_.find(key);
        if (it == fonts_.end()) {
            const std::string path = findFontFile(file);
            TTF_Font* f = path.empty() ? nullptr
                                       : TTF_OpenFontIndex(path.c_str(), px,
                                                           style.face == Face::main ? 0 : fallbackFace(style.face).collectionIndex);
            it = fonts_.emplace(key, f).first;
        }
        return it->second ? TTF_FontHeight(it->second) : px;
    }

private:
    std::map<std::tuple<std::string, int>, TTF_Font*> fonts_;
};

struct Measured {
    std::string scene, text;
    double median = 0, worst = 0;
    int left = 0, top = 0, right = 0, bottom = 0;
    Rgb ink, worstAt;
    int worstX = 0, worstY = 0;
};

std::string str(Rgb c) {
    std::ostringstream s;
    s << "(" << c.r << ", " << c.g << ", " << c.b << ")";
    return s.str();
}

class Contrast : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(SDL_Init(0), 0);
        ASSERT_EQ(TTF_Init(), 0);
    }
    static void TearDownTestSuite() {
        TTF_Quit();
        SDL_Quit();
    }
    void SetUp() override {
        target_ = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
        ASSERT_NE(target_, nullptr);
        renderer_ = SDL_CreateSoftwareRenderer(target_);
        ASSERT_NE(renderer_, nullptr);
        canvas_ = std::make_unique<SdlCanvas>(renderer_, std::string(TK_SOURCE_DIR) + "/assets");
        canvas_->resize(kW, kH);
    }
    void TearDown() override {
        canvas_.reset();
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(target_);
    }

    // The pixels of a part of a frame.
    struct Picture {
        int left = 0, top = 0, w = 0, h = 0;
        std::vector<Rgb> px;
        Rgb at(int x, int y) const { return px[static_cast<std::size_t>(y - top) * static_cast<std::size_t>(w) + (x - left)]; }
    };

    // The frame drawn on a ground of one colour, leaving out the records for which skip
    // says so; only the part [left, right) x [top, bottom) is drawn and read.
    template <typename Skip>
    Picture render(const DrawList& list, Skip skip, Rgb ground, int left = 0, int top = 0, int right = kW, int bottom = kH) {
        canvas_->beginFrame();
        SDL_SetRenderDrawColor(renderer_, static_cast<Uint8>(ground.r), static_cast<Uint8>(ground.g),
                               static_cast<Uint8>(ground.b), 255);
        SDL_RenderClear(renderer_);
        const SDL_Rect part{left, top, right - left, bottom - top};
        SDL_RenderSetClipRect(renderer_, &part);
        const auto& records = list.records();
        for (std::size_t i = 0; i < records.size(); ++i)
            if (!skip(i)) list.replay(*canvas_, i, i + 1);
        canvas_->endFrame();
        SDL_RenderPresent(renderer_);
        SDL_RenderSetClipRect(renderer_, nullptr);
        Picture p{left, top, right - left, bottom - top, {}};
        p.px.reserve(static_cast<std::size_t>(p.w) * static_cast<std::size_t>(p.h));
        for (int y = top; y < bottom; ++y) {
            const auto* row = static_cast<const Uint8*>(target_->pixels) + y * target_->pitch;
            for (int x = left; x < right; ++x) p.px.push_back({row[4 * x], row[4 * x + 1], row[4 * x + 2]});
        }
        return p;
    }

    // Every text of the screen as it now stands, measured. A text's box is its run's
    // width by the height of its role's font. Its background is the picture without it.
    // What is drawn after it may cover part of its box (that part is not its own) or
    // lie over it half see-through (a shade): drawing only those later records on the
    // text's own colour gives the text as seen at each pixel, and on another colour
    // tells which pixels they cover whole.
    void measure(Driver& d, const std::string& scene, std::vector<Measured>& out) {
        DrawList list(*canvas_);
        d.game->draw(list);
        const auto& records = list.records();
        struct Run {
            std::size_t index;
            int left, top, right, bottom;
            bool outline;  // a copy drawn round a later run of the same text, as its outline
        };
        std::vector<Run> runs;
        for (std::size_t i = 0; i < records.size(); ++i) {
            const DrawRecord& r = records[i];
            if (r.op != DrawOp::text || r.face == Face::emoji || list.text(r).find_first_not_of(' ') == std::string::npos)
                continue;
            const TextStyle style = DrawList::style(r);
            const double w = canvas_->runWidth(style, list.text(r));
            const double h = heights_.height(TextStyle{style.role, Face::main, style.size});
            Run run{i,
                    std::clamp(static_cast<int>(std::floor(r.x)), 0, kW),
                    std::clamp(static_cast<int>(std::floor(r.y)), 0, kH),
                    std::clamp(static_cast<int>(std::ceil(r.x + w)), 0, kW),
                    std::clamp(static_cast<int>(std::ceil(r.y + h)), 0, kH),
                    false};
            for (std::size_t j = i + 1; j < records.size() && j <= i + 8; ++j) {
                const DrawRecord& o = records[j];
                if (o.op == DrawOp::text && list.text(o) == list.text(r) && !(o.color == r.color) &&
                    std::fabs(o.x - r.x) <= 6 && std::fabs(o.y - r.y) <= 6)
                    run.outline = true;
            }
            if (run.right > run.left && run.bottom > run.top) runs.push_back(run);
        }
        if (runs.empty()) return;
        const Picture bare = render(list, [&](std::size_t i) { return records[i].op == DrawOp::text; }, kGround);
        for (const Run& run : runs) {
            if (run.outline) continue;
            const DrawRecord& r = records[run.index];
            const Box box{static_cast<double>(run.left), static_cast<double>(run.top), static_cast<double>(run.right),
                          static_cast<double>(run.bottom)};
            auto meets = [&](const Box& b) {
                return b.left < box.right && box.left < b.right && b.top < box.bottom && box.top < b.bottom;
            };
            // The picture without this text alone where another text (its outline, a
            // neighbour) reaches into its box; elsewhere the picture without any text.
            bool shared = false, under = false;
            for (const Run& o : runs) shared = shared || (o.index != run.index && meets(list.bounds(records[o.index])));
            for (std::size_t j = run.index + 1; j < records.size(); ++j)
                under = under || (records[j].op != DrawOp::text && meets(list.bounds(records[j])));
            // Only the text's own box is drawn again.
            const int L = run.left, T = run.top, R = run.right, B = run.bottom;
            Picture own, seen, other;
            if (shared) own = render(list, [&](std::size_t i) { return i == run.index; }, kGround, L, T, R, B);
            const Picture& behind = shared ? own : bare;
            const Rgb colour{r.color.r, r.color.g, r.color.b};
            if (under) {
                auto later = [&](std::size_t i) { return i <= run.index || records[i].op == DrawOp::text; };
                seen = render(list, later, colour, L, T, R, B);
                other = render(list, later, Rgb{colour.r < 128 ? 255 : 0, colour.g < 128 ? 255 : 0, colour.b < 128 ? 255 : 0},
                               L, T, R, B);
            }
            // What the shades drawn after the text let through at a pixel: the
            // translucent pictures as large as the screen (a card's or a question's).
            auto shadeThrough = [&](int x, int y) {
                double let = 1;
                for (std::size_t j = run.index + 1; j < records.size(); ++j) {
                    const DrawRecord& o = records[j];
                    if (o.op != DrawOp::image || o.alpha >= 1) continue;
                    const Box b = list.bounds(o);
                    if ((b.right - b.left) * (b.bottom - b.top) < 0.5 * kW * kH) continue;
                    if (x >= b.left && x < b.right && y >= b.top && y < b.bottom) let *= 1 - o.alpha;
                }
                return let;
            };
            // The other ground as far from the text's colour as a colour can be.
            const Rgb far{colour.r < 128 ? 255 : 0, colour.g < 128 ? 255 : 0, colour.b < 128 ? 255 : 0};
            const int groundApart =
                std::abs(colour.r - far.r) + std::abs(colour.g - far.g) + std::abs(colour.b - far.b);
            Measured m{scene, std::string(list.text(r)), 0, 1e9, run.left, run.top, run.right, run.bottom, colour, {}, 0, 0};
            std::vector<double> ratios;
            for (int y = run.top; y < run.bottom; ++y)
                for (int x = run.left; x < run.right; ++x) {
                    Rgb ink = colour;
                    if (under) {
                        // Where an image drawn after it lets less than half of it
                        // through, the text does not show there (a panel over it, the
                        // smoothed edge of a cap). A shade over the whole screen only
                        // dims it, however dark: what the shades let through is the
                        // measure.
                        const Rgb a = seen.at(x, y), b = other.at(x, y);
                        const int through = std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
                        if (2 * through < groundApart * shadeThrough(x, y)) continue;
                        ink = a;
                    }
                    if (r.alpha < 1) {
                        const Rgb g = behind.at(x, y);
                        ink = {static_cast<int>(std::lround(ink.r * r.alpha + g.r * (1 - r.alpha))),
                               static_cast<int>(std::lround(ink.g * r.alpha + g.g * (1 - r.alpha))),
                               static_cast<int>(std::lround(ink.b * r.alpha + g.b * (1 - r.alpha)))};
                    }
                    const double c = contrast(ink, behind.at(x, y));
                    ratios.push_back(c);
                    if (c < m.worst) {
                        m.worst = c;
                        m.ink = ink;
                        m.worstAt = behind.at(x, y);
                        m.worstX = x;
                        m.worstY = y;
                    }
                }
            if (ratios.empty()) continue;  // hidden under what is drawn after it
            std::nth_element(ratios.begin(), ratios.begin() + static_cast<std::ptrdiff_t>(ratios.size() / 2), ratios.end());
            m.median = ratios[ratios.size() / 2];
            out.push_back(m);
        }
    }

    SDL_Surface* target_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlCanvas> canvas_;
    FontHeights heights_;
};

TEST_F(Contrast, EveryTextOnEveryScreenStandsOutFromWhatLiesBehindIt) {
    std::vector<Measured> all;
    for (int taal = 1; taal <= 3; ++taal)
    for (const auto& state : test::screenStates()) {
        Driver d(3, "[settings]\ntaal = " + std::to_string(taal) + "\n");
        state.setUp(d);
        d.frames(2);
        // The menu screens pick one of three backdrops: every text is held to each.
        const std::string scene = catalogFor(taal)->language + " " + state.name;
        const std::string backdrop = d.world().background(0).image;
        if (backdrop.rfind("backdrop_menu", 0) != 0) {
            measure(d, scene, all);
            continue;
        }
        for (int i = 1; i <= 3; ++i) {
            d.world().setBackground(0, "backdrop_menu" + std::to_string(i));
            measure(d, scene + " (backdrop " + std::to_string(i) + ")", all);
        }
    }
    ASSERT_GT(all.size(), 100u) << "the screens' texts were found";
    const Measured* lowest = &all.front();
    const Measured* lowestMedian = &all.front();
    for (const Measured& m : all) {
        if (m.worst < lowest->worst) lowest = &m;
        if (m.median < lowestMedian->median) lowestMedian = &m;
        const std::string what = m.scene + ": \"" + m.text + "\" in [" + std::to_string(m.left) + "," +
                                 std::to_string(m.top) + " - " + std::to_string(m.right) + "," + std::to_string(m.bottom) +
                                 "], seen as " + str(m.ink);
        EXPECT_GE(m.median, kLeast) << what << ", against its median background";
        EXPECT_GE(m.worst, kLeast) << what << ", against its worst background pixel " << str(m.worstAt) << " at "
                                   << m.worstX << ", " << m.worstY << " (median " << m.median << ")";
    }
    std::printf("%zu texts; the lowest contrast against the worst pixel %.2f (\"%s\", %s), against the median %.2f "
                "(\"%s\", %s)\n",
                all.size(), lowest->worst, lowest->text.c_str(), lowest->scene.c_str(), lowestMedian->median,
                lowestMedian->text.c_str(), lowestMedian->scene.c_str());
}

}  // namespace
}  // namespace tk
