// tapkeizer-catalog-check [DIR]: checks the language catalogs in DIR (assets/lang unless
// given) against each other and the game; prints every fault and exits 1 on any.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "text/catalog_check.h"

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    const fs::path dir = argc > 1 ? argv[1] : "assets/lang";
    std::vector<tk::CatalogFile> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        files.push_back({entry.path().filename().string(), text.str()});
    }
    if (ec) {
        std::fprintf(stderr, "cannot read %s: %s\n", dir.c_str(), ec.message().c_str());
        return 2;
    }
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    const auto problems = tk::checkCatalogs(files);
    for (const auto& p : problems) std::printf("%s\n", p.c_str());
    std::printf("%zu catalogs, %zu faults\n", files.size(), problems.size());
    return problems.empty() ? 0 : 1;
}
