/*
 * Converts between a Moodle category path and its list of names, each direction undoing the
 * other's slash handling.
 */
#include "formats/CategoryPath.h"

QStringList categoryPath(const QString& moodlePath)
{
    QStringList parts;
    QString current;
    const QString path = moodlePath.trimmed();
    for (int i = 0; i < path.size(); ++i) {
        if (path[i] != '/') {
            current += path[i];
        } else if (i + 1 < path.size() && path[i + 1] == '/') {
            current += '/';
            ++i;
        } else {
            parts << current.trimmed();
            current.clear();
        }
    }
    parts << current.trimmed();
    parts.removeAll(QString());
    if (!parts.isEmpty() && parts.first().size() > 1 && parts.first().startsWith('$') && parts.first().endsWith('$'))
        parts.removeFirst();
    if (!parts.isEmpty() && parts.first() == "top")
        parts.removeFirst();
    return parts;
}

QString moodleCategoryPath(const QStringList& parts)
{
    QStringList escaped;
    for (const QString& p : parts)
        escaped << QString(p).replace("/", "//");
    return escaped.join('/');
}
