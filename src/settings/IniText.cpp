/*
 * Reads and writes the settings file as a list of sections, each keeping its name=value lines in
 * file order with the values as written. parseIni and iniBytes convert between bytes and that
 * list. iniValue and setIniValue look up and replace a value in it. writtenText and textOfWritten
 * convert between a text and its written form, covering quotes, escapes and a leading "@".
 */
#include "settings/IniText.h"

#include <algorithm>

IniText parseIni(const QByteArray& bytes)
{
    IniText ini;
    // Splits on '\n' only; a '\r' left by Windows line ends is removed by the trimming below.
    for (const QString& rawLine : QString::fromUtf8(bytes).split('\n')) {
        const QString line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#'))
            continue;
        // A header always starts a new section, even when an earlier one had the same name;
        // iniValue and setIniValue look through all of them.
        if (line.startsWith('[') && line.endsWith(']')) {
            ini.append({line.mid(1, line.size() - 2).trimmed(), {}});
            continue;
        }
        const int equals = line.indexOf('=');
        // A line with no '=', or with nothing before it such as "=5", is dropped.
        if (equals <= 0)
            continue;
        // A value before any header goes into a "General" section made for it.
        if (ini.isEmpty())
            ini.append({QStringLiteral("General"), {}});
        ini.last().values.append({line.left(equals).trimmed(), line.mid(equals + 1).trimmed()});
    }
    return ini;
}

// Sections are separated by one empty line; the comments and skipped lines that parseIni dropped
// are not written.
QByteArray iniBytes(const IniText& ini)
{
    QString text;
    for (const IniSection& section : ini) {
        if (!text.isEmpty())
            text += '\n';
        text += '[' + section.name + "]\n";
        for (const auto& [name, written] : section.values)
            text += name + '=' + written + '\n';
    }
    return text.toUtf8();
}

std::optional<QString> iniValue(const IniText& ini, const QString& section, const QString& name)
{
    std::optional<QString> found;
    for (const IniSection& s : ini)
        if (s.name == section)
            for (const auto& [valueName, written] : s.values)
                if (valueName == name)
                    found = written; // the last one counts, as QSettings reads it
    return found;
}

void setIniValue(IniText& ini, const QString& section, const QString& name, const QString& written, int position)
{
    IniSection* first = nullptr;
    // Every section of that name loses the value, but only the first of them receives the new
    // line; when there is none, a section is added at the end.
    for (IniSection& s : ini)
        if (s.name == section) {
            s.values.removeIf([&](const auto& value) { return value.first == name; });
            if (!first)
                first = &s;
        }
    if (!first) {
        ini.append({section, {}});
        first = &ini.last();
    }
    // Example: position 10 in a section of three values puts the line fourth, last; -1 puts it
    // first.
    first->values.insert(std::clamp(position, 0, int(first->values.size())), {name, written});
}

QString writtenText(const QString& text)
{
    // Example: "@x" becomes "@@x", which textOfWritten reads back as "@x" rather than as a value
    // of another type.
    const QString doubled = text.startsWith('@') ? '@' + text : text;
    // Since parseIni trims values, blanks at either end survive only inside quotes.
    bool quote = doubled != doubled.trimmed();
    for (QChar c : doubled)
        quote = quote || c == ',' || c == '"' || c == '\\' || c == ';' || c == '#' || c < QChar(' ');
    if (!quote)
        return doubled;
    QString written = QStringLiteral("\"");
    for (QChar c : doubled) {
        switch (c.unicode()) {
        case '"':
            written += QStringLiteral("\\\"");
            break;
        case '\\':
            written += QStringLiteral("\\\\");
            break;
        case '\n':
            written += QStringLiteral("\\n");
            break;
        case '\r':
            written += QStringLiteral("\\r");
            break;
        case '\t':
            written += QStringLiteral("\\t");
            break;
        default:
            // Other control characters become \x and two hex digits, e.g. character 1 as "\x01".
            if (c < QChar(' '))
                written += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QChar('0'));
            else
                written += c;
        }
    }
    return written + '"';
}

std::optional<QString> textOfWritten(const QString& written)
{
    QString text;
    if (written.size() >= 2 && written.startsWith('"') && written.endsWith('"')) {
        const QString inner = written.mid(1, written.size() - 2);
        for (int i = 0; i < inner.size(); ++i) {
            // A backslash as the last character is kept as it is.
            if (inner[i] != '\\' || i + 1 == inner.size()) {
                text += inner[i];
                continue;
            }
            const QChar next = inner[++i];
            if (next == 'n')
                text += '\n';
            else if (next == 'r')
                text += '\r';
            else if (next == 't')
                text += '\t';
            else if (next == 'x' && i + 2 < inner.size()) {
                text += QChar(inner.mid(i + 1, 2).toUShort(nullptr, 16));
                i += 2;
            } else
                text += next;
        }
    } else {
        text = written;
    }
    // The "@" check comes after unquoting, so a quoted "@@a" also reads as "@a".
    if (text.startsWith(QStringLiteral("@@")))
        return text.mid(1);
    if (text.startsWith('@'))
        return std::nullopt;
    return text;
}
