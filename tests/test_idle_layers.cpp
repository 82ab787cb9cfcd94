// What idles (the buddy, the waiting die) drawn as layers over a frame that stands
// still, as the browser plays them, and the game's rest while only they move.
#include <gtest/gtest.h>

#include <algorithm>

#include "board/die.h"
#include "driver.h"
#include "extras/buddy.h"
#include "game/idle_check.h"
#include "draw/assets.h"
#include "draw/draw_list.h"
#include "measuring_canvas.h"
#include "engine/idle_layers.h"

namespace tk {
namespace {

using test::MeasuringCanvas;

// A game whose idle things go to layers, as in the browser.
struct Layered {
    explicit Layered(const std::string& settings) : d(3, settings) {
        idle.setOn(true);
        d.world().setIdleLayers(&idle);
    }
    void draw() {
        frame.clear();
        d.game->draw(frame);
    }
    MeasuringCanvas measure;
    IdleLayers idle{measure};
    test::Driver d;
    DrawList frame{measure};
};

bool drawsImage(const DrawList& list, const std::string& name) {
    const auto& all = AssetManifest::builtIn().all();
    const ImageInfo* info = AssetManifest::builtIn().find(name);
    const int index = info ? static_cast<int>(info - all.data()) : -1;
    return std::any_of(list.records().begin(), list.records().end(),
                       [&](const DrawRecord& r) { return r.op == DrawOp::image && r.image == index; });
}

TEST(IdleLayers, TheMenuAndTheWaitingBoardIdleAsLayersOverAFrameThatStandsStill) {
    struct Case {
        const char* screen;
        const char* settings;
        const char* kind;   // what plays as a layer
        const char* image;  // its picture, in no frame
        int pictures, period;
    };
    const Case cases[] = {
        {screens::kMenu, "[settings]\nwelkom = 1\n", Buddy::kKind, "buddy", 12, 12},
        {screens::kBoard, "[settings]\naantalspelers = 5\n", Die::kKind, "dobbelsteen", 1, BoardLook::kPulseFrames},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        Layered g(c.settings);
        g.d.start(c.screen);
        g.d.frames(100);  // the board's greeting banner is gone
        g.draw();
        const Element* e = g.d.world().firstOfKind(c.kind);
        ASSERT_TRUE(e);
        const IdleLayer* layer = g.idle.find(e->id);
        ASSERT_TRUE(layer);
        EXPECT_EQ(layer->pictures, c.pictures);
        EXPECT_EQ(layer->period, c.period);
        EXPECT_FALSE(drawsImage(g.frame, c.image)) << "it is not drawn into the frame as well";
        double most = 1;
        for (int s = 0; s < layer->period; ++s) most = std::max(most, g.idle.steps()[layer->firstStep + s].scale);
        if (c.pictures == 1) {
            EXPECT_GT(most, 1.04) << "the die beats";
        }
        EXPECT_LT(layer->box.left, e->x);
        EXPECT_GT(layer->box.right, e->x);

        // Frames without input in which no timer fires change no part of the frame, nor
        // the layers' look, nor anything of the game but timers and the layers' pictures.
        DrawList before(g.measure);
        g.frame.swapRecords(before);
        const std::uint64_t version = g.idle.version();
        const std::uint64_t print = idleFingerprint(*g.d.game);
        int quiet = 0;
        for (int f = 0; f < 60; ++f) {
            const int next = g.d.world().framesToNextTimer();
            g.d.frames(1);
            g.draw();
            if (next >= 0 && next <= 1) break;  // a wink, a new line for the bubble
            ++quiet;
            EXPECT_TRUE(g.frame.sameDrawing(before)) << "frame " << f;
            EXPECT_EQ(g.idle.version(), version);
            EXPECT_EQ(idleFingerprint(*g.d.game), print);
        }
        EXPECT_GE(quiet, 20);
        if (c.pictures == 1) {
            EXPECT_EQ(g.d.world().framesToNextTimer(), -1) << "the waiting board needs no timed frame";
        } else {
            EXPECT_GT(g.d.world().framesToNextTimer(), 0) << "the menu's next wink or line is timed";
        }
    }
}

TEST(IdleLayers, ALayerThatWouldBeCoveredIsDrawnIntoTheFrameAndReducedMotionStandsStill) {
    Layered g("[settings]\naantalspelers = 5\n");
    g.d.start(screens::kBoard);
    g.d.frames(100);
    // The keys' ring round the die is drawn after it: the die goes into the frame.
    g.d.key(Key::tab);
    g.d.frames(2);
    g.draw();
    const Die* die = g.d.first<Die>();
    EXPECT_FALSE(g.idle.find(die->id));
    EXPECT_TRUE(drawsImage(g.frame, "dobbelsteen"));

    Layered calm("[settings]\nrustig = 1\nwelkom = 1\n");
    calm.d.start(screens::kMenu);
    calm.d.frames(30);
    calm.draw();
    const IdleLayer* buddy = calm.idle.find(calm.d.first<Buddy>()->id);
    ASSERT_TRUE(buddy);
    EXPECT_EQ(buddy->pictures, 1);
    EXPECT_EQ(buddy->period, 0) << "with reduced motion it stands still";
    const std::uint64_t print = idleFingerprint(*calm.d.game);
    calm.d.frames(1);
    EXPECT_EQ(idleFingerprint(*calm.d.game), print) << "its counting pictures leave the game at rest";
}

}  // namespace
}  // namespace tk
