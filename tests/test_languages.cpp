// A language is its catalog: a fourth one, made from a small fixture laid over the Dutch
// catalog, is offered by the options screen, the house cards and the simulator, with
// nothing else written for it.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "child_process.h"
#include "driver.h"
#include "screens/options_screen.h"
#include "sim/report.h"
#include "sim/simulator.h"
#include "state/house_pack.h"
#include "state/screen_names.h"
#include "text/catalog.h"

namespace tk {
namespace {

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The Frisian catalog: the Dutch texts under the fixture's own language, number, button
// and flag, and a text of its own.
std::string frisian() {
    const std::filesystem::path source(TK_SOURCE_DIR);
    nlohmann::json doc = nlohmann::json::parse(readFile(source / "assets/lang/nl.json"));
    doc.merge_patch(nlohmann::json::parse(readFile(source / "tests/fixtures/catalogs/fy.json")));
    return doc.dump();
}

// What failed, on stderr: the child's checks reach the test by its exit code.
bool check(bool ok, const char* what) {
    if (!ok) std::fprintf(stderr, "not so: %s\n", what);
    return ok;
}

TEST(Languages, AFourthCatalogIsOfferedByTheOptionsTheHouseCardsAndTheSimulator) {
    // The catalogs are the program's own: the fourth is added in a child of the test.
    const auto end = test::runInChild(
        [] {
            bool ok = true;
            std::string error;
            ok &= check(catalogs().size() == 3 && !catalogFor(4), "three built-in catalogs");
            ok &= check(!parseHouseCards(R"({"format": "tapkeizer-cards", "version": 1, "mode": "mixed", "cards": [)"
                                         R"({"kind": "vragen", "taal": 4, "text": "Wat drinkt Sjoerd?"}]})",
                                         error),
                        "a card of a fourth language refused while there is none");
            ok &= check(addCatalog("fy.json", frisian(), error), "the catalog is taken");
            ok &= check(!addCatalog("fy.json", frisian(), error) && error.find("same number") != std::string::npos,
                        "a second catalog of its number is refused");
            const Catalog* fy = catalogFor(4);
            ok &= check(fy && fy->language == "fy" && fy->texts[static_cast<std::size_t>(TextKey::kiestaal)] ==
                                                            "Kies dyn taal:",
                        "its texts are read");
            ok &= check(catalogs().size() == 4 && catalogs().back() == fy, "the catalogs by their numbers");

            // The options screen: a fourth flag, pressed, chooses the language and stores it.
            test::Driver d;
            HousePack pack;
            pack.cards = {{HouseKind::drinken, 3, "Proost op Fryslân!"}};
            d.dir.write(kHouseCardsFileName, houseCardsText(pack));
            d.start(screens::kOptions);
            d.frames(2);
            const Element* flag = d.world().firstOfKind("frysk");
            ok &= check(flag && flag->image == "flag_nl", "the options show the fourth flag");
            ok &= check(flag && d.world().firstOfKind("duits") && flag->x > d.world().firstOfKind("duits")->x,
                        "after the third");
            d.press("frysk");
            d.frames(1);
            ok &= check(d.state().taal == 4, "pressed, it is the language");
            ok &= check(d.dir.read("data.ini").find("taal = 4") != std::string::npos, "and stored");

            // The house cards: a card's badge steps from German to Frisian, then to any language.
            d.tap("eigen_kaarten");
            ok &= check(d.world().screenName() == screens::kHouseCards, "on the house cards");
            d.tap("house_tab_drinken");
            d.tap("house_card_taal");
            auto read = parseHouseCards(d.dir.read(kHouseCardsFileName), error);
            ok &= check(read && read->cards.size() == 1 && read->cards[0].taal == 4, "a card in Frisian, stored");
            d.tap("house_card_taal");
            read = parseHouseCards(d.dir.read(kHouseCardsFileName), error);
            ok &= check(read && read->cards.size() == 1 && read->cards[0].taal == 0, "then any language");

            // The simulator: games in Frisian, their cards counted under its name.
            sim::SimOptions o;
            o.games = 2;
            o.players = 2;
            o.jobs = 1;
            o.language = sim::languageOf(4);
            const auto outcome = sim::simulate(o);
            ok &= check(o.language == 4 && !outcome.failure, "games played in Frisian");
            const auto report = sim::summarize(o, outcome);
            ok &= check(sim::textReport(report).find("language: Frisian") != std::string::npos, "the report names it");
            const auto j = nlohmann::json::parse(sim::jsonReport(report));
            ok &= check(j["cards"].contains("Frisian") && j["cards"].size() == 4, "and counts its cards");
            return ok;
        },
        120);
    EXPECT_TRUE(end.exited && end.code == 0) << "see the lines above";
}

}  // namespace
}  // namespace tk
