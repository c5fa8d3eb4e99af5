#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// The settings file outside Windows, in the INI form that QSettings also reads: "[Section]" lines,
// then "name=value" lines. Values are kept as written, so that what the program does not know
// (other sections, comments aside) is written back unchanged.
struct IniSection {
    QString name;
    QList<std::pair<QString, QString>> values; // name and value as written
};
using IniText = QList<IniSection>;

IniText parseIni(const QByteArray& bytes);
QByteArray iniBytes(const IniText& ini);

// A value as written, or nothing when it is missing.
std::optional<QString> iniValue(const IniText& ini, const QString& section, const QString& name);
// Sets the one value of that name in the section, at the given place among the section's values
// (past the end: last); any other line of that name, in any section of that name, goes.
void setIniValue(IniText& ini, const QString& section, const QString& name, const QString& written, int position);

// How a text is written: in quotes, with backslash escapes, wherever it would otherwise read back
// differently (blanks at its ends, commas, quotes, backslashes, line breaks, comment signs); a
// leading "@" is doubled.
QString writtenText(const QString& text);
// The text a written value stands for; nothing for a value of another type than text, which the
// file marks with a leading "@" ("@ByteArray(...)", "@Variant(...)").
std::optional<QString> textOfWritten(const QString& written);
