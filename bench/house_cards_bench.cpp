// The house-cards screen with a full pack (500 cards of 280 bytes) while a finger drags
// the list, frame and drawing together, beside the options screen it is reached from;
// and a draw of a card among 500 house cards beside a draw from the built-in deck alone.
// Both pairs run side by side in one go, so their ratio is what counts.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "bench_support.h"
#include "cards/decks.h"
#include "game/game.h"
#include "draw/canvas.h"
#include "state/house_pack.h"
#include "state/screen_names.h"

namespace {

using tk::bench::NullCanvas;
using tk::bench::benchServices;

// 500 cards of exactly 280 bytes, Latin, Cyrillic and Arabic mixed, all of one kind.
tk::HousePack fullPack(tk::HouseMode mode) {
    tk::HousePack pack;
    pack.mode = mode;
    const std::string words[] = {"Drink ", "пей ", "اشرب ", "{naam} "};
    for (std::size_t i = 0; i < tk::kMaxHouseCards; ++i) {
        std::string text;
        for (std::size_t w = i; text.size() + words[w % 4].size() <= tk::kMaxHouseCardBytes; ++w) text += words[w % 4];
        text.resize(tk::kMaxHouseCardBytes, '!');
        pack.cards.push_back({tk::HouseKind::drinken, 0, text});
    }
    return pack;
}

tk::Services servicesWith(const std::string& name, const std::string& packText) {
    const auto dir = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    if (!packText.empty()) std::ofstream(dir / tk::kHouseCardsFileName) << packText;
    tk::Services s;
    s.dataDir = dir.string();
    s.clockSeed = [] { return 42; };
    return s;
}

// A finger held on the list, moving up and down a row's height each frame, and the
// picture drawn after every frame.
void dragFrames(benchmark::State& state, const char* screen, const std::string& packText) {
    tk::Game game(servicesWith(std::string("tapkeizer-bench-") + screen, packText));
    game.setFirstScreen(screen);
    game.world.start();
    for (int i = 0; i < 5; ++i) game.frame({});
    if (auto* tab = game.world.firstOfKind("house_tab_drinken")) {
        tk::FrameInput in;
        in.pointer.push_back({tk::PointerEvent::Type::press, tab->x, tab->y});
        game.frame(in);
    }
    tk::FrameInput press;
    press.pointer.push_back({tk::PointerEvent::Type::press, 600, 600});
    game.frame(press);
    NullCanvas canvas;
    double y = 600, step = -37;
    for (auto _ : state) {
        y += step;
        if (y < 320 || y > 880) step = -step;
        tk::FrameInput in;
        in.pointer.push_back({tk::PointerEvent::Type::move, 600, y});
        game.frame(in);
        game.draw(canvas);
    }
    benchmark::DoNotOptimize(canvas.calls);
}

void BM_HouseCardsScreenDragFullPack(benchmark::State& state) {
    dragFrames(state, tk::screens::kHouseCards, tk::houseCardsText(fullPack(tk::HouseMode::mixed)));
}
BENCHMARK(BM_HouseCardsScreenDragFullPack);

void BM_OptionsScreenDragReference(benchmark::State& state) { dragFrames(state, tk::screens::kOptions, ""); }
BENCHMARK(BM_OptionsScreenDragReference);

void BM_DrawAmong500HouseCards(benchmark::State& state) {
    const tk::HousePack pack = fullPack(tk::HouseMode::mixed);
    tk::Random rng(5);
    for (auto _ : state) benchmark::DoNotOptimize(tk::drawCard(tk::Deck::drinken, 1, "Zoë", rng, pack));
}
BENCHMARK(BM_DrawAmong500HouseCards);

void BM_DrawBuiltInReference(benchmark::State& state) {
    tk::Random rng(5);
    for (auto _ : state) benchmark::DoNotOptimize(tk::drawCard(tk::Deck::drinken, 1, "Zoë", rng));
}
BENCHMARK(BM_DrawBuiltInReference);

}  // namespace
