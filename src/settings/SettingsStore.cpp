#include "settings/SettingsStore.h"

#include "settings/SettingsValues.h"
#include "store/Error.h"

#include <QDir>
#include <QSettings>

namespace {

QString& redirected()
{
    static QString file;
    return file;
}

QString path(const QString& section, const QString& name)
{
    return section + '/' + name;
}

} // namespace

QString SettingsStore::location(const QString& key)
{
    if (!redirected().isEmpty())
        return redirected();
#ifdef Q_OS_WIN
    // Directly under the root, not under Software.
    return QStringLiteral("HKEY_CURRENT_USER\\") + key;
#else
    return userConfigFolder(qEnvironmentVariable("XDG_CONFIG_HOME"), QDir::homePath()) + '/' + key +
           QStringLiteral(".ini");
#endif
}

SettingsStore::SettingsStore(const QString& key)
{
#ifdef Q_OS_WIN
    const auto format = redirected().isEmpty() ? QSettings::NativeFormat : QSettings::IniFormat;
#else
    const auto format = QSettings::IniFormat;
#endif
    settings_ = std::make_unique<QSettings>(location(key), format);
}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::readString(const QString& section, const QString& name, const QString& def) const
{
    const QVariant value = settings_->value(path(section, name));
    if (!value.isValid())
        return def;
    if (value.typeId() != QMetaType::QString)
        throw VeldraError(QStringLiteral("Invalid data type for '%1'").arg(name));
    return value.toString();
}

int32_t SettingsStore::readInteger(const QString& section, const QString& name, int32_t def) const
{
    return integerFromText(readString(section, name, integerText(def)), def);
}

bool SettingsStore::readBool(const QString& section, const QString& name, bool def) const
{
    return boolFromText(readString(section, name, boolText(def)), def);
}

void SettingsStore::writeString(const QString& section, const QString& name, const QString& value)
{
    settings_->setValue(path(section, name), value);
    // The INI file is replaced as a whole or not at all, so a failed write loses nothing stored.
    settings_->sync();
    if (settings_->status() != QSettings::NoError)
        throw VeldraError(QStringLiteral("Failed to set data for '%1'").arg(name));
}

void SettingsStore::redirect(const QString& iniFile)
{
    redirected() = iniFile;
}

QString SettingsStore::redirection()
{
    return redirected();
}
