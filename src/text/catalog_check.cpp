/*
 * Compares language files with the places the game reads and with each other, and returns the
 * problems as sorted lines of text. Each file is parsed and flattened into a map from place to
 * leaf. One pass then looks for the texts the game reads, one matches soft texts with the plain
 * ones in the same file, and the last compares each place across languages. A problem does not
 * stop the run, but a file that is no JSON object drops out of the later passes.
 */
#include "text/catalog_check.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "text/catalog.h"
#include "text/catalog_fields.h"

namespace tk {

namespace {

using nlohmann::json;

// Every text of a document by its place, lists and objects walked to their leaves.
void collect(const json& j, const std::string& place, std::map<std::string, const json*>& out) {
    // {"a": ["x", "y"]} gives the places "/a/0" and "/a/1". An empty list or object has no leaves
    // and so leaves no trace in the map.
    if (j.is_object()) {
        for (const auto& [key, value] : j.items()) collect(value, place + "/" + key, out);
    } else if (j.is_array()) {
        for (std::size_t i = 0; i < j.size(); ++i) collect(j[i], place + "/" + std::to_string(i), out);
    } else {
        out[place] = &j;
    }
}

// What must agree across languages: placeholders, numbers in digits, line breaks.
struct Form {
    // Multisets, because a translation may change the order of placeholders and numbers but not
    // how often each occurs.
    std::multiset<std::string> placeholders, numbers;
    int hashes = 0, crlfs = 0;
    bool operator==(const Form&) const = default;
};

Form formOf(const std::string& t) {
    Form f;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i] == '{') {
            const auto close = t.find('}', i);
            // Jumping to the closing brace keeps digits inside a placeholder out of the numbers. A
            // brace that is not closed is passed over like an ordinary character.
            if (close != std::string::npos) {
                f.placeholders.insert(t.substr(i, close - i + 1));
                i = close;
            }
        } else if (t[i] >= '0' && t[i] <= '9') {
            std::size_t e = i;
            // A dot belongs to the number only when a digit follows it: "2.5." gives "2.5" and
            // leaves the last dot, while "2,5" gives 2 and 5.
            while (e < t.size() && ((t[e] >= '0' && t[e] <= '9') ||
                                    (t[e] == '.' && e + 1 < t.size() && t[e + 1] >= '0' && t[e + 1] <= '9')))
                ++e;
            f.numbers.insert(t.substr(i, e - i));
            // The loop's own ++i then lands on the first character after the number.
            i = e - 1;
        } else if (t[i] == '#') {
            ++f.hashes;
        } else if (t.compare(i, 2, "\r\n") == 0) {
            // Only the pair counts; a lone line feed is not part of the form.
            ++f.crlfs;
            ++i;
        }
    }
    return f;
}

std::string describe(const Form& f) {
    std::string out = "placeholders [";
    // Entries end in "}" here and in a digit below, so a last character of "[" means that none has
    // been written yet and no space is needed.
    for (const auto& p : f.placeholders) out += (out.back() == '[' ? "" : " ") + p;
    out += "], numbers [";
    for (const auto& n : f.numbers) out += (out.back() == '[' ? "" : " ") + n;
    return out + "], " + std::to_string(f.hashes) + " #, " + std::to_string(f.crlfs) + " CR LF";
}

bool blank(const std::string& t) { return t.find_first_not_of(" \t\r\n") == std::string::npos; }

// leaves points into doc. Moving a Parsed keeps those pointers good, since the root is an object
// and its children stay where they are on the heap; a copy would still point into the old
// document.
struct Parsed {
    std::string name;
    json doc;
    std::map<std::string, const json*> leaves;
};

// The files that are JSON objects, each named as its language and with a number of its own.
std::vector<Parsed> parseFiles(const std::vector<CatalogFile>& files, std::vector<std::string>& problems) {
    std::vector<Parsed> parsed;
    std::set<double> taals;
    for (const auto& f : files) {
        Parsed p{f.name, json::parse(f.text, nullptr, false), {}};
        if (p.doc.is_discarded() || !p.doc.is_object()) {
            problems.push_back(f.name + ": not a JSON object");
            continue;
        }
        const std::string stem = f.name.substr(0, f.name.rfind('.'));
        // A wrong name or number is noted, yet the file stays in the list, so its texts are
        // checked in the same run.
        if (!p.doc.contains("language") || p.doc["language"] != stem)
            problems.push_back(f.name + " /language: must be \"" + stem + "\", the file's own name");
        if (!p.doc.contains("taal") || !p.doc["taal"].is_number() || !(p.doc["taal"].get<double>() > 0))
            problems.push_back(f.name + " /taal: must be the language's number above 0");
        else if (!taals.insert(p.doc["taal"].get<double>()).second)
            problems.push_back(f.name + " /taal: another catalog has the same number");
        collect(p.doc, "", p.leaves);
        parsed.push_back(std::move(p));
    }
    return parsed;
}

