#include "exam/ExamLibrary.h"

#include "platform/Folders.h"
#include "store/Error.h"
#include "store/SafeSave.h"
#include "store/ExamFile.h"
#include "store/Table.h"
#include "store/VersionNote.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

QByteArray contentHash(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result();
}

bool sameFile(const QString& a, const QString& b)
{
    return QFileInfo(a).canonicalFilePath() == QFileInfo(b).canonicalFilePath();
}

struct LibraryPlace {
    QString name;
    bool present = false; // the library holds these very bytes under this name
};

// The name the file takes in the library: its own, or, when another exam holds that name already
// (or its score history, kept when it was removed), the first of "name 2", "name 3", ... that is free.
LibraryPlace libraryPlace(const QString& path, const ExamDefinition& exam)
{
    const QDir library(examsFolder());
    const QFileInfo info(path);
    const QString suffix = info.suffix().isEmpty() ? QString() : '.' + info.suffix();
    const QByteArray hash = contentHash(path);
    for (int n = 1;; ++n) {
        const QString name =
            n == 1 ? info.fileName() : QStringLiteral("%1 %2%3").arg(info.completeBaseName()).arg(n).arg(suffix);
        const QString there = library.filePath(name);
        if (!QFileInfo::exists(there) && historyMayBelongTo(examHistoryFile(there), exam))
            return {name, false};
        if (!QFileInfo::exists(there))
            continue;
        if (contentHash(there) == hash)
            return {name, true};
    }
}

VeldraError examRefused(const QString& known, const QString& reason)
{
    return VeldraError(
        QStringLiteral("The exam file \"%1\" cannot be opened:\r%2").arg(QDir::toNativeSeparators(known), reason));
}

// The definition of the exam at path, before the file is checked whole.
ExamDefinition incomingDefinition(const QString& path)
{
    try {
        return readExamDefinition(path).value_or(programExamDefinition());
    } catch (const VeldraError& e) {
        throw examRefused(path, e.message());
    }
}

// The exam at path, checked whole; a refusal names the file as the user knows it.
CurrentExam checkedExamAs(const QString& path, const QString& known, Session& session)
{
    const QString shown = QDir::toNativeSeparators(known);
    if (!QFileInfo(path).isFile())
        throw VeldraError(QStringLiteral("The exam file \"%1\" cannot be found.").arg(shown));
    try {
        const std::optional<ExamDefinition> definition = readExamDefinition(path);
        const CurrentExam exam{definition.value_or(programExamDefinition()), path, examHistoryFile(path), false};
        // The question rules hold the questions to the sections of their own exam.
        const ExamReadAside aside(exam);
        Table questions;
        questions.setSession(&session);
        questions.setTableName(path);
        questions.setOutsideSource(true);
        questions.open();
        if (questions.recordCount() == 0)
            throw VeldraError(QStringLiteral("it holds no questions"));
        questions.close();
        return exam;
    } catch (const VeldraError& e) {
        // A copy being checked is named as the file it was made from.
        throw examRefused(known, QString(e.message()).replace(path, known));
    }
}

} // namespace

QString examHistoryFile(const QString& examPath)
{
    const QFileInfo info(examPath);
    return info.dir().filePath(info.completeBaseName() + '.' + QString::fromLatin1(ExamHistorySuffix));
}

CurrentExam checkedExam(const QString& path, Session& session)
{
    return checkedExamAs(path, path, session);
}

CurrentExam addToLibrary(const QString& path, Session& session)
{
    if (sameFile(QFileInfo(path).absolutePath(), examsFolder()))
        return checkedExam(path, session);
    if (!QDir().mkpath(examsFolder()))
        throw VeldraError(QStringLiteral("The folder \"%1\" for your exams cannot be made.")
                              .arg(QDir::toNativeSeparators(examsFolder())));
    const LibraryPlace place = libraryPlace(path, incomingDefinition(path));
    const QString kept = QDir(examsFolder()).filePath(place.name);
    if (place.present)
        return checkedExam(kept, session);
    // Checked in a folder of its own first, so that a refused file never shows in the library.
    QTemporaryDir staging(QDir(examsFolder()).filePath(QStringLiteral(".incoming-XXXXXX")));
    const QString staged = QDir(staging.path()).filePath(place.name);
    if (!staging.isValid() || !QFile::copy(path, staged))
        throw VeldraError(QStringLiteral("The exam file \"%1\" cannot be copied into \"%2\".")
                              .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(examsFolder())));
    checkedExamAs(staged, path, session);
    // The bytes checked are the bytes moved: what was worked out from them holds for the file in its
    // place, which is then not checked a second time.
    std::vector<std::pair<QString, QByteArray>> notes;
    for (const char* kind : {CheckedNoteKind, SectionsNoteKind})
        if (const std::optional<QByteArray> note = versionNote(staged, QString::fromLatin1(kind)))
            notes.emplace_back(QString::fromLatin1(kind), *note);
    saveFileMoved(kept, staged);
    const FileVersion moved = fileVersion(kept);
    for (const auto& [kind, note] : notes)
        writeVersionNote(kept, kind, moved, note);
    return checkedExam(kept, session);
}

void removeFromLibrary(const QString& examPath)
{
    const QString shown = QDir::toNativeSeparators(examPath);
    if (!sameFile(QFileInfo(examPath).absolutePath(), examsFolder()))
        throw VeldraError(QStringLiteral("The file \"%1\" is not one of your exams.").arg(shown));
    if (!currentExam().shipped && sameFile(examPath, currentExam().questionsFile))
        throw VeldraError(
            QStringLiteral("The exam \"%1\" is being played: open another before removing it.").arg(shown));
    QFile exam(examPath);
    if (!exam.remove())
        throw VeldraError(QStringLiteral("The exam file \"%1\" cannot be removed: %2").arg(shown, exam.errorString()));
    // A note left behind does no harm: it is believed only for the very file it was written on.
    for (const char* kind : {CheckedNoteKind, SectionsNoteKind})
        QFile::remove(versionNotePath(examPath, QString::fromLatin1(kind)));
}
