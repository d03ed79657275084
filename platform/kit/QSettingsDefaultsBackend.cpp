#include "platform/kit/QSettingsDefaultsBackend.h"

#include <QVariant>

namespace vorn {

QSettingsDefaultsBackend::QSettingsDefaultsBackend()
    : settings_(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                            QStringLiteral("Vorn"), QStringLiteral("Vorn"))) {}

QSettingsDefaultsBackend::QSettingsDefaultsBackend(const QString& filePath)
    : settings_(std::make_unique<QSettings>(filePath, QSettings::IniFormat)) {}

QSettingsDefaultsBackend::~QSettingsDefaultsBackend() = default;

std::map<std::string, DefaultValue> QSettingsDefaultsBackend::load() {
    std::map<std::string, DefaultValue> domain;
    settings_->sync();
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
}

void QSettingsDefaultsBackend::remove(const std::string& key) {
    settings_->remove(QString::fromStdString(key));
}

void QSettingsDefaultsBackend::synchronize() { settings_->sync(); }

QString QSettingsDefaultsBackend::fileName() const { return settings_->fileName(); }

bool QSettingsDefaultsBackend::isHealthy() const { return settings_->status() == QSettings::NoError; }

}  // namespace vorn
