// Drawing a frame costs no memory: once a screen's texts were seen, drawing it again
// into the draw list (with its layout, its text runs and its wrapped lines) allocates
// nothing, on the busiest screens too; nor does a logic frame of the busiest board (its
// presentation and its sounds watching it included).
#include <gtest/gtest.h>

#include <cstdlib>
#include <malloc.h>
#include <new>

#include "cards/open_card.h"
#include "counted_memory.h"
#include "driver.h"
#include "draw/draw_list.h"
#include "measuring_canvas.h"
#include "engine/idle_layers.h"
#include "state/screen_names.h"

namespace {

// Allocations are counted only while a test asks for them, on its own thread; so are the
// bytes held (counted_memory.h).
thread_local bool counting = false;
thread_local long allocations = 0;
thread_local bool countingBytes = false;
thread_local long long heldBytes = 0, peakHeldBytes = 0;

void* counted(void* p) {
    if (p && countingBytes) {
        heldBytes += static_cast<long long>(malloc_usable_size(p));
        if (heldBytes > peakHeldBytes) peakHeldBytes = heldBytes;
    }
    return p;
}

void* allocate(std::size_t n) {
    if (counting) ++allocations;
    if (void* p = std::malloc(n ? n : 1)) return counted(p);
    throw std::bad_alloc();
}

void release(void* p) {
    if (p && countingBytes) heldBytes -= static_cast<long long>(malloc_usable_size(p));
    std::free(p);
}

}  // namespace

namespace tk::test {

void startCountingBytes() {
    heldBytes = peakHeldBytes = 0;
    countingBytes = true;
}
std::size_t peakBytes() { return static_cast<std::size_t>(peakHeldBytes); }
void stopCountingBytes() { countingBytes = false; }

}  // namespace tk::test

// Every form that pairs with the plain deletes below, so each block is freed as it was
// taken.
void* operator new(std::size_t n) { return allocate(n); }
void* operator new[](std::size_t n) { return allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    if (counting) ++allocations;
    return counted(std::malloc(n ? n : 1));
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    if (counting) ++allocations;
    return counted(std::malloc(n ? n : 1));
}
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, std::size_t) noexcept { release(p); }
void operator delete[](void* p, std::size_t) noexcept { release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { release(p); }

namespace tk {
namespace {

using test::MeasuringCanvas;

TEST(DrawMemory, DrawingAScreenAgainAllocatesNothing) {
    struct Case {
        const char* screen;
        bool card;
        bool layers;  // what idles drawn as layers, as in the browser
    };
    const Case cases[] = {{screens::kMenu, false, false}, {screens::kBoard, false, false}, {screens::kBoard, true, false},
                          {screens::kWalkTheLine, false, false}, {screens::kMenu, false, true},
                          {screens::kBoard, false, true}};
    for (const auto& c : cases) {
        // Six seats; with layers, the first start's notice (which covers them) is gone.
        test::Driver d(3, c.layers ? "[settings]\naantalspelers = 5\nwelkom = 1\n" : "[settings]\naantalspelers = 5\n");
        MeasuringCanvas layerMeasure;
        IdleLayers idle(layerMeasure);
        idle.setOn(c.layers);
        d.world().setIdleLayers(&idle);
        d.start(c.screen);
        d.frames(30);
        if (c.card) {
            openCardPanel(d.game->world, CardPanelKind::question);
            d.frames(5);
        }
        MeasuringCanvas measure;
        DrawList list(measure);
        long most = 0;
        for (int frame = 0; frame < 40; ++frame) {
            d.frames(1);  // the buddy moves, the bubble talks, the line sways
            list.clear();
            counting = frame >= 3;  // the first frames meet the texts
            allocations = 0;
            d.game->draw(list);
            counting = false;
            most = std::max(most, allocations);
        }
        EXPECT_EQ(most, 0) << c.screen << (c.card ? " with a card open" : "") << (c.layers ? " in layers" : "");
        if (c.layers) EXPECT_FALSE(idle.layers().empty()) << c.screen;
    }
}

TEST(DrawMemory, ALogicFrameOfTheBusiestBoardAllocatesNothing) {
    test::Driver d(3, "[settings]\naantalspelers = 5\n");  // six seats
    d.start(screens::kBoard);
    d.frames(30);
    openCardPanel(d.game->world, CardPanelKind::question);
    d.frames(5);
    long most = 0;
    for (int frame = 0; frame < 40; ++frame) {
        counting = true;
        allocations = 0;
        d.frames(1);
        counting = false;
        most = std::max(most, allocations);
    }
    EXPECT_EQ(most, 0);
}

}  // namespace
}  // namespace tk
