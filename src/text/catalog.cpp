/*
 * Builds each language's catalog from JSON in a plain and a soft form, and finds them by number.
 * The first call that needs the lists loads the built-in texts; addCatalog checks a further text
 * and sends it through the same add. Both lists are sorted by number and point into one owning
 * vector.
 */
#include "text/catalog.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/numbers.h"
#include "state/house_pack.h"
#include "text/catalog_fields.h"

namespace tk {

struct BuiltInCatalog {
    const char* file;
    const char* json;
};
extern const BuiltInCatalog kBuiltInCatalogs[];  // generated from assets/lang/*.json
extern const std::size_t kBuiltInCatalogCount;

namespace {

using nlohmann::json;

std::string textAt(const json& doc, const std::string& place) {
    const json::json_pointer p(place);
    return doc.contains(p) && doc[p].is_string() ? doc[p].get<std::string>() : std::string();
}

// The text at place, or in the soft form its soft counterpart ("/soft" + place) where
// the file has one.
std::string textAt(const json& doc, const std::string& place, bool soft) {
    if (soft) {
        const json::json_pointer p("/soft" + place);
        if (doc.contains(p) && doc[p].is_string()) return doc[p].get<std::string>();
    }
    return textAt(doc, place);
}

// Fills c from its file. The catalog check of the tests holds every file to the fields
// read here; a text that is not there reads as empty rather than stopping the game.
void load(Catalog& c, const BuiltInCatalog& in, bool soft) {
    // Parsing without exceptions gives a discarded value for broken text. The catalog then keeps
    // taal 0, which catalogFor passes over.
    const json doc = json::parse(in.json, nullptr, false);
    c.language = in.file;
    if (doc.is_discarded() || !doc.is_object()) return;
    if (doc.contains("taal") && doc["taal"].is_number()) c.taal = doc["taal"].get<double>();
    eachCatalogField(
        c, [&](const std::string& place, std::string& text) { text = textAt(doc, place, soft); },
        [&](const std::string& place, std::vector<std::string>& texts, std::size_t length) {
            // The length comes from the game, not from the file: entries the file lacks stay
            // empty, and those beyond the length are not read.
            texts.assign(length, std::string());
            for (std::size_t i = 0; i < length; ++i) texts[i] = textAt(doc, place + "/" + std::to_string(i), soft);
        });
    for (std::size_t k = 0; k < kTextKeyCount; ++k) c.table[k] = c.texts[k];
}

// Each catalog is allocated by itself, so the pointers in both lists, and those handed to callers,
// stay good when owned grows.
struct Loaded {
    std::vector<std::unique_ptr<Catalog>> owned;
    std::vector<const Catalog*> all, soft;
    Loaded() {
        for (std::size_t i = 0; i < kBuiltInCatalogCount; ++i) add(kBuiltInCatalogs[i]);
    }
    // The catalog and its soft form, in the order of the numbers; then the house cards
    // take every language there is.
    void add(const BuiltInCatalog& in) {
        for (auto* list : {&all, &soft}) {
            owned.push_back(std::make_unique<Catalog>());
            load(*owned.back(), in, list == &soft);
            const Catalog* c = owned.back().get();
            // Keeps the list sorted on every insert: with 1 and 3 present, 2 lands between them.
            list->insert(std::upper_bound(list->begin(), list->end(), c,
                                          [](const Catalog* a, const Catalog* b) { return a->taal < b->taal; }),
                         c);
        }
        int highest = 0;
        for (const Catalog* c : all) highest = std::max(highest, static_cast<int>(std::lround(c->taal)));
        allowHouseLanguagesUpTo(highest);
    }
};

Loaded& loaded() {
    // Built on the first call. Nothing that the constructor runs may call loaded() again, since
    // entering a static's initialisation a second time is undefined.
    static Loaded l;
    return l;
}

}  // namespace

std::string CountedText::of(double count, std::string_view shown) const {
    // A count of -1 takes the singular form as well.
    return fillIn(nearlyEqual(count, 1) || nearlyEqual(count, -1) ? one : other, "{n}", shown);
}

const std::vector<const Catalog*>& catalogs() { return loaded().all; }

bool addCatalog(std::string_view file, std::string_view text, std::string& error) {
    const json doc = json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = std::string(file) + ": not a JSON object";
        return false;
    }
    // A missing number becomes a null value, which the test below refuses. Zero is refused too,
    // since catalogFor treats it as no number.
    const json& taal = doc.contains("taal") ? doc["taal"] : json();
    if (!taal.is_number() || !(taal.get<double>() > 0)) {
        error = std::string(file) + ": no number of its language above 0";
        return false;
    }
    if (catalogFor(taal.get<double>())) {
        error = std::string(file) + ": another catalog has the same number";
        return false;
    }
    // The built-in catalogs live as long as the program; so does this one's name and text.
    static std::vector<std::unique_ptr<std::string>> kept;
    // Cuts the extension, so "fy.json" becomes "fy"; a name without a dot stays whole. Each string
    // has its own allocation because the next push_back may move the vector's elements, while name
    // must keep pointing at the same characters.
    kept.push_back(std::make_unique<std::string>(file.substr(0, file.rfind('.'))));
    const char* name = kept.back()->c_str();
    kept.push_back(std::make_unique<std::string>(text));
    loaded().add({name, kept.back()->c_str()});
    return true;
}

const Catalog* catalogFor(double taal, bool soft) {
    const auto& list = soft ? loaded().soft : loaded().all;
    for (const Catalog* c : list)
        if (c->taal != 0 && nearlyEqual(taal, c->taal)) return c;
    return nullptr;
}

const Catalog& catalogOr(double taal, double fallback, bool soft) {
    if (const Catalog* c = catalogFor(taal, soft)) return *c;
    if (const Catalog* c = catalogFor(fallback, soft)) return *c;
    // Last resort is the first catalog in number order; front() needs at least one to be loaded.
    return *(soft ? loaded().soft : loaded().all).front();
}

const std::vector<std::string>& Catalog::deck(int pack, int kind) const {
    // Static, so that the reference returned for a number out of range outlives the call.
    static const std::vector<std::string> none;
    if (pack < 0 || pack >= kCardPackCount || kind < 0 || kind >= kDeckCount) return none;
    return decks[static_cast<std::size_t>(pack)][static_cast<std::size_t>(kind)];
}

std::string fillIn(std::string_view text, std::string_view marker, std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        // An empty marker would match everywhere without moving i, so it counts as no match and
        // the text comes back unchanged. The value is not scanned again: filling "{n}" in "a{n}b"
        // with "{n}" ends after one replacement.
        if (!marker.empty() && text.substr(i, marker.size()) == marker) {
            out += value;
            i += marker.size();
        } else {
            out += text[i++];
        }
    }
    return out;
}

}  // namespace tk
