#pragma once

#include "settings/IniText.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class QSettings;

// One stored value, as written.
struct SettingValue {
    QString section;
    QString name;
    QString value;
};

// The user's stored settings under one key: on Windows the registry key HKEY_CURRENT_USER\<key>,
// elsewhere the INI file "<key>.ini" in the user's configuration folder. Values live in sections
// (the registry's subkeys, the INI file's groups) and are all text; the read rules are those of
// SettingsValues.h.
class SettingsStore {
public:
    explicit SettingsStore(const QString& key);
    ~SettingsStore();

    // A missing value gives the default. A value of another type than text stops the reading
    // with "Invalid data type for '<name>'".
    QString readString(const QString& section, const QString& name, const QString& def) const;
    int32_t readInteger(const QString& section, const QString& name, int32_t def) const;
    bool readBool(const QString& section, const QString& name, bool def) const;

    // Why the settings file was not read, so that every value reads as its default; empty when it
    // was read or is not there.
    QString unread() const { return unread_; }

    // Each value is on disk when this returns; a store that cannot be written throws
    // "Failed to set data for '<name>'" and keeps what it held before. Only a regular settings file
    // is replaced (see SettingsFile.h), one that could not be read never. In the file, the values
    // written through one store come first in their section, in the order written, and the lines
    // it did not write stay after them; a name that stood there twice is left once.
    void writeString(const QString& section, const QString& name, const QString& value);
    // The values written together: the file is replaced once, holding all of them, or is kept as it
    // was, the failure naming the first value.
    void writeStrings(const std::vector<SettingValue>& values);

    // Where the settings of this key are kept: the INI file's path, or the registry key.
    static QString location(const QString& key);

    // Tests point every store at an INI file of their own; an empty path goes back to the user's.
    static void redirect(const QString& iniFile);
    static QString redirection();

private:
    QString file_; // the INI file, where the settings are not in the registry
    IniText ini_;
    QString unread_;
    QHash<QString, QStringList> written_; // per section, the names written through this store
    std::unique_ptr<QSettings> registry_;
};
