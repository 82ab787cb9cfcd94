#include "cards/decks.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <span>

namespace tk {

namespace {

constexpr std::array<std::string_view, 15> kDaresNl = {
    "Vertel een mop. Lacht er ook maar iemand, dan mag je een slok nemen.",
    "Houd een boerwedstrijd met de speler links van je. Wie de hardste boer laat, mag een shotje nemen.",
    "Geef de speler rechts van je een kus op de wang. Durf je het, dan mag je een slok nemen.",
    "Ruil van plaats met een speler naar keuze en blijf daar zitten tot het einde van het spel.",
    "Ruil je shirt met de speler links van je. Lukt het binnen een minuut, dan mogen jullie allebei een slok nemen.",
    "Bel iemand uit je contacten en zing een liedje voor hem of haar. Na het laatste couplet mag je een shotje nemen.",
    "Laat de anderen binnen dertig seconden lachen zonder ze aan te raken. Lukt het, dan mag je een slok nemen.",
    "Geef elke speler aan tafel een handkus. Daarna mag je een slok nemen.",
    "Doe een andere speler na tot iemand raadt wie het is. Is het geraden, dan mag je een slok nemen.",
    "Bel je moeder en vertel haar dat je van haar houdt. Houd het gesprek een minuut gaande en je verdient een shotje.",
    "Geef {naam} een kus op de wang. Geeft {naam} je er een terug, dan mogen jullie allebei een slok nemen.",
    "Praat tot je volgende beurt met een Frans accent. Vergeet je het, dan drink je een slok.",
    "Zing het refrein van een bekend liedje. De speler die het als eerste raadt, mag een slok nemen.",
    "Dans dertig seconden op een liedje dat de anderen kiezen. Daarna mag je een shotje nemen.",
    "Geef elke speler een compliment zonder te lachen. Lach je toch, dan moet je je glas leegdrinken.",
};

constexpr std::array<std::string_view, 15> kDaresEn = {
    "Tell a joke. If anyone laughs at all, you may take a sip.",
    "Have a burping contest with the player to your left. Whoever burps loudest may take a shot.",
    "Give the player to your right a kiss on the cheek. If you dare, you may take a sip.",
    "Swap seats with a player of your choice and stay there until the end of the game.",
    "Swap shirts with the player to your left. If you manage it within a minute, you may both take a sip.",
    "Call someone from your contacts and sing them a song. After the last verse you may take a shot.",
    "Make the others laugh within thirty seconds without touching them. If you succeed, you may take a sip.",
    "Kiss the hand of every player at the table. Then you may take a sip.",
    "Imitate another player until someone guesses who it is. Once it is guessed, you may take a sip.",
    "Call your mother and tell her you love her. Keep the call going for a minute and you earn a shot.",
    "Give {naam} a kiss on the cheek. If {naam} kisses you back, you may both take a sip.",
    "Speak with a French accent until your next turn. If you forget, you drink a sip.",
    "Sing the chorus of a well-known song. The first player to guess it may take a sip.",
    "Dance for thirty seconds to a song the others choose. Afterwards you may take a shot.",
    "Give every player a compliment without laughing. If you laugh anyway, you have to empty your glass.",
};

constexpr std::array<std::string_view, 10> kQuestionsNl = {
    "Vertel over je eerste kus: met wie, waar en hoe oud was je? Wil je het niet vertellen, dan drink je een shotje.",
    "{naam} mag jou een vraag stellen. Geef eerlijk antwoord of drink je glas leeg.",
    "Vertel het gekste verhaal van een avond waarop je veel te veel gedronken had.",
    "Vertel iets gênants dat je ooit is overkomen. Lacht de hele tafel, dan mag je een slok nemen.",
    "Vertel een eng verhaal. Krijgt er iemand kippenvel, dan mag je een slok nemen.",
    "Beschrijf een woord zonder het te noemen. De speler die het als eerste raadt, mag een slok nemen.",
    "Houd tot je volgende beurt bij hoeveel slokken iedereen drinkt. Zit je ernaast, dan drink je het verschil.",
    "Noem vijf biermerken binnen tien seconden. Lukt het niet, dan drink je een slok.",
    "Reken deze som uit met een rekenmachine:{getal} {op} {getal}=?",
    "Wie aan tafel zou jij het liefst zoenen? Je mag ook zwijgen, maar dan drink je een shotje.",
};

constexpr std::array<std::string_view, 10> kQuestionsEn = {
    "Tell us about your first kiss: who, where and how old were you? If you won't tell, you drink a shot.",
    "{naam} may ask you a question. Answer honestly or empty your glass.",
    "Tell the craziest story of a night when you had far too much to drink.",
    "Tell something embarrassing that once happened to you. If the whole table laughs, you may take a sip.",
    "Tell a scary story. If anyone gets goosebumps, you may take a sip.",
    "Describe a word without saying it. The first player to guess it may take a sip.",
    "Until your next turn, keep count of how many sips everybody drinks. If you are off, you drink the difference.",
    "Name five beer brands within ten seconds. If you can't, you drink a sip.",
    "Work out this sum with a calculator:{getal} {op} {getal}=?",
    "Who at this table would you most like to kiss? You may also stay silent, but then you drink a shot.",
};

constexpr std::array<std::string_view, 12> kDrinksNl = {
    "Drink je glas in één keer leeg en zet het met een klap op tafel.",
    "Neem een slok uit het glas van elke speler aan tafel.",
    "Proost! Iedereen aan tafel neemt een shotje, en jij gaat als eerste.",
    "{naam} mag een grote slok uit jouw glas nemen, en jij mag niet klagen.",
    "Houd een drinkwedstrijd met de speler tegenover je. Wie als laatste zijn glas leeg heeft, neemt nog een slok.",
    "Doe een blinddoek om en proef drie drankjes die de anderen voor je kiezen. Raad je er een fout, dan drink je een shotje.",
    "Stuiter een balletje in een glas. Raak je, dan kies jij wie het glas leegdrinkt; mis je, dan drink je het zelf.",
    "Drink een slok voor elke speler die vandaag al een shotje heeft gehad.",
    "Proost met de speler links van je en drink allebei met gekruiste armen.",
    "Neem een slok uit je glas zonder je handen te gebruiken.",
    "Waterval! Jij begint te drinken en de rest volgt om de beurt. Niemand mag stoppen voordat de speler voor hem gestopt is.",
    "Zet de televisie op zender {getal}. Zie je binnen één minuut iemand met blond haar, dan deel je drie slokken uit. Anders drink je ze zelf.",
};

constexpr std::array<std::string_view, 12> kDrinksEn = {
    "Empty your glass in one go and slam it down on the table.",
    "Take a sip from the glass of every player at the table.",
    "Cheers! Everybody at the table takes a shot, and you go first.",
    "{naam} may take a big sip from your glass, and you are not allowed to complain.",
    "Have a drinking race with the player across from you. Whoever empties their glass last takes another sip.",
    "Put on a blindfold and taste three drinks the others pick for you. Guess one wrong and you drink a shot.",
    "Bounce a ball into a glass. If it goes in, you choose who empties it; if you miss, you drink it yourself.",
    "Drink a sip for every player who has already had a shot today.",
    "Toast with the player to your left and both drink with your arms crossed.",
    "Take a sip from your glass without using your hands.",
    "Waterfall! You start drinking and the others join in turn. Nobody may stop before the player before them has stopped.",
    "Switch the television to channel {getal}. If you spot someone with blond hair within one minute, you hand out three sips. Otherwise you drink them yourself.",
};

static_assert(kDaresNl.size() == kDaresEn.size());
static_assert(kQuestionsNl.size() == kQuestionsEn.size());
static_assert(kDrinksNl.size() == kDrinksEn.size());

std::span<const std::string_view> entries(Deck deck, bool english) {
    switch (deck) {
        case Deck::opdrachten: return english ? std::span(kDaresEn) : std::span(kDaresNl);
        case Deck::vragen: return english ? std::span(kQuestionsEn) : std::span(kQuestionsNl);
        case Deck::drinken: return english ? std::span(kDrinksEn) : std::span(kDrinksNl);
    }
    return {};
}

bool startsWith(std::string_view text, std::size_t at, std::string_view marker) {
    return text.substr(at, marker.size()) == marker;
}

}  // namespace

std::size_t deckSize(Deck deck) { return entries(deck, false).size(); }

std::string_view deckEntry(Deck deck, int language, std::size_t index) {
    const auto list = entries(deck, language == 2);
    return index < list.size() ? list[index] : std::string_view{};
}

std::string twoDecimals(double v) {
    if (!std::isfinite(v)) return "0.00";
    // Shortest fixed form of the magnitude, e.g. "3.005" or "0.0049999999999999".
    char buf[700];
#if defined(__cpp_lib_to_chars)
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::fixed);
    std::string digits(buf, res.ptr);
#else
    // The browser build's library has no to_chars for doubles: the fewest decimals that
    // read back as the same number give the same digits.
    std::string digits;
    for (int decimals = 0; decimals <= 340; ++decimals) {
        std::snprintf(buf, sizeof buf, "%.*f", decimals, std::fabs(v));
        digits = buf;
        if (std::strtod(buf, nullptr) == std::fabs(v)) break;
    }
#endif
    const auto point = digits.find('.');
    std::string whole = digits.substr(0, point);
    std::string frac = point == std::string::npos ? std::string() : digits.substr(point + 1);
    frac.resize(std::max<std::size_t>(frac.size(), 3), '0');
    // The digit after the hundredths decides: 5 or more rounds the magnitude up.
    std::string kept = whole + frac.substr(0, 2);
    if (frac[2] >= '5') {
        std::size_t i = kept.size();
        while (i > 0 && kept[i - 1] == '9') kept[--i] = '0';
        if (i == 0) kept.insert(kept.begin(), '1');
        else ++kept[i - 1];
    }
    const bool zero = kept.find_first_not_of('0') == std::string::npos;
    std::string out = (v < 0 && !zero) ? "-" : "";
    out += kept.substr(0, kept.size() - 2);
    out += '.';
    out += kept.substr(kept.size() - 2);
    return out;
}

