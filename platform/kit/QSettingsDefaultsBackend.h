#pragma once
// Keeps the user's settings between runs in an INI file: by default
// "Vorn/Vorn.ini" under the user's configuration folder, or a file named by
// the caller (tests). Values are stored as the text the settings read back,
// so a switch is "YES" or "NO" in the file.

#include "platform/foundation/UserDefaultsBackend.h"

#include <QSettings>
#include <QString>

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

    QString fileName() const;
    // False when the file could not be read or written as INI text.
    bool isHealthy() const;

private:
    std::unique_ptr<QSettings> settings_;
};

}  // namespace vorn
