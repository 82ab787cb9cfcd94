#pragma once
// "data.ini", through the INI store. Every writer opens it, writes its keys and closes it
// within one handler, so a change is on disk as soon as its action has run. From the
// open to the close the data folder is locked (folder_lock.h): the file is read again
// when it is opened and only the keys written change, so two programs on one folder
// never lose each other's keys; where the lock cannot be had nothing is written. Nothing
// here changes the values in force. A file that cannot be written leaves the game on its
// in-memory values; the reason goes to stderr,
// and so does the name a damaged file was set aside under.
#include <optional>
#include <string>

#include "storage/folder_lock.h"
#include "storage/ini_store.h"
#include "storage/storage.h"

namespace tk {

inline constexpr const char* kSettingsFileName = "data.ini";
// The largest "data.ini" read or written. The game writes eighteen keys: a real file is
// under 2 KB, and six names of kMaxNameBytes each, every byte stored escaped (\xHH),
// come to about 100 KB. A larger file is refused as too large, never read into memory.
inline constexpr std::size_t kSettingsMaxBytes = 256u << 10;

class SettingsFile {
public:
    // With storage, a stored change is handed on to be made durable (see storage.h).
    explicit SettingsFile(const std::string& dataDir, Storage* storage = nullptr);
    ~SettingsFile();  // closes, if close() was not called
    SettingsFile(const SettingsFile&) = delete;
    SettingsFile& operator=(const SettingsFile&) = delete;

    bool has(const std::string& section, const std::string& key) const { return ini_.hasKey(section, key); }
    double readNumber(const std::string& section, const std::string& key, double fallback) const {
        return ini_.readNumber(section, key, fallback);
    }
    std::string readText(const std::string& section, const std::string& key, const std::string& fallback) const {
        return ini_.readText(section, key, fallback);
    }
    void writeNumber(const std::string& section, const std::string& key, double v) {
        ini_.writeNumber(section, key, v);
        changed_ = true;
    }
    void writeText(const std::string& section, const std::string& key, const std::string& v) {
        ini_.writeText(section, key, v);
        changed_ = true;
    }
    // The saved-game flag ("pauze", "pauze"): written only by the program that owns the
    // folder's saved game (saved_game_lease.h), which is checked under this file's lock.
    // False, and nothing written, for any other program.
    bool writeSavedGameFlag(double v);
    // Whether no other running program owns the saved game: the start-up routine then
    // writes the flag's default where it is missing.
    bool savedGameFree() const;
    // Stores every change made since opening; false when the file could not be written.
    bool close();
    // The ticket of the write that close() made (storage.h), 0 when nothing was written.
    int ticket() const { return ticket_; }

private:
    std::string dataDir_;
    std::optional<FolderLock> lock_;  // from the open to the close
    IniStore ini_{kSettingsMaxBytes};
    std::string damage_;  // why the file was not clean INI text, when it was not
    Storage* storage_;
    bool changed_ = false;
    bool closed_ = false;
    int ticket_ = 0;
};

}  // namespace tk
