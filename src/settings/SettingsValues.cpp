/*
 * Converts stored text to and from integers, flags and dates, giving the caller's default for text
 * that does not read, and builds the default calculator path and the configuration folder.
 */
#include "settings/SettingsValues.h"

#include <QDir>

QString integerText(int32_t value)
{
    return QString::number(value);
}

QString boolText(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

int32_t integerFromText(const QString& text, int32_t def)
{
    const QString trimmed = text.trimmed();
    // Only decimal digits with an optional sign: no hexadecimal, no fraction, no exponent.
    static const QString signs = QStringLiteral("+-");
    // For example " 42 " reads as 42, while "0x10" and "4.2" give def; a lone sign passes this
    // loop but fails toInt below.
    for (int i = 0; i < trimmed.size(); ++i)
        if (!(trimmed[i] >= '0' && trimmed[i] <= '9') && !(i == 0 && signs.contains(trimmed[i])))
            return def;
    bool ok = false;
    const int value = trimmed.toInt(&ok, 10);
    // toInt fails for empty text and for numbers beyond the 32-bit range, both giving def.
    return ok ? value : def;
}

bool boolFromText(const QString& text, bool def)
{
    // Any non-zero integer is true, so "2" reads as true; text that is no integer gives def.
    return integerFromText(text, def ? 1 : 0) != 0;
}

QString dateText(const QDate& date)
{
    return date.isValid() ? date.toString(Qt::ISODate) : QString();
}

QDate dateFromText(const QString& text, const QDate& def)
{
    const QString trimmed = text.trimmed();
    // Blank text means no date, not the default; only a non-blank text that is no ISO date gives
    // def.
    if (trimmed.isEmpty())
        return QDate();
    const QDate date = QDate::fromString(trimmed, Qt::ISODate);
    return date.isValid() ? date : def;
}

QString defaultCalcPath(const QString& winDir)
{
    // QDir::separator is the platform's own, a backslash on Windows.
    return winDir + QDir::separator() + QStringLiteral("Calc.exe");
}

QString userConfigFolder(const QString& xdgConfigHome, const QString& home)
{
    if (!xdgConfigHome.isEmpty() && QDir::isAbsolutePath(xdgConfigHome))
        return xdgConfigHome;
    return home + QStringLiteral("/.config");
}
