/*
 * Carries named fields between program values and JSON, and checks the shape of a text before it
 * is parsed. The reader's overloads share one path: field finds the entry, the overload tests its
 * type, and fail records what went wrong. Reading goes on after a failure, so ok() has to be asked
 * once all fields are through. elementJson uses the writer twice, for the common state and for the
 * element's own fields.
 */
#include "engine/json_archive.h"

#include <cmath>

#include "engine/element.h"

namespace tk {

// A character counts as at most one item, so a limit of size + 1 is out of reach and only the
// depth decides.
bool nestingWithin(std::string_view text, int maxDepth) { return shapeWithin(text, maxDepth, text.size() + 1); }

// For example, [1,[2,3]] has a depth of 2 and counts four items: two opening brackets and two
// commas.
bool shapeWithin(std::string_view text, int maxDepth, std::size_t maxItems) {
    int depth = 0;
    std::size_t items = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > maxDepth || ++items > maxItems) return false;
        } else if (c == ',') {
            if (++items > maxItems) return false;
        } else if ((c == '}' || c == ']') && depth > 0) {
            // A closing bracket with nothing open is passed over, which keeps depth from going
            // negative; brackets are not matched by kind here.
            --depth;
        }
    }
    return true;
}

void JsonWriter::operator()(std::string_view name, double& v) {
    // JSON has no NaN or infinity; they are written as text and read back as such.
    if (std::isfinite(v)) out_[std::string(name)] = v;
    else out_[std::string(name)] = std::isnan(v) ? "nan" : (v > 0 ? "inf" : "-inf");
}

const nlohmann::json* JsonReader::field(std::string_view name) {
    if (!in_.is_object()) {
        fail(name, "the document is not an object");
        return nullptr;
    }
    auto it = in_.find(std::string(name));
    if (it == in_.end()) {
        fail(name, "missing");
        return nullptr;
    }
    return &*it;
}

void JsonReader::fail(std::string_view name, const char* what) {
    // Later failures leave the first message standing.
    if (ok_) error_ = std::string(name) + ": " + what;
    ok_ = false;
}

void JsonReader::operator()(std::string_view name, int& v) {
    const auto* f = field(name);
    if (!f) return;
    // An unsigned JSON number above the signed range would wrap when read as signed.
    if (f->is_number_unsigned()) {
        // Read unsigned, 18446744073709551615 stays large and is refused; as a signed value it
        // would be -1 and pass for an int.
        const auto n = f->get<unsigned long long>();
        if (n <= static_cast<unsigned long long>(INT32_MAX)) { v = static_cast<int>(n); return; }
    } else if (f->is_number_integer()) {
        // Negative numbers come here, and so do ints that were stored from C++ and not parsed from
        // text.
        const auto n = f->get<long long>();
        if (n >= INT32_MIN && n <= INT32_MAX) { v = static_cast<int>(n); return; }
    }
    fail(name, "not a whole number");
}

void JsonReader::operator()(std::string_view name, double& v) {
    const auto* f = field(name);
    if (!f) return;
    // Whole numbers are taken too, so a double written as 3 reads back.
    if (f->is_number()) { v = f->get<double>(); return; }
    if (f->is_string()) {
        const auto& s = f->get_ref<const std::string&>();
        // These three spellings must match the ones JsonWriter writes.
        if (s == "nan") { v = NAN; return; }
        if (s == "inf") { v = INFINITY; return; }
        if (s == "-inf") { v = -INFINITY; return; }
    }
    fail(name, "not a number");
}

void JsonReader::operator()(std::string_view name, std::string& v) {
    const auto* f = field(name);
    if (!f) return;
    if (f->is_string()) { v = f->get<std::string>(); return; }
    fail(name, "not a text");
}

void JsonReader::operator()(std::string_view name, Color& v) {
    const auto* f = field(name);
    if (!f) return;
    if (f->is_string() && fromHex(f->get<std::string>(), v)) return;
    fail(name, "not a colour");
}

void JsonReader::operator()(std::string_view name, bool& v) {
    const auto* f = field(name);
    if (!f) return;
    if (f->is_boolean()) { v = f->get<bool>(); return; }
    fail(name, "not true or false");
}

nlohmann::json elementJson(Element& e) {
    nlohmann::json j;
    JsonWriter common(j);
    e.commonFields(common);
    nlohmann::json fields;
    // The writer turns its target into an empty object at once, so "fields" is {} and not null for
    // an element that lists none.
    JsonWriter own(fields);
    e.fields(own);
    j["fields"] = std::move(fields);
    return j;
}

std::string dumpJson(const nlohmann::json& j, int indent) {
    return j.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace tk
