/*
 * Holds one INI file in memory between open and close, and turns texts and numbers into their
 * stored form and back. Opening passes the file's bytes through a strict line check before
 * SimpleIni parses them, and records in found_ how that went. Writes change the parsed copy alone
 * and mark it changed; closing then uses found_ to choose between refusing, setting the old file
 * aside first, or replacing it directly. Call open before anything else, since it supplies the
 * path that close writes to.
 */
#include "storage/ini_store.h"

#include <SimpleIni.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "storage/atomic_file.h"
#include "typeset/utf8.h"

namespace tk {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// What SimpleIni would skip, or cut short, in one line: then the line would be lost
// when the file is written back.
const char* lineFault(std::string_view line) {
    std::size_t i = 0;
    while (i < line.size() && isBlank(line[i])) ++i;
    line.remove_prefix(i);
    if (line.empty() || line[0] == ';' || line[0] == '#') return nullptr;
    if (line.substr(0, kByteOrderMark.size()) == kByteOrderMark) return "a byte-order mark inside";
    if (line[0] == '[') {
        const auto close = line.find(']');
        if (close == std::string_view::npos) return "a section without its ]";
        // Only blanks may follow the bracket, so "[a] ; note" is refused although a comment on a
        // line of its own passes.
        for (char c : line.substr(close + 1))
            if (!isBlank(c)) return "text after a section's ]";
        return nullptr;
    }
    // The first = splits the line, so "a=b=c" passes. Leading blanks are already gone, so " = 5"
    // has its = at 0 and counts as having no key.
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) return "a line that is not key = value";
    if (eq == 0) return "a value without a key";
    return nullptr;
}

}  // namespace

std::string iniTextFault(std::string_view data) {
    if (data.substr(0, kByteOrderMark.size()) == kByteOrderMark) data.remove_prefix(kByteOrderMark.size());
    std::size_t lineNo = 1;
    auto at = [&](const char* what) { return std::string(what) + " on line " + std::to_string(lineNo); };
    std::size_t lineStart = 0;
    // Running up to and including data.size() gives a last line without a line break its check
    // too. Bytes are checked on the way and the line's form at its end, so a bad byte is reported
    // before a bad form on the same line.
    for (std::size_t i = 0; i <= data.size();) {
        if (i == data.size() || data[i] == '\n' || data[i] == '\r') {
            if (const char* fault = lineFault(data.substr(lineStart, i - lineStart))) return at(fault);
            if (i == data.size()) break;
            // CR LF counts as one break; a lone CR or LF also ends a line. For "a\r\nb" the break
            // starts at 1, i moves to 2, and the next line starts at 3.
            if (data[i] == '\r' && i + 1 < data.size() && data[i + 1] == '\n') ++i;
            ++lineNo;
            lineStart = ++i;
            continue;
        }
        if (data[i] == '\0') return at("a NUL byte");
        const std::size_t n = validCharAt(data, i);
        if (n == 0) return at("bytes that are not UTF-8");
        i += n;
    }
    return {};
}

std::string encodeIniText(std::string_view text) {
    bool plain = true;
    for (std::size_t i = 0; i < text.size() && plain;) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t n = validCharAt(text, i);
        // An invalid byte gives n == 0, which also makes plain false, so the loop ends instead of
        // standing still. Quotes and backslashes stay plain: decoding strips just the outer pair
        // of quotes.
        plain = n > 0 && (c >= 0x20 || c == '\t') && c != 0x7F;
        i += n;
    }
    if (plain) return "\"" + std::string(text) + "\"";
    std::string out = "\\\"";
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t n = validCharAt(text, i);
        if (c == '\\') out += "\\\\";
        else if (c == '"') out += "\\\"";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (n == 0 || (c < 0x20 && c != '\t') || c == 0x7F) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out.append(text.substr(i, n));
            i += n;
            continue;
        }
        ++i;
    }
    return out + "\"";
}

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The escaped form's body, or false when it is not well formed.
bool unescape(std::string_view body, std::string& out) {
    for (std::size_t i = 0; i < body.size(); ++i) {
        // The encoder escapes every quote inside the body, so a bare one means the text is not its
        // work.
        if (body[i] == '"') return false;
        if (body[i] != '\\') {
            out += body[i];
            continue;
        }
        if (++i == body.size()) return false;
        switch (body[i]) {
            case '\\': out += '\\'; break;
            case '"': out += '"'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 'x': {
                // Here i is on the x, and both digits must lie inside the body. In "\x0A" i is 1
                // and the size 4, so 3 < 4 holds and the result is 0 * 16 + 10 = 10, a line feed.
                const int hi = i + 2 < body.size() ? hexDigit(body[i + 1]) : -1;
                const int lo = hi >= 0 ? hexDigit(body[i + 2]) : -1;
                if (lo < 0) return false;
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
                break;
            }
            default: return false;
        }
    }
    return true;
}

}  // namespace

