#pragma once
// An INI file opened by name: test for a key, read and write numbers and texts by
// section and key, close. Closing stores the changes made since opening, atomically.
#include <memory>
#include <string>

namespace tk {

class IniStore {
public:
    IniStore();
    ~IniStore();
    IniStore(const IniStore&) = delete;
    IniStore& operator=(const IniStore&) = delete;

    // Reads the file. A missing file opens empty. A file that exists but cannot be read
    // also opens empty, and is then never written over, so it is not lost.
    void open(const std::string& path);
    bool hasKey(const std::string& section, const std::string& key) const;
    // A value that is missing or is not a number gives the fallback.
    double readNumber(const std::string& section, const std::string& key, double fallback) const;
    std::string readText(const std::string& section, const std::string& key, const std::string& fallback) const;
    void writeNumber(const std::string& section, const std::string& key, double value);
    void writeText(const std::string& section, const std::string& key, const std::string& value);
    // Stores the changes; false (with lastError) when the file could not be written, in
    // which case the file on disk is left as it was.
    bool close();
    const std::string& lastError() const { return error_; }

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string path_;
    bool changed_ = false;
    bool writable_ = true;
    std::string error_;
};

// The text form of a number in the file: whole numbers without decimals, others with
// enough digits to read back exactly.
std::string iniNumberText(double v);

}  // namespace tk