// The texts the game reads, in every file.
void checkRead(const std::vector<Parsed>& parsed, std::vector<std::string>& problems) {
    // An empty catalog for eachCatalogField to walk; the callbacks use only the places and lengths
    // and leave its texts alone.
    Catalog wanted;
    for (const auto& p : parsed) {
        auto need = [&](const std::string& place) {
            const json::json_pointer ptr(place);
            if (!p.doc.contains(ptr)) problems.push_back(p.name + " " + place + ": missing");
            else if (!p.doc[ptr].is_string()) problems.push_back(p.name + " " + place + ": not a text");
        };
        eachCatalogField(
            wanted, [&](const std::string& place, std::string&) { need(place); },
            [&](const std::string& place, std::vector<std::string>&, std::size_t length) {
                const json::json_pointer ptr(place);
                // A list of the wrong length is reported once as a whole, and its absent entries
                // again one by one: 3 entries where the game has 5 gives this line and "missing"
                // for /3 and /4.
                if (p.doc.contains(ptr) && p.doc[ptr].is_array() && p.doc[ptr].size() != length)
                    problems.push_back(p.name + " " + place + ": " + std::to_string(p.doc[ptr].size()) +
                                       " entries, the game has " + std::to_string(length));
                for (std::size_t i = 0; i < length; ++i) need(place + "/" + std::to_string(i));
            });
    }
}

// A soft form stands for a text the game reads, and has its form.
void checkSoft(const std::vector<Parsed>& parsed, std::vector<std::string>& problems) {
    Catalog wanted;
    std::set<std::string> read;
    eachCatalogField(
        wanted, [&](const std::string& place, std::string&) { read.insert(place); },
        [&](const std::string& place, std::vector<std::string>&, std::size_t length) {
            for (std::size_t i = 0; i < length; ++i) read.insert(place + "/" + std::to_string(i));
        });
    for (const auto& p : parsed)
        for (const auto& [place, value] : p.leaves) {
            if (place.rfind("/soft/", 0) != 0) continue;
            // Drops "/soft" but keeps the slash after it, so "/soft/a/0" becomes "/a/0".
            const std::string plain = place.substr(5);
            const auto it = p.leaves.find(plain);
            // The form is compared within one file. When the plain text is absent or no text,
            // nothing is said here, because checkRead has already reported that place.
            if (!read.count(plain)) problems.push_back(p.name + " " + place + ": no text the game reads has this place");
            else if (value->is_string() && it != p.leaves.end() && it->second->is_string() &&
                     !(formOf(value->get<std::string>()) == formOf(it->second->get<std::string>())))
                problems.push_back(p.name + " " + place + ": " + describe(formOf(value->get<std::string>())) +
                                   ", but the text it softens has " + describe(formOf(it->second->get<std::string>())));
        }
}

// One text's place in every file: there, never empty and of the form the first file
// (by number) gives it.
void checkPlace(const std::vector<Parsed>& parsed, const std::string& place, std::vector<std::string>& problems) {
    // The reference is the first file that has a text here that is not blank. If the
    // lowest-numbered language lacks it, the next one sets the form.
    const Parsed* first = nullptr;
    Form firstForm;
    for (const auto& p : parsed) {
        const auto it = p.leaves.find(place);
        if (it == p.leaves.end() || !it->second->is_string()) {
            // A leaf of another type is skipped without a word; checkRead reports it when the game
            // reads the place.
            if (it == p.leaves.end()) problems.push_back(p.name + " " + place + ": missing");
            continue;
        }
        const std::string text = it->second->get<std::string>();
        if (blank(text)) {
            problems.push_back(p.name + " " + place + ": empty");
            continue;
        }
        const Form form = formOf(text);
        if (!first) {
            first = &p;
            firstForm = form;
        } else if (!(form == firstForm)) {
            problems.push_back(p.name + " " + place + ": " + describe(form) + ", but " + first->name + " has " +
                               describe(firstForm));
        }
    }
}

}  // namespace

std::vector<std::string> checkCatalogs(const std::vector<CatalogFile>& files) {
    std::vector<std::string> problems;
    if (files.empty()) return {"no catalog"};
    std::vector<Parsed> parsed = parseFiles(files, problems);
    checkRead(parsed, problems);
    checkSoft(parsed, problems);

    // Every text of any file, in every file, never empty and of one form; each is held to
    // the catalog of the lowest number (Dutch), the game's first language.
    std::stable_sort(parsed.begin(), parsed.end(), [](const Parsed& a, const Parsed& b) {
        // A file without a usable number sorts last, so it sets the form only where the numbered
        // files have no text. The sort is stable, so files that tie keep the order they came in.
        auto taal = [](const Parsed& p) { return p.doc.contains("taal") && p.doc["taal"].is_number() ? p.doc["taal"].get<double>() : 1e300; };
        return taal(a) < taal(b);
    });
    // Places under "/soft" are gathered too, so a text softened in one language must be softened
    // in every other.
    std::set<std::string> places;
    for (const auto& p : parsed)
        for (const auto& [place, value] : p.leaves)
            if (value->is_string()) places.insert(place);
    for (const auto& place : places) checkPlace(parsed, place, problems);
    // The same problem found twice (a missing text the game reads) is said once.
    std::sort(problems.begin(), problems.end());
    // unique removes only neighbours, hence the sort before it. It also relies on checkRead and
    // checkPlace wording a missing text identically; change one and the problem is listed twice.
    problems.erase(std::unique(problems.begin(), problems.end()), problems.end());
    return problems;
}

}  // namespace tk