std::string decodeIniText(std::string_view stored) {
    // Three characters are the least, so that the closing quote is not the opening one. Two go
    // from the front and one from the back: \"A\nB" has 7 characters and a body of 4. A malformed
    // body falls through and is returned as stored.
    if (stored.size() >= 3 && stored.substr(0, 2) == "\\\"" && stored.back() == '"') {
        std::string out;
        if (unescape(stored.substr(2, stored.size() - 3), out)) return out;
    }
    // The plain form; a value someone wrote without quotes is taken as it stands.
    if (stored.size() >= 2 && stored.front() == '"' && stored.back() == '"') stored = stored.substr(1, stored.size() - 2);
    return std::string(stored);
}

// The flags mean UTF-8, one value per key and no multi-line values. The last matters to the line
// check, which judges every line by itself.
struct IniStore::Impl {
    CSimpleIniA ini{true, false, false};
};

IniStore::IniStore(std::size_t maxBytes) : impl_(std::make_unique<Impl>()), maxBytes_(maxBytes) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
IniStore::~IniStore() = default;

// Clears all that an earlier open left, so one store can serve several files in turn; changes not
// yet closed are dropped.
void IniStore::open(const std::string& path) {
    path_ = path;
    changed_ = false;
    error_.clear();
    setAside_.clear();
    damagedBytes_.clear();
    impl_->ini.Reset();
    FileRead file = readStoredFile(path, maxBytes_);
    switch (file.status) {
        case FileRead::Status::missing: found_ = Found::nothing; return;
        case FileRead::Status::refused:
        case FileRead::Status::failed:
            found_ = Found::unreadable;
            error_ = file.error;
            return;
        case FileRead::Status::ok: break;
    }
    found_ = Found::clean;
    if (const std::string fault = iniTextFault(file.data); !fault.empty()) {
        error_ = path + " is not clean INI text: " + fault;
    } else if (impl_->ini.LoadData(file.data.data(), file.data.size()) < 0) {
        error_ = path + " cannot be read as INI text";
    } else {
        return;
    }
    // A failed load may leave some entries behind, and a damaged file must open empty.
    impl_->ini.Reset();
    found_ = Found::damaged;
    damagedBytes_ = std::move(file.data);
}

bool IniStore::hasKey(const std::string& section, const std::string& key) const {
    return impl_->ini.GetValue(section.c_str(), key.c_str(), nullptr) != nullptr;
}

// Quotes around a number are skipped, so "12" in quotes reads as 12, while 12 px gives the
// fallback because text remains after the number.
double IniStore::readNumber(const std::string& section, const std::string& key, double fallback) const {
    const char* v = impl_->ini.GetValue(section.c_str(), key.c_str(), nullptr);
    if (!v) return fallback;
    while (*v == ' ' || *v == '\t' || *v == '"') ++v;
    char* end = nullptr;
    const double d = std::strtod(v, &end);
    if (end == v) return fallback;
    while (*end == ' ' || *end == '\t' || *end == '"' || *end == '\r') ++end;
    return *end == '\0' ? d : fallback;
}

std::string IniStore::readText(const std::string& section, const std::string& key, const std::string& fallback) const {
    const char* v = impl_->ini.GetValue(section.c_str(), key.c_str(), nullptr);
    return v ? decodeIniText(v) : fallback;
}

void IniStore::writeNumber(const std::string& section, const std::string& key, double value) {
    impl_->ini.SetValue(section.c_str(), key.c_str(), iniNumberText(value).c_str());
    changed_ = true;
}

void IniStore::writeText(const std::string& section, const std::string& key, const std::string& value) {
    impl_->ini.SetValue(section.c_str(), key.c_str(), encodeIniText(value).c_str());
    changed_ = true;
}

bool IniStore::close() {
    // Without a write since open the disk is not touched, so a damaged file that was merely read
    // stays in place.
    if (!changed_) return true;
    changed_ = false;
    if (found_ == Found::unreadable) {
        error_ = error_ + "; so it is not written over";
        return false;
    }
    std::string out;
    if (impl_->ini.Save(out) < 0) {
        error_ = "cannot format " + path_;
        return false;
    }
    // A file the reader would refuse would lock every later setting out.
    if (out.size() > maxBytes_) {
        error_ = path_ + " would grow larger than can be read back, so it is not written";
        return false;
    }
    // A link is kept: its file is set aside and written in its own folder.
    const std::string target = writeTargetOf(path_, error_);
    if (target.empty()) return false;
    // This follows the formatting and size checks, so a failure there leaves the damaged file
    // under its own name. Resetting found_ keeps a later close from setting aside the fresh file.
    if (found_ == Found::damaged) {
        if (!setAsideDamagedFile(target, damagedBytes_, setAside_, error_)) return false;
        found_ = Found::nothing;
    }
    return writeFileAtomically(target, out, error_);
}

std::string iniNumberText(double v) {
    char buf[64];
    // Below 1e15 a double holds whole numbers exactly, so 42 is stored as "42"; negative zero is
    // stored as "0".
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15) {
        std::snprintf(buf, sizeof buf, "%.0f", v == 0 ? 0.0 : v);
    } else {
        // Seventeen significant digits identify any finite double, so 0.1 is stored as
        // 0.10000000000000001 and reads back as the same value.
        std::snprintf(buf, sizeof buf, "%.17g", v);
    }
    return buf;
}

}  // namespace tk
