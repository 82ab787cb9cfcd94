#pragma once
// An INI file opened by name: test for a key, read and write numbers and texts by
// section and key, close. Closing stores the changes made since opening, atomically.
//
// Only clean text is read as INI: UTF-8 without NUL bytes, at most one byte-order mark
// at the very start, and every line blank, a comment, a [section] or a key = value.
// Anything else would hide keys or lose lines when the file is written back, so such a
// file is never written over: it is set aside whole, under a name of its own in the same
// folder, before a fresh file is written in its place.
#include <memory>
#include <string>
#include <string_view>

#include "storage/atomic_file.h"

namespace tk {

class IniStore {
public:
    enum class Found {
        nothing,     // no file: a fresh one is written on close
        clean,       // an INI file, read
        damaged,     // not clean INI text: opens empty, set aside on close before writing
        unreadable,  // not a regular file, too large, or not readable: opens empty, never written
    };

    // maxBytes caps both what is read and what is written, so every file this store
    // writes can be read back.
    explicit IniStore(std::size_t maxBytes = kMaxStoredFileBytes);
    ~IniStore();
    IniStore(const IniStore&) = delete;
    IniStore& operator=(const IniStore&) = delete;

    void open(const std::string& path);
    Found found() const { return found_; }
    bool hasKey(const std::string& section, const std::string& key) const;
    // A value that is missing or is not a number gives the fallback.
    double readNumber(const std::string& section, const std::string& key, double fallback) const;
    std::string readText(const std::string& section, const std::string& key, const std::string& fallback) const;
    void writeNumber(const std::string& section, const std::string& key, double value);
    // Any bytes at all; they read back the same.
    void writeText(const std::string& section, const std::string& key, const std::string& value);
    // Stores the changes; false (with lastError) when the file could not be written, in
    // which case the file on disk is left as it was.
    bool close();
    const std::string& lastError() const { return error_; }
    // Where close() put a damaged file before writing a fresh one; empty if it did not.
    const std::string& setAsideAs() const { return setAside_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::size_t maxBytes_;
    std::string path_;
    std::string damagedBytes_;  // what a damaged file held, to set aside only that
    Found found_ = Found::nothing;
    bool changed_ = false;
    std::string error_;
    std::string setAside_;
};

// Empty when data is clean INI text as described above, otherwise why it is not.
std::string iniTextFault(std::string_view data);

// The stored form of a text value and back. A text of plain characters is stored in
// quotes, as it always was: "Anna". One holding a line break, a NUL or another control
// character, or bytes that are not UTF-8, is stored escaped behind a backslash, a form
// the plain one never takes because it always starts with a quote: \"Anna\nBram". Inside
// it \\ is a backslash, \" a quote, \n and \r line breaks and \xHH any other byte.
std::string encodeIniText(std::string_view text);
std::string decodeIniText(std::string_view stored);

// The text form of a number in the file: whole numbers without decimals, others with
// enough digits to read back exactly.
std::string iniNumberText(double v);

}  // namespace tk
