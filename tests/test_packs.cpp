// The card packs: their decks in every catalog, which packs are in play, and the order in
// which the cards of the packs in play come up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cards/card_panels.h"
#include "cards/decks.h"
#include "child_process.h"
#include "driver.h"
#include "screens/packs_screen.h"
#include "state/card_packs.h"
#include "state/snapshot.h"
#include "text/catalog.h"
#include "text/language_tables.h"

namespace tk {
namespace {

constexpr Deck kDecks[] = {Deck::opdrachten, Deck::vragen, Deck::drinken};

std::string lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Whether a word of text (letters and the bytes of other characters) starts with start.
bool wordStartsWith(const std::string& text, const std::string& start) {
    const std::string t = lower(text);
    auto letter = [](unsigned char c) { return std::isalpha(c) || c >= 0x80; };
    for (std::size_t i = 0; i < t.size(); ++i)
        if ((i == 0 || !letter(static_cast<unsigned char>(t[i - 1]))) && t.compare(i, start.size(), start) == 0) return true;
    return false;
}

// The least numbers of cards, by pack and kind.
constexpr std::size_t kAtLeast[3][3] = {{15, 10, 12}, {40, 40, 30}, {30, 30, 20}};

TEST(Packs, EveryCatalogHoldsEveryPackWithItsCardsFilledIn) {
    for (const Catalog* c : catalogs())
        for (int pack = 0; pack < kCardPackCount; ++pack)
            for (int kind = 0; kind < 3; ++kind) {
                const auto& deck = c->deck(pack, kind);
                EXPECT_GE(deck.size(), kAtLeast[pack][kind]) << c->language << " pack " << pack << " kind " << kind;
                std::set<std::string> distinct(deck.begin(), deck.end());
                EXPECT_EQ(distinct.size(), deck.size()) << c->language << ": a card twice in pack " << pack;
                for (const auto& text : deck) {
                    EXPECT_GE(text.size(), 40u) << text;
                    EXPECT_LE(text.size(), 260u) << text;
                    EXPECT_EQ(text.find('#'), std::string::npos) << text;
                }
            }
}

// The soft pack keeps clear of shots, kisses, swearing and anything that needs alcohol,
// and its drink cards speak of sips of whatever is in the glass.
TEST(Packs, TheSoftPackSaysNothingHardAndItsDrinksAreSips) {
    const std::vector<std::string> hard = {
        "shot", "kus", "zoen", "kiss", "küss", "kuss", "bier", "beer", "alcohol", "alkohol", "wodka", "vodka",
        "wijn", "wine", "wein", "schnaps", "tequila", "fuck", "shit", "kut", "klote", "verdomme", "scheiß",
        "verkackt", "verknald", "damn", "dronken", "drunk", "betrunken", "leeg", "empty", "exen", "zuip", "sauf"};
    const std::string sip[] = {"", "slok", "sip", "schluck"};
    for (const Catalog* c : catalogs()) {
        for (int kind = 0; kind < 3; ++kind)
            for (const auto& text : c->deck(2, kind))
                for (const auto& word : hard)
                    EXPECT_FALSE(wordStartsWith(text, word)) << c->language << ": \"" << word << "\" in " << text;
        for (const auto& text : c->deck(2, 2))
            EXPECT_NE(lower(text).find(sip[static_cast<int>(c->taal)]), std::string::npos) << c->language << ": " << text;
    }
}

// The soft pack alone shows the failed caption, and every text that swears, softly.
TEST(Packs, TheSoftPackAloneSoftensTheFailedCaptionAndTheSwearing) {
    const std::vector<std::string> swearing = {"fuck", "verkackt", "verknald", "scheiß", "shit"};
    for (const Catalog* plain : catalogs()) {
        const Catalog* soft = catalogFor(plain->taal, true);
        ASSERT_NE(soft, nullptr);
        auto clean = [&](const std::string& text) {
            for (const auto& w : swearing)
                if (lower(text).find(w) != std::string::npos) return false;
            return true;
        };
        for (std::size_t k = 0; k < kTextKeyCount; ++k) EXPECT_TRUE(clean(soft->texts[k])) << soft->texts[k];
        for (const auto& line : soft->hall) EXPECT_TRUE(clean(line)) << line;
        EXPECT_TRUE(clean(soft->rules)) << plain->language;
        EXPECT_EQ(soft->decks, plain->decks) << "the decks stay as they are";
    }
    EXPECT_EQ(catalogFor(2)->texts[static_cast<std::size_t>(TextKey::verknald)], "FUCKED UP");
    EXPECT_EQ(catalogFor(2, true)->texts[static_cast<std::size_t>(TextKey::verknald)], "MISSED IT");

    // In play: the soft pack alone gives the failed button its soft caption; with the
    // classic pack beside it the caption is the usual one.
    for (const auto& [settings, caption] : {std::pair{"[settings]\ntaal = 2\n[pakket]\nzacht = 1\n", "MISSED IT"},
                                            std::pair{"[settings]\ntaal = 2\n[pakket]\nzacht = 1\nklassiek = 1\n", "FUCKED UP"}}) {
        test::Driver d(1, settings);
        d.start(screens::kMenu);
        d.frames(2);
        EXPECT_EQ(d.state().text(TextKey::verknald), caption) << settings;
    }
}

// [pakket] as data.ini holds it: a file without it plays the classic pack alone, as does
// one that switches every pack off.
TEST(Packs, TheChoiceIsReadWithItsFallbacks) {
    struct Case {
        const char* ini;
        std::array<bool, 3> on;
    };
    const Case cases[] = {
        {"", {true, false, false}},
        {"[settings]\ntaal = 1\n", {true, false, false}},
        {"[pakket]\nfeest = 1\n", {false, true, false}},
        {"[pakket]\nklassiek = 1\nfeest = 1\nzacht = 1\n", {true, true, true}},
        {"[pakket]\nklassiek = 0\nfeest = 0\nzacht = 0\n", {true, false, false}},
        {"[pakket]\nzacht = 1\nklassiek = nee\n", {false, false, true}},
        {"[pakket]\nzacht = 0.4\nfeest = 0.6\n", {false, true, false}},
    };
    for (const auto& c : cases) {
        test::Driver d(1, c.ini);
        d.start(screens::kMenu);
        d.frames(1);
        EXPECT_EQ(d.state().packs.on, c.on) << c.ini;
    }
    PackChoice p;
    EXPECT_TRUE(parsePackChoice("feest,zacht", p));
    EXPECT_EQ(p.on, (std::array<bool, 3>{false, true, true}));
    EXPECT_EQ(packChoiceName(p), "feest+zacht");
    EXPECT_FALSE(parsePackChoice("feest,pils", p));
    EXPECT_FALSE(parsePackChoice("", p));
}

// Every card of the packs in play comes once before any comes again; the next deal
// starts with another card than the last one drawn; the cards of packs not in play
// never come.
TEST(Packs, NoCardComesTwiceUntilTheDeckIsThroughThenItStartsAgain) {
    struct Case {
        PackChoice packs;
        double taal;
    };
    PackChoice classic, party, all;
    party.on = {false, true, false};
    all.on = {true, true, true};
    for (const auto& [packs, taal] : {Case{classic, 1}, Case{party, 2}, Case{all, 3}})
        for (Deck deck : kDecks) {
            const Catalog& c = *catalogFor(taal);
            std::set<std::string> allowed;
            for (int p = 0; p < kCardPackCount; ++p)
                if (packs.on[static_cast<std::size_t>(p)])
                    for (const auto& t : c.deck(p, static_cast<int>(deck))) allowed.insert(t);
            const std::size_t n = cardsInPlay(deck, taal, packs, {}).size();
            ASSERT_EQ(n, allowed.size());
            Random rng(7);
            KindDeal deal;
            CardNames names{"Sam", {"Kim", "Noor"}};
            int previous = -1;
            for (int round = 0; round < 3; ++round) {
                std::set<int> seen;
                for (std::size_t i = 0; i < n; ++i) {
                    const DrawnCard card = drawNextCard(deck, taal, packs, {}, deal, names, rng);
                    EXPECT_FALSE(card.house);
                    EXPECT_TRUE(packs.on[static_cast<std::size_t>(card.pack)]);
                    EXPECT_TRUE(seen.insert(deal.last).second) << "card " << deal.last << " twice in one deal";
                    EXPECT_NE(deal.last, previous) << "the same card twice in a row";
                    previous = deal.last;
                    EXPECT_FALSE(card.text.empty());
                    EXPECT_EQ(card.text.find('{'), std::string::npos) << card.text;
                }
                EXPECT_EQ(seen.size(), n);
                EXPECT_TRUE(deal.left.empty());
            }
        }
}

// A deal remembers what it was made from: another language, another choice of packs or
// other house cards deal afresh, and a house card's place in the deal is its own.
TEST(Packs, ADealOfOtherCardsStartsAfresh) {
    Random rng(3);
    KindDeal deal;
    const CardNames names{"Sam", {"Kim"}};
    PackChoice classic;
    drawNextCard(Deck::vragen, 1, classic, {}, deal, names, rng);
    EXPECT_EQ(deal.left.size(), 9u);
    drawNextCard(Deck::vragen, 2, classic, {}, deal, names, rng);
    EXPECT_EQ(deal.left.size(), 9u) << "English deals its own ten";
    PackChoice soft;
    soft.on = {false, false, true};
    drawNextCard(Deck::vragen, 2, soft, {}, deal, names, rng);
    EXPECT_EQ(deal.left.size(), catalogFor(2)->deck(2, 1).size() - 1);

    HousePack house;
    house.mode = HouseMode::mixed;
    house.cards = {{HouseKind::vragen, 0, "{naam} vraagt {ander} iets"}, {HouseKind::opdrachten, 0, "niet dit"}};
    drawNextCard(Deck::vragen, 2, soft, house, deal, names, rng);
    EXPECT_EQ(deal.left.size(), catalogFor(2)->deck(2, 1).size()) << "thirty and one house card, one drawn";
    // Through the deal the house card comes exactly once, with both names filled in.
    int houseCards = 0;
    while (!deal.left.empty()) {
        const DrawnCard c = drawNextCard(Deck::vragen, 2, soft, house, deal, names, rng);
        if (c.house) {
            ++houseCards;
            EXPECT_EQ(c.text, "Sam vraagt Kim iets");
        }
    }
    EXPECT_LE(houseCards, 1);
    house.cards[0].text = "{naam} vraagt iets anders";
    drawNextCard(Deck::vragen, 2, soft, house, deal, names, rng);
    EXPECT_EQ(deal.left.size(), catalogFor(2)->deck(2, 1).size()) << "an edited house card deals afresh";
}

// On the board: the cards opened one after another never repeat within a deal, the
// order is in the dump's fields, and a saved game goes on with the deal where it was.
TEST(Packs, TheBoardDrawsWithoutRepeatsAndTheSnapshotKeepsTheOrder) {
    test::Driver d(5, "[pakket]\nzacht = 1\n");
    d.start();
    auto openAndClose = [&]() {
        openCardPanel(d.world(), CardPanelKind::question);
        d.frames(1);
        const std::string text = d.first<WordCardPanel>()->text;
        d.tap("opdrachtvoltooid");
        d.frames(1);
        return text;
    };
    const std::size_t n = catalogFor(1)->deck(2, 1).size();
    std::set<int> places;
    for (std::size_t i = 0; i < n / 2; ++i) {
        openAndClose();
        places.insert(d.state().draws.kinds[1].last);
    }
    EXPECT_EQ(places.size(), n / 2);
    std::string error;
    const std::string saved = snapshotText(d.world());
    std::vector<std::string> goingOn;
    for (int i = 0; i < 4; ++i) goingOn.push_back(openAndClose());
    auto game = readSnapshot(saved, d.world(), error);
    ASSERT_TRUE(game) << error;
    installGame(d.world(), std::move(*game));
    d.frames(1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(openAndClose(), goingOn[static_cast<std::size_t>(i)]) << i;

    // A hand-edited order is refused whole.
    for (const char* bad : {"\"1,1\"", "\"1,x\"", "\"-3\"", "\"2,\""}) {
        nlohmann::json doc = nlohmann::json::parse(saved);
        doc["draws"]["left_vragen"] = nlohmann::json::parse(bad);
        EXPECT_FALSE(readSnapshot(doc.dump(), d.world(), error)) << bad;
    }
}

// {ander} names a seat in play other than the card's own player, never the same one.
TEST(Packs, TheOtherPlayerIsNeverTheCardsOwn) {
    for (int players = 2; players <= 6; ++players) {
        test::Driver d(11);
        d.start();
        d.state().aantalspelers = players - 1;
        for (int seat = 1; seat <= 6; ++seat) d.state().player[static_cast<std::size_t>(seat)] = "P" + std::to_string(seat);
        HousePack house;
        house.mode = HouseMode::house;
        house.cards = {{HouseKind::opdrachten, 0, "{naam}|{ander}|{other}|{andere}"}};
        d.state().house.pack = house;
        std::set<std::string> others;
        for (int i = 0; i < 40; ++i) {
            openCardPanel(d.world(), CardPanelKind::doIt);
            d.frames(1);
            const auto* card = d.first<WordCardPanel>();
            const std::string t = card->text;
            const std::string own = t.substr(0, t.find('|'));
            const std::string other = t.substr(t.find('|') + 1, t.find('|', t.find('|') + 1) - t.find('|') - 1);
            EXPECT_EQ(own, card->plr);
            EXPECT_NE(other, own) << t;
            EXPECT_EQ(t, own + "|" + other + "|" + other + "|" + other);
            const int seat = std::stoi(other.substr(1));
            EXPECT_GE(seat, 1);
            EXPECT_LE(seat, players);
            others.insert(other);
            d.tap("opdrachtvoltooid");
            d.frames(1);
        }
        EXPECT_EQ(others.size(), static_cast<std::size_t>(players)) << "every seat can be the other one";
    }
}

// The packs' screen from the options: each switch stores [pakket] at once, the last
// pack on stays on, and water rounds are a switch of their own.
TEST(PacksScreen, SwitchesStoreThePacksAndKeepOneOn) {
    test::Driver d(1);
    d.start(screens::kOptions);
    d.frames(1);
    d.tap(PacksButton::kKind);
    d.frames(1);
    ASSERT_EQ(d.world().screenName(), screens::kCardPacks);
    d.tap("pakket_feest");
    d.tap("pakket_zacht");
    d.tap("pakket_klassiek");
    d.tap("water_onoff");
    EXPECT_EQ(d.state().packs.on, (std::array<bool, 3>{false, true, true}));
    EXPECT_EQ(d.state().water, 1);
    const std::string ini = d.dir.read("data.ini");
    for (const char* line : {"[pakket]", "klassiek = 0", "feest = 1", "zacht = 1", "water = 1"})
        EXPECT_NE(ini.find(line), std::string::npos) << line << " in\n" << ini;
    d.tap("pakket_feest");
    d.tap("pakket_zacht");  // the last one on
    EXPECT_EQ(d.state().packs.on, (std::array<bool, 3>{false, false, true}));
    EXPECT_FALSE(d.first<PacksController>()->message.empty());
    // What was stored is what the next start reads.
    d.key(Key::back);
    d.frames(1);
    EXPECT_EQ(d.world().screenName(), screens::kOptions);
    d.restartProgram(screens::kMenu);
    d.frames(1);
    EXPECT_EQ(d.state().packs.on, (std::array<bool, 3>{false, false, true}));
    EXPECT_TRUE(d.state().packs.softOnly());
}

// The simulator plays the packs it is given and counts the cards by their pack.
TEST(PacksSim, TheSimulatorCountsCardsByPack) {
    auto run = [](const std::string& packs) {
        const test::CommandRun r = test::runCommand(std::string(TK_SIM_BIN) + " --games 6 --players 3 --seed 9 --jobs 2 --json" +
                                                    (packs.empty() ? "" : " --packs " + packs) + " 2>/dev/null");
        EXPECT_EQ(r.status, 0) << packs;
        return nlohmann::json::parse(r.out);
    };
    const auto classic = run("");
    EXPECT_EQ(classic["packs"]["inPlay"], "klassiek");
    EXPECT_GT(classic["packs"]["cards"]["klassiek"].get<int>(), 0);
    EXPECT_EQ(classic["packs"]["cards"]["feest"].get<int>(), 0);
    const auto two = run("feest,zacht");
    EXPECT_EQ(two["packs"]["inPlay"], "feest+zacht");
    EXPECT_EQ(two["packs"]["cards"]["klassiek"].get<int>(), 0);
    EXPECT_GT(two["packs"]["cards"]["feest"].get<int>(), 0);
    EXPECT_GT(two["packs"]["cards"]["zacht"].get<int>(), 0);
    EXPECT_NE(test::runCommand(std::string(TK_SIM_BIN) + " --games 1 --players 2 --packs pils 2>/dev/null").status, 0);
}

}  // namespace
}  // namespace tk