namespace {

// The built-in entry `index` of the deck with its markers filled.
std::string fillEntry(Deck deck, int language, std::size_t index, const std::string& name, Random& rng) {
    const std::string_view text = entries(deck, language == 2)[index];

    // One pass over the entry, so a name that looks like a marker stays as it is.
    std::string out;
    out.reserve(text.size() + 2 * name.size());
    for (std::size_t i = 0; i < text.size();) {
        if (startsWith(text, i, kNameMarker)) {
            out += name;
            i += kNameMarker.size();
        } else if (startsWith(text, i, kNumberMarker)) {
            out += twoDecimals(rng.realBelow(10.0));
            i += kNumberMarker.size();
        } else if (startsWith(text, i, kOperatorMarker)) {
            out += rng.pick<std::string_view>({"+", "x", "/", "-"});
            i += kOperatorMarker.size();
        } else {
            out += text[i++];
        }
    }
    return out;
}

}  // namespace

int deckLanguage(double taal) {
    // Only 2 means English; any other number gives Dutch, so a broken or unknown
    // language setting still shows a readable card.
    return std::fabs(taal - 2.0) <= 1e-5 ? 2 : 1;
}

HouseKind houseKindOf(Deck deck) {
    switch (deck) {
        case Deck::opdrachten: return HouseKind::opdrachten;
        case Deck::vragen: return HouseKind::vragen;
        case Deck::drinken: return HouseKind::drinken;
    }
    return HouseKind::opdrachten;
}

