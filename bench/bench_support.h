#pragma once
// What the benchmarks of one binary share: a canvas that only counts what it is asked to
// draw (text measured at a fixed width a byte), and the services of a game that keeps
// its files in a folder of its own under the temporary folder, seeded with 42.
#include <filesystem>
#include <string>
#include <string_view>

#include "draw/canvas.h"
#include "engine/frontend.h"

namespace tk::bench {

class NullCanvas final : public Canvas {
public:
    void image(const std::string&, int, double, double, double, double, double, Color, double) override { ++calls; }
    double runWidth(const TextStyle&, std::string_view s) override { return 20.0 * static_cast<double>(s.size()); }
    double lineHeight(FontRole) override { return 40; }
    void textRun(const TextStyle&, std::string_view, double, double, Color, double) override { ++calls; }
    void circleOutline(double, double, double, double, Color, double) override { ++calls; }
    void rectOutline(const Box&, double, Color, double) override { ++calls; }
    void thickPolyline(const ThickPolyline&, Color, double) override { ++calls; }
    long calls = 0;
};

inline Services benchServices() {
    const auto dir = std::filesystem::temp_directory_path() / "tapkeizer-bench";
    std::filesystem::create_directories(dir);
    Services s;
    s.dataDir = dir.string();
    s.clockSeed = [] { return 42; };
    return s;
}

}  // namespace tk::bench
