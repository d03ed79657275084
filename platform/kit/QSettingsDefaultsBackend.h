#pragma once
// Keeps the user's settings between runs in an INI file: by default
// "Vorn/Vorn.ini" under the user's configuration folder, or a file named by
// the caller (tests). Values are stored as the text the settings read back,
// so a switch is "YES" or "NO" in the file.
//
// The file itself is only ever read as a regular file of at most 1 MB
// (platform/foundation/RegularFile) and written as a document is saved
// (platform/foundation/SafeSaveFile): a FIFO, a device or a folder in its
// place is neither waited on nor replaced, and the shipped settings apply.
// The INI text is read and written by QSettings over a private copy in a
// temporary folder; synchronize (and the end of the backend) puts the copy
// in the file's place when something changed.

#include "platform/foundation/UserDefaultsBackend.h"

#include <QSettings>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace vorn {

class QSettingsDefaultsBackend : public UserDefaultsBackend {
public:
    QSettingsDefaultsBackend();
    explicit QSettingsDefaultsBackend(const QString& filePath);
    ~QSettingsDefaultsBackend() override;

    // What the file holds; an unreadable or damaged file gives what could be
    // read of it (often nothing), so the registered defaults show through.
    std::map<std::string, DefaultValue> load() override;
    void store(const std::string& key, const DefaultValue& value) override;
    void remove(const std::string& key) override;
    void synchronize() override;

    QString fileName() const { return path_; }
    // False when the file could not be read or written as INI text.
    bool isHealthy() const;

private:
    // The file's bytes into the private copy, and QSettings over it.
    void readFile();

    QString path_;
    QTemporaryDir scratch_;
    std::unique_ptr<QSettings> settings_;
    bool changed_ = false;
    bool fileFault_ = false;
};

}  // namespace vorn