std::string drawCard(Deck deck, double taal, const std::string& name, Random& rng) {
    const int language = deckLanguage(taal);
    const auto size = static_cast<int>(entries(deck, language == 2).size());
    return fillEntry(deck, language, static_cast<std::size_t>(rng.intIn(0, size - 1)), name, rng);
}

std::string fillHouseCard(std::string_view text, const std::string& name) {
    static constexpr std::string_view kEnglishNameMarker = "{name}";
    std::string out;
    out.reserve(text.size() + 2 * name.size());
    for (std::size_t i = 0; i < text.size();) {
        if (startsWith(text, i, kNameMarker)) {
            out += name;
            i += kNameMarker.size();
        } else if (startsWith(text, i, kEnglishNameMarker)) {
            out += name;
            i += kEnglishNameMarker.size();
        } else {
            out += text[i++];
        }
    }
    return out;
}

DrawnCard drawCard(Deck deck, double taal, const std::string& name, Random& rng, const HousePack& house) {
    if (house.mode == HouseMode::builtin || house.cards.empty()) return {drawCard(deck, taal, name, rng), false};
    const int language = deckLanguage(taal);
    const HouseKind kind = houseKindOf(deck);
    // The house cards in play, by their place in the pack: no list is made per draw.
    const auto inPlay = [&](const HouseCard& c) { return c.kind == kind && (c.taal == 0 || c.taal == language); };
    const int own = static_cast<int>(std::count_if(house.cards.begin(), house.cards.end(), inPlay));
    if (own == 0) return {drawCard(deck, taal, name, rng), false};
    const int builtIn = house.mode == HouseMode::mixed ? static_cast<int>(deckSize(deck)) : 0;
    const int pick = rng.intIn(0, builtIn + own - 1);
    if (pick < builtIn) return {fillEntry(deck, language, static_cast<std::size_t>(pick), name, rng), false};
    int left = pick - builtIn;
    for (const auto& c : house.cards)
        if (inPlay(c) && left-- == 0) return {fillHouseCard(c.text, name), true};
    return {};
}

}  // namespace tk
