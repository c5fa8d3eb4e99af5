#pragma once

#include "store/Error.h"

#include <QByteArray>
#include <QString>

// A file that could not be replaced; the old one is kept as it was. cause() is the system's reason
// alone ("No space left on device"), for a caller that words the message itself.
class SaveError : public VeldraError {
public:
    SaveError(const QString& path, const QString& cause);
    const QString& cause() const { return cause_; }

private:
    QString cause_;
};

// Replaces the file at path in one step, so that a reader sees the old file or the new one and never
// a part of either; on any failure (a full disk included) it throws SaveError and keeps the old file.
void saveFile(const QString& path, const QByteArray& bytes);
// The same with a copy of the file at source, read a piece at a time.
void saveFileCopy(const QString& path, const QString& source);
// The same with the file at source itself, made whole in the same folder: it is put on the disk and
// moved into place in one step, rather than copied. source is gone after.
void saveFileMoved(const QString& path, const QString& source);

// Removes what saves of path killed half-way left beside it: files named "<name>.XXXXXX".
void removeSaveLeftovers(const QString& path);
