/*
 * Keeps one INI file in memory through SimpleIni between open and close. Reads and writes touch
 * only that copy; close formats it and hands it to writeFileAtomically, and only if something was
 * written. Two flags steer this: changed_ marks pending writes, and writable_ blocks saving over a
 * file whose content could not be taken in.
 */
#include "platform/ini_store.h"

#include <SimpleIni.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/atomic_file.h"

namespace tk {

struct IniStore::Impl {
    // UTF-8 data, one value per key, and no values spanning lines.
    CSimpleIniA ini{true, false, false};
};

IniStore::IniStore() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to delete it. Destruction stores
// nothing, so writes not followed by close are lost.
IniStore::~IniStore() = default;

void IniStore::open(const std::string& path) {
    path_ = path;
    changed_ = false;
    writable_ = true;
    error_.clear();
    impl_->ini.Reset();
    bool missing = false;
    auto data = readWholeFile(path, error_, missing);
    if (!data) {
        writable_ = missing;  // a file that is there but unreadable is left alone
        return;
    }
    if (impl_->ini.LoadData(data->data(), data->size()) < 0) {
        error_ = path + " is not an INI file";
        writable_ = false;
    }
}

bool IniStore::hasKey(const std::string& section, const std::string& key) const {
    return impl_->ini.GetValue(section.c_str(), key.c_str(), nullptr) != nullptr;
}

// Blanks and quotes around the number are skipped, so a quoted "12" reads as 12, while 12abc stops
// at the a and gives the fallback.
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
    if (!v) return fallback;
    // Only one outer pair of quotes comes off, so quotes inside the text survive; the length test
    // keeps a lone quote from counting as both ends.
    std::string s = v;
    // Texts are stored quoted so that leading and trailing blanks survive.
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
    return s;
}

void IniStore::writeNumber(const std::string& section, const std::string& key, double value) {
    impl_->ini.SetValue(section.c_str(), key.c_str(), iniNumberText(value).c_str());
    changed_ = true;
}

void IniStore::writeText(const std::string& section, const std::string& key, const std::string& value) {
    // An INI value is one line; line breaks inside a name would split the file.
    std::string clean;
    for (char ch : value) clean += (ch == '\n' || ch == '\r') ? ' ' : ch;
    impl_->ini.SetValue(section.c_str(), key.c_str(), ("\"" + clean + "\"").c_str());
    changed_ = true;
}

bool IniStore::close() {
    if (!changed_) return true;
    changed_ = false;
    if (!writable_) {
        error_ = path_ + " was not readable, so it is not written over";
        return false;
    }
    std::string out;
    if (impl_->ini.Save(out) < 0) {
        error_ = "cannot format " + path_;
        return false;
    }
    return writeFileAtomically(path_, out, error_);
}

std::string iniNumberText(double v) {
    char buf[64];
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15) {
        // Negative zero equals 0 and is replaced, or it would print as -0. Below 1e15 a double
        // holds whole numbers exactly, so no digit is lost.
        std::snprintf(buf, sizeof buf, "%.0f", v == 0 ? 0.0 : v);
    } else {
        std::snprintf(buf, sizeof buf, "%.17g", v);
    }
    return buf;
}

}  // namespace tk
