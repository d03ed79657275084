/*
 * Loads, edits and saves user settings through a private copy of the INI file, so QSettings is
 * never opened on the real path. Construction and load go through readFile, which refreshes the
 * copy and opens QSettings on it. store and remove change only that QSettings and set changed_;
 * synchronize flushes it to the copy and then replaces the real file. changed_ decides whether
 * anything is written back, and fileFault_ remembers trouble with the real file for isHealthy.
 */
#include "platform/kit/QSettingsDefaultsBackend.h"

#include "platform/foundation/FileIOError.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RegularFile.h"
#include "platform/foundation/SafeSaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QVariant>

namespace vorn {

namespace {

// Settings are a few hundred bytes; anything near this is no settings file.
constexpr std::uint64_t kMaxSettingsBytes = 1u << 20;

// Where QSettings keeps a user's INI file for organisation and application
// "Vorn", worked out without opening it.
QString defaultSettingsPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Vorn/Vorn.ini");
}

}  // namespace

QSettingsDefaultsBackend::QSettingsDefaultsBackend() : QSettingsDefaultsBackend(defaultSettingsPath()) {}

QSettingsDefaultsBackend::QSettingsDefaultsBackend(const QString& filePath) : path_(filePath) { readFile(); }

QSettingsDefaultsBackend::~QSettingsDefaultsBackend() {
    try {
        // Members are destroyed after this body in reverse order of declaration, so QSettings
        // closes while its temporary folder still exists.
        synchronize();
    } catch (...) {
        // Nothing may leave a destructor; synchronize logs what failed.
    }
}

void QSettingsDefaultsBackend::readFile() {
    // QSettings writes out pending changes when it is destroyed, so the old one must go before the
    // copy is replaced; later, it could put stale values into the new copy.
    settings_.reset();
    fileFault_ = false;
    const QString copy = scratch_.filePath(QStringLiteral("Vorn.ini"));
    QFile::remove(copy);
    std::string whyNot;
    // Without bytes the copy stays absent and QSettings starts empty; only a failure that comes
    // with a reason counts as a fault.
    if (const auto bytes = readRegularFile(path_.toStdString(), kMaxSettingsBytes, &whyNot)) {
        QFile out(copy);
        if (out.open(QIODevice::WriteOnly))
            out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<qint64>(bytes->size()));
    } else if (!whyNot.empty()) {
        vornLog("Can't open %s: %s; the shipped settings apply", path_.toUtf8().constData(), whyNot.c_str());
        fileFault_ = true;
    }
    settings_ = std::make_unique<QSettings>(copy, QSettings::IniFormat);
}

std::map<std::string, DefaultValue> QSettingsDefaultsBackend::load() {
    std::map<std::string, DefaultValue> domain;
    // Pending changes go to the file first, because readFile rebuilds the copy from it.
    if (changed_) synchronize();
    readFile();
    if (settings_->status() == QSettings::FormatError) return domain;
    for (const QString& key : settings_->allKeys()) {
        const QVariant value = settings_->value(key);
        // A hand-edited "@Variant(...)" entry can hold any type; only text
        // (and what turns into text) is a setting.
        if (!value.canConvert<QString>()) continue;
        domain.emplace(key.toStdString(), DefaultValue(value.toString().toStdString()));
    }
    return domain;
}

void QSettingsDefaultsBackend::store(const std::string& key, const DefaultValue& value) {
    settings_->setValue(QString::fromStdString(key), QString::fromStdString(value.toString()));
    changed_ = true;
}

void QSettingsDefaultsBackend::remove(const std::string& key) {
    settings_->remove(QString::fromStdString(key));
    changed_ = true;
}

void QSettingsDefaultsBackend::synchronize() {
    settings_->sync();
    // Without this test, a run that changed nothing would still rewrite the user's file.
    if (!changed_) return;
    changed_ = false;
    const auto bytes = readRegularFile(settings_->fileName().toStdString(), kMaxSettingsBytes);
    if (!bytes) return;
    try {
        QDir().mkpath(QFileInfo(path_).absolutePath());
        const auto file = SafeSaveFile::create(path_.toStdString(), false);
        file->write(0, bytes->data(), bytes->size());
        file->finish();
        fileFault_ = false;
    } catch (const FileIOError& error) {
        vornLog("Cannot save the settings: %s", error.what());
        fileFault_ = true;
    }
}

bool QSettingsDefaultsBackend::isHealthy() const { return !fileFault_ && settings_->status() == QSettings::NoError; }

}  // namespace vorn
