/*
 * Turns the JSON documents built into the program into Catalog objects and finds them by language
 * number. The first call of catalogs() loads them all through loaded(); later calls share the same
 * objects, which stay in place until the program ends, so references to their texts can be kept.
 * catalogFor searches that list and catalogOr adds the fallbacks.
 */
#include "text/catalog.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "platform/numbers.h"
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

// Fills c from its file. The catalog check of the tests holds every file to the fields
// read here; a text that is not there reads as empty rather than stopping the game.
void load(Catalog& c, const BuiltInCatalog& in) {
    // With false as its last argument parse throws nothing: broken JSON comes back as a discarded
    // value. The early return below then leaves taal at 0 and the texts empty.
    const json doc = json::parse(in.json, nullptr, false);
    c.language = in.file;
    if (doc.is_discarded() || !doc.is_object()) return;
    if (doc.contains("taal") && doc["taal"].is_number()) c.taal = doc["taal"].get<double>();
    eachCatalogField(
        c, [&](const std::string& place, std::string& text) { text = textAt(doc, place); },
        [&](const std::string& place, std::vector<std::string>& texts, std::size_t length) {
            // The list gets its full length even when the file has fewer entries, so an index
            // below length stays valid.
            texts.assign(length, std::string());
            for (std::size_t i = 0; i < length; ++i) texts[i] = textAt(doc, place + "/" + std::to_string(i));
        });
    for (std::size_t k = 0; k < kTextKeyCount; ++k) c.table[k] = c.texts[k];
}

struct Loaded {
    // Each catalog has its own allocation, so the pointers in all stay good while this vector
    // grows.
    std::vector<std::unique_ptr<Catalog>> owned;
    std::vector<const Catalog*> all;
    Loaded() {
        for (std::size_t i = 0; i < kBuiltInCatalogCount; ++i) {
            owned.push_back(std::make_unique<Catalog>());
            load(*owned.back(), kBuiltInCatalogs[i]);
            all.push_back(owned.back().get());
        }
    }
};

const Loaded& loaded() {
    static const Loaded l;
    return l;
}

}  // namespace

// The count only picks the form, shown is what gets printed: -1 takes one, 0 and -2 take other.
std::string CountedText::of(double count, std::string_view shown) const {
    return fillIn(nearlyEqual(count, 1) || nearlyEqual(count, -1) ? one : other, "{n}", shown);
}

const std::vector<const Catalog*>& catalogs() { return loaded().all; }

const Catalog* catalogFor(double taal) {
    // A catalog that did not load still has taal 0 and must not answer to the number 0.
    for (const Catalog* c : catalogs())
        if (c->taal != 0 && nearlyEqual(taal, c->taal)) return c;
    return nullptr;
}

const Catalog& catalogOr(double taal, double fallback) {
    if (const Catalog* c = catalogFor(taal)) return *c;
    if (const Catalog* c = catalogFor(fallback)) return *c;
    // Needs at least one built-in catalog: front() of an empty list is undefined.
    return *catalogs().front();
}

std::string fillIn(std::string_view text, std::string_view marker, std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        // The scan moves on in text, not in out, so a value that itself contains the marker is not
        // filled again. An empty marker would match without advancing; the test for it makes the
        // result a plain copy.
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
