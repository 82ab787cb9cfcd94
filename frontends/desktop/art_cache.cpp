#include "art_cache.h"

#include <SDL_image.h>

#include <sys/stat.h>
#include <fcntl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/atomic_file.h"

namespace tk {

namespace {

namespace fs = std::filesystem;

constexpr char kMagic[8] = {'T', 'K', 'A', 'R', 'T', '1', '\n', '\0'};
constexpr const char* kSuffix = ".tkart";

std::uint64_t fnv1a(std::string_view bytes, std::uint64_t h = 0xcbf29ce484222325ull) {
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

// The header before the PNG, every number little-endian.
struct Header {
    std::uint64_t svgHash = 0, svgLength = 0, pngChecksum = 0;
    std::uint32_t width = 0, height = 0, pngLength = 0;
};
constexpr std::size_t kHeaderBytes = sizeof(kMagic) + 3 * 8 + 3 * 4;

void put(std::string& out, std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

std::uint64_t get(std::string_view in, std::size_t at, int bytes) {
    std::uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint64_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
    return v;
}

// The SVG's own key: two hashes of its bytes and its length.
std::uint64_t svgKey(std::string_view svg) { return fnv1a(svg) ^ (fnv1a(svg, 0x84222325cbf29ce4ull) << 1); }

// A growing buffer for SDL_image to write a PNG into.
struct PngSink {
    std::string bytes;
};

size_t sinkWrite(SDL_RWops* rw, const void* data, size_t size, size_t count) {
    auto* sink = static_cast<PngSink*>(rw->hidden.unknown.data1);
    sink->bytes.append(static_cast<const char*>(data), size * count);
    return count;
}
Sint64 sinkSeek(SDL_RWops* rw, Sint64, int) {
    return static_cast<Sint64>(static_cast<PngSink*>(rw->hidden.unknown.data1)->bytes.size());
}
Sint64 sinkSize(SDL_RWops* rw) { return sinkSeek(rw, 0, RW_SEEK_END); }
size_t sinkRead(SDL_RWops*, void*, size_t, size_t) { return 0; }
int sinkClose(SDL_RWops* rw) {
    SDL_FreeRW(rw);
    return 0;
}

}  // namespace

ArtCache::ArtCache(std::string folder, std::uint64_t limitBytes) : folder_(std::move(folder)), limit_(limitBytes) {}

std::string ArtCache::userFolder() {
    // Only an absolute XDG_CACHE_HOME counts, as the base directory rules say.
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/tapkeizer";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.cache/tapkeizer";
    return {};
}

std::string ArtCache::entryPath(std::string_view svg, int width, int height) const {
    char name[64];
    std::snprintf(name, sizeof name, "%016llx-%dx%d", static_cast<unsigned long long>(svgKey(svg)), width, height);
    return folder_ + "/" + name + kSuffix;
}

std::optional<std::string> ArtCache::find(std::string_view svg, int width, int height) {
    if (folder_.empty()) return std::nullopt;
    const std::string path = entryPath(svg, width, height);
    const FileRead read = readStoredFile(path, limit_);
    if (read.status != FileRead::Status::ok) return std::nullopt;
    const std::string_view d = read.data;
    if (d.size() < kHeaderBytes || std::memcmp(d.data(), kMagic, sizeof kMagic) != 0) return std::nullopt;
    std::size_t at = sizeof kMagic;
    Header h;
    h.svgHash = get(d, at, 8);
    h.svgLength = get(d, at + 8, 8);
    h.pngChecksum = get(d, at + 16, 8);
    h.width = static_cast<std::uint32_t>(get(d, at + 24, 4));
    h.height = static_cast<std::uint32_t>(get(d, at + 28, 4));
    h.pngLength = static_cast<std::uint32_t>(get(d, at + 32, 4));
    const std::string_view png = d.substr(kHeaderBytes);
    if (h.svgHash != svgKey(svg) || h.svgLength != svg.size() || h.width != static_cast<std::uint32_t>(width) ||
        h.height != static_cast<std::uint32_t>(height) || h.pngLength != png.size() || h.pngChecksum != fnv1a(png))
        return std::nullopt;
    // Used now: the last to go when the folder is trimmed.
    ::utimensat(AT_FDCWD, path.c_str(), nullptr, 0);
    return std::string(png);
}

bool ArtCache::keep(std::string_view svg, int width, int height, std::string_view png) {
    if (folder_.empty() || png.empty() || png.size() + kHeaderBytes > limit_) return false;
    std::error_code ec;
    fs::create_directories(folder_, ec);
    std::string entry(kMagic, sizeof kMagic);
    put(entry, svgKey(svg), 8);
    put(entry, svg.size(), 8);
    put(entry, fnv1a(png), 8);
    put(entry, static_cast<std::uint32_t>(width), 4);
    put(entry, static_cast<std::uint32_t>(height), 4);
    put(entry, png.size(), 4);
    entry.append(png);
    std::string error;
    if (!writeFileAtomically(entryPath(svg, width, height), entry, error)) return false;
    trim();
    return true;
}

void ArtCache::trim() {
    std::lock_guard lock(trimming_);
    struct Entry {
        fs::path path;
        std::uint64_t bytes;
        fs::file_time_type used;
    };
    std::vector<Entry> entries;
    std::uint64_t total = 0;
    std::error_code ec;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        // Only our own entries are counted and removed; nothing else in the folder is
        // touched.
        const fs::path& p = it->path();
        if (p.extension() != kSuffix || !it->is_regular_file(ec)) continue;
        const auto bytes = it->file_size(ec);
        const auto used = it->last_write_time(ec);
        if (ec) continue;
        entries.push_back({p, bytes, used});
        total += bytes;
    }
    if (total <= limit_) return;
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.used < b.used; });
    for (const Entry& e : entries) {
        if (total <= limit_) break;
        if (fs::remove(e.path, ec)) total -= e.bytes;
    }
}

std::string ArtCache::encodePng(SDL_Surface* surface) {
    if (!surface) return {};
    PngSink sink;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return {};
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &sink;
    rw->write = sinkWrite;
    rw->read = sinkRead;
    rw->seek = sinkSeek;
    rw->size = sinkSize;
    rw->close = sinkClose;
    if (IMG_SavePNG_RW(surface, rw, 1) != 0) return {};
    return std::move(sink.bytes);
}

SDL_Surface* ArtCache::decodePng(std::string_view png, int width, int height) {
    if (png.empty() || png.size() > static_cast<std::size_t>(INT32_MAX)) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(png.data(), static_cast<int>(png.size()));
    if (!rw) return nullptr;
    SDL_Surface* s = IMG_LoadPNG_RW(rw);
    SDL_RWclose(rw);
    if (s && (s->w > width || s->h > height || s->w < 1 || s->h < 1)) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

}  // namespace tk
