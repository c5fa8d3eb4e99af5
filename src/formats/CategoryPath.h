#pragma once

#include <QString>
#include <QStringList>

// A Moodle category path ("$course$/top/Networks/Routing") as its parts, outermost first, without the
// context ("$course$", "$system$", ...) and the "top" category every context has. A "/" inside a
// name is written "//".
QStringList categoryPath(const QString& moodlePath);

// The parts as a Moodle path again, every "/" in a name doubled.
QString moodleCategoryPath(const QStringList& parts);
