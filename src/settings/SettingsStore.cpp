/*
 * Keeps one key's settings either in the Windows registry through QSettings or in an INI file
 * parsed into memory once, at construction. Reads from the file come from that parsed copy. A
 * write builds a changed copy, replaces the file, and only then adopts the copy, so a failed write
 * leaves the store as it was. A redirect set through the static calls sends every store
 * constructed afterwards to one INI file, on Windows too.
 */
#include "settings/SettingsStore.h"

#include "settings/SettingsFile.h"
#include "settings/SettingsValues.h"
#include "store/Error.h"
#include "store/SafeSave.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

QString& redirected()
{
    // One path shared by every store of the program; empty means no redirect.
    static QString file;
    return file;
}

VeldraError invalidType(const QString& name)
{
    return VeldraError(QStringLiteral("Invalid data type for '%1'").arg(name));
}

VeldraError notSet(const QString& name)
{
    return VeldraError(QStringLiteral("Failed to set data for '%1'").arg(name));
}

} // namespace

QString SettingsStore::location(const QString& key)
{
    // A redirect takes precedence over both the registry and the configuration folder.
    if (!redirected().isEmpty())
        return redirected();
#ifdef Q_OS_WIN
    // Directly under the root, not under Software.
    return QStringLiteral("HKEY_CURRENT_USER\\") + key;
#else
    // userConfigFolder takes XDG_CONFIG_HOME when it is an absolute path, otherwise the .config
    // folder in the home folder.
    return userConfigFolder(qEnvironmentVariable("XDG_CONFIG_HOME"), QDir::homePath()) + '/' + key +
           QStringLiteral(".ini");
#endif
}

SettingsStore::SettingsStore(const QString& key)
{
#ifdef Q_OS_WIN
    if (redirected().isEmpty()) {
        registry_ = std::make_unique<QSettings>(location(key), QSettings::NativeFormat);
        return;
    }
#endif
    file_ = location(key);
    try {
        // A file that cannot be read leaves ini_ empty, so each read gives its default, and its
        // reason in unread_, which stops every write.
        ini_ = parseIni(readSettingsFile(file_, QDir::homePath()));
    } catch (const VeldraError& e) {
        unread_ = e.message();
    }
}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::readString(const QString& section, const QString& name, const QString& def) const
{
    if (registry_) {
        const QVariant value = registry_->value(section + '/' + name);
        if (!value.isValid())
            return def;
        // Only text is accepted; a registry value of another type throws instead of being
        // converted.
        if (value.typeId() != QMetaType::QString)
            throw invalidType(name);
        return value.toString();
    }
    const std::optional<QString> written = iniValue(ini_, section, name);
    if (!written)
        return def;
    // A written value that has no text reading counts as another type.
    const std::optional<QString> text = textOfWritten(*written);
    if (!text)
        throw invalidType(name);
    return *text;
}

int32_t SettingsStore::readInteger(const QString& section, const QString& name, int32_t def) const
{
    // The default goes in as text, so a missing value parses back to def; text that is no integer
    // gives def too.
    return integerFromText(readString(section, name, integerText(def)), def);
}

bool SettingsStore::readBool(const QString& section, const QString& name, bool def) const
{
    return boolFromText(readString(section, name, boolText(def)), def);
}

void SettingsStore::writeString(const QString& section, const QString& name, const QString& value)
{
    writeStrings({{section, name, value}});
}

void SettingsStore::writeStrings(const std::vector<SettingValue>& values)
{
    if (values.empty())
        return;
    // Every failure message names the first value of the batch.
    const QString& name = values.front().name;
    if (registry_) {
        for (const SettingValue& v : values)
            registry_->setValue(v.section + '/' + v.name, v.value);
        // sync puts the values on disk before the status is checked.
        registry_->sync();
        if (registry_->status() != QSettings::NoError)
            throw notSet(name);
        return;
    }
    // A file that could not be read is not replaced: what it holds would be lost.
    if (!unread_.isEmpty())
        throw VeldraError(notSet(name).message() + '\n' + unread_);
    QString target;
    try {
        // The target is checked again at write time, since the file may have been replaced since
        // it was read.
        target = settingsTarget(file_, QDir::homePath());
    } catch (const VeldraError& e) {
        throw VeldraError(notSet(name).message() + '\n' + e.message());
    }
    if (target.isEmpty())
        target = file_;
    IniText changed = ini_;
    QHash<QString, QStringList> written = written_;
    for (const SettingValue& v : values) {
        // Removing and re-adding moves a rewritten name to the end of its section's list;
        // setIniValue receives the count of names written before it. For example writing A, B,
        // then A again gives the counts 0, 1 and 1, and the list becomes B, A.
        QStringList& before = written[v.section];
        before.removeAll(v.name);
        setIniValue(changed, v.section, v.name, writtenText(v.value), int(before.size()));
        before << v.name;
    }
    const QByteArray bytes = iniBytes(changed);
    // The file is replaced as a whole or not at all.
    QDir().mkpath(QFileInfo(target).absolutePath());
    try {
        saveFile(target, bytes);
    } catch (const SaveError&) {
        throw notSet(name);
    }
    // The new contents are adopted only once the file holds them.
    ini_ = changed;
    written_ = written;
}

void SettingsStore::redirect(const QString& iniFile)
{
    redirected() = iniFile;
}

QString SettingsStore::redirection()
{
    return redirected();
}
