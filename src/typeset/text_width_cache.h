#pragma once
// Widths of measured text, kept by a front end's canvas so that a frame whose texts did
// not change measures nothing (shaping a line through a font library costs far more than
// the rest of drawing it). Bounded: entries live in two generations; when the newer one
// is full the older one is dropped, so what a frame still asks for survives and a text
// no longer shown is forgotten soon after.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tk {

class TextWidthCache {
public:
    // capacity: entries in each generation, so at most twice that are kept.
    explicit TextWidthCache(std::size_t capacity = 2048) : capacity_(capacity ? capacity : 1) {}

    // font: a number for everything besides the text that decides which font measures
    // it, the same number for the same font. The desktop passes the font role: a role and
    // a text always come out in the same font, a fallback face for another script being
    // chosen from the text itself.
    std::optional<double> find(std::uint64_t font, std::string_view text);
    void store(std::uint64_t font, std::string_view text, double width);
    // Forgets everything (the canvas's scale changed, so every width may have).
    void clear();
    std::size_t size() const { return newer_.size() + older_.size(); }
    std::size_t capacity() const { return 2 * capacity_; }

private:
    struct Key {
        std::uint64_t font;
        std::string text;
    };
    struct KeyView {
        std::uint64_t font;
        std::string_view text;
    };
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(const KeyView& k) const {
            return std::hash<std::string_view>{}(k.text) ^ (k.font * 0x9E3779B97F4A7C15ull);
        }
        std::size_t operator()(const Key& k) const { return (*this)(KeyView{k.font, k.text}); }
    };
    struct Equal {
        using is_transparent = void;
        static KeyView view(const Key& k) { return {k.font, k.text}; }
        static KeyView view(const KeyView& k) { return k; }
        template <typename A, typename B>
        bool operator()(const A& a, const B& b) const {
            const KeyView x = view(a), y = view(b);
            return x.font == y.font && x.text == y.text;
        }
    };
    using Map = std::unordered_map<Key, double, Hash, Equal>;

    std::size_t capacity_;
    Map newer_, older_;
};

}  // namespace tk
