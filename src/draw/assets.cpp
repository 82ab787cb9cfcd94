/*
 * Turns the image manifest's JSON into records sorted by name, reads and rewrites the opening tag
 * of SVG text, and places an image's overlap shape at a position and scale. The built-in manifest
 * is parsed once, on first use, and is the one state kept between calls. The SVG functions search
 * plain text without an XML parser: attribute cuts a value out of the tag and numbers reads it.
 * svgBand refuses a picture for which svgSize gives no size.
 */
#include "draw/assets.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>

namespace tk {

extern const char* const kBuiltInManifestJson;  // generated from assets/images.json

namespace {

// Reads a two-number array such as [96, 48]; a and b are left untouched on failure. contains must
// come before j[key], as operator[] with a missing key is undefined behaviour on a const object.
bool readPair(const nlohmann::json& j, const char* key, double& a, double& b) {
    if (!j.contains(key) || !j[key].is_array() || j[key].size() != 2) return false;
    if (!j[key][0].is_number() || !j[key][1].is_number()) return false;
    a = j[key][0].get<double>();
    b = j[key][1].get<double>();
    return true;
}

}  // namespace

std::optional<AssetManifest> AssetManifest::parse(std::string_view text, std::string& error) {
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("images") || !doc["images"].is_object()) {
        error = "the image manifest is not a JSON object with \"images\"";
        return std::nullopt;
    }
    AssetManifest m;
    for (const auto& [name, j] : doc["images"].items()) {
        ImageInfo info;
        info.name = name;
        if (!readPair(j, "size", info.width, info.height) || !readPair(j, "origin", info.originX, info.originY) ||
            !j.contains("frames") || !j["frames"].is_array() || j["frames"].empty()) {
            error = "image \"" + name + "\" needs size, origin and frames";
            return std::nullopt;
        }
        for (const auto& f : j["frames"]) {
            if (!f.is_string()) {
                error = "image \"" + name + "\" has a frame that is not a file name";
                return std::nullopt;
            }
            info.frames.push_back(f.get<std::string>());
        }
        // Set first, so that an image with no shape key keeps the whole box; a key that fits
        // neither form fails the parse instead.
        info.localShape = Box{0, 0, info.width, info.height};
        if (j.contains("shape")) {
            const auto& s = j["shape"];
            if (s.contains("circle") && s["circle"].is_array() && s["circle"].size() == 3) {
                info.localShape = Circle{s["circle"][0].get<double>(), s["circle"][1].get<double>(),
                                         s["circle"][2].get<double>()};
            } else if (s.contains("box") && s["box"].is_array() && s["box"].size() == 4) {
                info.localShape = Box{s["box"][0].get<double>(), s["box"][1].get<double>(),
                                      s["box"][2].get<double>(), s["box"][3].get<double>()};
            } else {
                error = "image \"" + name + "\" has a shape that is neither a box nor a circle";
                return std::nullopt;
            }
        }
        m.images_.push_back(std::move(info));
    }
    // find does a binary search, so it gives right answers only while images_ stays in this order.
    std::sort(m.images_.begin(), m.images_.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return m;
}

const AssetManifest& AssetManifest::builtIn() {
    static const AssetManifest manifest = [] {
        std::string error;
        auto m = parse(kBuiltInManifestJson, error);
        if (!m) {
            // The manifest is part of the build; a broken one is a build fault.
            std::fprintf(stderr, "tapkeizer: %s\n", error.c_str());
            std::abort();
        }
        return *m;
    }();
    return manifest;
}

const ImageInfo* AssetManifest::find(std::string_view name) const {
    // lower_bound stops at the first name not less than the one sought, which may be another
    // image: with a and c stored, b lands on c. Hence the test for equality before the pointer is
    // given out.
    auto it = std::lower_bound(images_.begin(), images_.end(), name,
                               [](const ImageInfo& i, std::string_view n) { return i.name < n; });
    return it != images_.end() && it->name == name ? &*it : nullptr;
}

namespace {

// The value of attribute name="..." inside an element's opening tag; empty if absent.
std::string_view attribute(std::string_view tag, std::string_view name) {
    // A hit counts only with a blank before it and '=' and a quote after it. In stroke-width="2"
    // width="96", a search for width first hits inside stroke-width, where '-' stands before it,
    // and goes on to give 96.
    for (std::size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
        const bool starts = at > 0 && (tag[at - 1] == ' ' || tag[at - 1] == '\n' || tag[at - 1] == '\t' || tag[at - 1] == '\r');
        std::size_t p = at + name.size();
        while (p < tag.size() && tag[p] == ' ') ++p;
        if (!starts || p >= tag.size() || tag[p] != '=') continue;
        ++p;
        while (p < tag.size() && tag[p] == ' ') ++p;
        if (p >= tag.size() || (tag[p] != '"' && tag[p] != '\'')) continue;
        const std::size_t end = tag.find(tag[p], p + 1);
        if (end == std::string_view::npos) return {};
        return tag.substr(p + 1, end - p - 1);
    }
    return {};
}

// Leading numbers of a list such as "0 0 96 96" or "96px".
std::vector<double> numbers(std::string_view s) {
    std::vector<double> out;
    std::string text(s);
    const char* p = text.c_str();
    for (;;) {
        while (*p == ' ' || *p == ',') ++p;
        char* end = nullptr;
        const double v = std::strtod(p, &end);
        // strtod leaves end at p when it finds no number, which is also how the end of the text
        // stops the loop. 96px gives 96, auto an empty list.
        if (end == p) break;
        out.push_back(v);
        p = end;
        while (*p && *p != ' ' && *p != ',') ++p;  // a unit
    }
    return out;
}

}  // namespace

bool looksLikeCompleteSvg(std::string_view text, std::string& reason) {
    const std::size_t open = text.find("<svg");
    const std::size_t close = open == std::string_view::npos ? open : text.find('>', open);
    if (close == std::string_view::npos) {
        reason = "no <svg> element";
        return false;
    }
    const std::string_view tag = text.substr(open, close - open);
    const std::vector<double> box = numbers(attribute(tag, "viewBox"));
    const std::vector<double> w = numbers(attribute(tag, "width")), h = numbers(attribute(tag, "height"));
    const bool sized = (box.size() == 4 && box[2] > 0 && box[3] > 0) ||
                       (!w.empty() && !h.empty() && w[0] > 0 && h[0] > 0);
    if (!sized) {
        reason = "the <svg> element has no size";
        return false;
    }
    std::size_t end = text.size();
    while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\n' || text[end - 1] == '\r' || text[end - 1] == '\t'))
        --end;
    if (text.substr(0, end).ends_with("</svg>")) return true;
    reason = "the file is cut short (no closing </svg>)";
    return false;
}

namespace {

// The <svg> element's opening tag: [begin, end) of text, end at its '>'.
bool rootTag(std::string_view text, std::size_t& begin, std::size_t& end) {
    begin = text.find("<svg");
    end = begin == std::string_view::npos ? begin : text.find('>', begin);
    return end != std::string_view::npos;
}

std::string number(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

}  // namespace

std::optional<std::pair<double, double>> svgSize(std::string_view text) {
    std::size_t begin = 0, end = 0;
    if (!rootTag(text, begin, end)) return std::nullopt;
    const std::string_view tag = text.substr(begin, end - begin);
    const std::vector<double> box = numbers(attribute(tag, "viewBox"));
    if (box.size() != 4 || box[0] != 0 || box[1] != 0 || !(box[2] > 0) || !(box[3] > 0)) return std::nullopt;
    const std::string_view w = attribute(tag, "width"), h = attribute(tag, "height");
    if (!w.empty() || !h.empty()) {
        const std::vector<double> wn = numbers(w), hn = numbers(h);
        // numbers drops units, reading 96px as 96, so the text itself must hold digits and points
        // alone. If one of the two attributes is missing, its list is empty and the size test
        // refuses the picture.
        if (wn.size() != 1 || hn.size() != 1 || wn[0] != box[2] || hn[0] != box[3] ||
            w.find_first_not_of("0123456789.") != std::string_view::npos ||
            h.find_first_not_of("0123456789.") != std::string_view::npos)
            return std::nullopt;
    }
    return std::make_pair(box[2], box[3]);
}

std::optional<std::string> svgBand(std::string_view text, double top, double height, double width) {
    // svgSize succeeds only if rootTag does, which is why the result of the later rootTag call is
    // not looked at.
    if (!svgSize(text) || !(height > 0) || !(width > 0)) return std::nullopt;
    // Per cent is safe only in a gradient's own coordinates and its stops.
    for (std::size_t p = text.find('%'); p != std::string_view::npos; p = text.find('%', p + 1)) {
        // The last '<' before the per cent sign starts the tag it belongs to; if that tag closes
        // before the sign, the sign stands in text or a style sheet and the cut is refused. With
        // userSpaceOnUse a gradient measures against the view box, which the band changes.
        const std::size_t open = text.rfind('<', p);
        if (open == std::string_view::npos) return std::nullopt;
        const std::string_view tag = text.substr(open, p - open);
        const bool gradient = tag.starts_with("<linearGradient") || tag.starts_with("<radialGradient") ||
                              tag.starts_with("<stop");
        const std::size_t close = text.find('>', open);
        if (!gradient || close < p || text.substr(open, close - open).find("userSpaceOnUse") != std::string_view::npos)
            return std::nullopt;
    }
    std::size_t begin = 0, end = 0;
    rootTag(text, begin, end);
    // The opening tag without its size, then the band's.
    std::string tag(text.substr(begin, end - begin));
    // The old sizes must go before the new ones are added, since XML forbids an attribute twice in
    // one tag.
    for (const char* name : {"viewBox", "width", "height"}) {
        for (std::size_t at = tag.find(name); at != std::string::npos; at = tag.find(name, at + 1)) {
            if (at == 0 || (tag[at - 1] != ' ' && tag[at - 1] != '\n' && tag[at - 1] != '\t' && tag[at - 1] != '\r'))
                continue;
            std::size_t p = at + std::strlen(name);
            while (p < tag.size() && tag[p] == ' ') ++p;
            if (p >= tag.size() || tag[p] != '=') continue;
            ++p;
            while (p < tag.size() && tag[p] == ' ') ++p;
            if (p >= tag.size() || (tag[p] != '"' && tag[p] != '\'')) continue;
            const std::size_t close = tag.find(tag[p], p + 1);
            if (close == std::string::npos) return std::nullopt;
            // The blank in front goes too: with the name at 5 and the closing quote at 14, the 11
            // characters from 4 to 14 are erased.
            tag.erase(at - 1, close + 1 - (at - 1));
            break;
        }
    }
    // A tag that closes itself ends in '/', and attributes appended behind that would not be valid
    // XML.
    if (!tag.empty() && tag.back() == '/') return std::nullopt;  // an empty picture
    std::string out(text.substr(0, begin));
    out += tag;
    // The drawing keeps its coordinates and only the view moves: top 100, height 50 and width 96
    // give the viewBox 0 100 96 50, shown at 96 by 50, so the scale is one to one. The text from
    // end on begins with the '>' that closes the tag.
    out += " viewBox=\"0 " + number(top) + " " + number(width) + " " + number(height) + "\" width=\"" +
           number(width) + "\" height=\"" + number(height) + "\"";
    out += text.substr(end);
    return out;
}

Shape placedShape(const ImageInfo& info, double x, double y, double sx, double sy) {
    struct Place {
        const ImageInfo& info;
        double x, y, sx, sy;
        // Scaling is about the origin, which lands on x. With originX 48, x 100 and sx 2, a left
        // edge at 0 goes to 4 and a right edge at 96 to 196.
        double px(double lx) const { return x + (lx - info.originX) * sx; }
        double py(double ly) const { return y + (ly - info.originY) * sy; }
        Shape operator()(const Box& b) const {
            const double l = px(b.left), r = px(b.right), t = py(b.top), bt = py(b.bottom);
            // A negative scale mirrors the image and swaps the edges, so they are sorted again:
            // with sx -1 the same edges land at 148 and 52.
            return Box{std::min(l, r), std::min(t, bt), std::max(l, r), std::max(t, bt)};
        }
        Shape operator()(const Circle& c) const {
            // A circle stays a circle under unequal scales: the larger one is taken, so the result
            // covers the stretched shape.
            return Circle{px(c.cx), py(c.cy), c.r * std::max(std::abs(sx), std::abs(sy))};
        }
        Shape operator()(const NoShape& n) const { return n; }
        Shape operator()(const ThickPolyline& l) const {
            ThickPolyline m = l;
            for (auto& p : m.points) p = {px(p.x), py(p.y)};
            return m;
        }
    };
    return std::visit(Place{info, x, y, sx, sy}, info.localShape);
}

}  // namespace tk
