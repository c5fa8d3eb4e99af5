/*
 * Checks a picture name from a question so that it stays inside the picture folder. It checks the
 * name's text first, then where its links lead, and returns either the file's path or the problem.
 */
#include "store/ExhibitNames.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

QString shownFolder(const QString& folder)
{
    return QDir::toNativeSeparators(QDir(folder).absolutePath());
}

} // namespace

QString exhibitNameProblem(const QString& name)
{
    // "C:pic.png" also counts as absolute, since only the drive letter and colon are matched.
    static const QRegularExpression drive(QStringLiteral("^[A-Za-z]:"));
    if (name.startsWith('/') || name.startsWith('\\') || drive.match(name).hasMatch())
        return QString("\"%1\" is an absolute path: an exhibit names a picture inside the picture folder").arg(name);
    static const QRegularExpression separator(QStringLiteral("[/\\\\]"));
    // Any ".." part is refused, even in "a/../b", which would stay inside.
    if (name.split(separator).contains(QStringLiteral("..")))
        return QString("\"%1\" is a path that climbs out of the picture folder with \"..\"").arg(name);
    return QString();
}

ExhibitFile locateExhibit(const QString& folder, const QString& name)
{
    if (const QString problem = exhibitNameProblem(name); !problem.isEmpty())
        return {QString(), problem};
    const QFileInfo file(QDir(folder).filePath(name));
    const QString target = file.canonicalFilePath();
    // canonicalFilePath is empty for a file that does not exist, so its plain path comes back with
    // no link check.
    if (target.isEmpty())
        return {file.filePath(), QString()};
    // The folder's own path may run through links too (an installed copy's often does).
    const QString root = QDir(folder).canonicalPath();
    // The added slash keeps "/pics2/x" from passing for the folder "/pics". A root like "/"
    // already ends in one.
    if (target != root && !target.startsWith(root.endsWith('/') ? root : root + '/'))
        return {QString(),
                QString("\"%1\" is a link that leads out of the folder %2, to %3")
                    .arg(name, shownFolder(folder), QDir::toNativeSeparators(target))};
    return {target, QString()};
}
