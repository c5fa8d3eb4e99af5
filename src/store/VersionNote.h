#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// A note kept beside a file from outside (the question bank) on one version of it, wherever the file
// lives (the program folder, or the user's data folder for an installed copy): "veldra.checked" for
// "veldra.DAT" and the kind "checked". It holds what was worked out from that version, and is
// believed only while the file is that version.

// The kinds of note kept: that the bank was found sound, and the section of each question.
inline constexpr const char* CheckedNoteKind = "checked";
// One byte a question, the one of id n at n - 1 (the ids of a bank found sound run 1, 2, 3, ...):
// notedSection of its Q_EXAM_N and Q_SECT.
inline constexpr const char* SectionsNoteKind = "sections";

// Its section where an exam holds it, else 0.
inline char notedSection(qint64 exam, qint64 section)
{
    return exam != 0 && section >= 1 && section <= 255 ? char(section) : '\0';
}

// Where the note of this kind on the file lies.
QString versionNotePath(const QString& fileName, const QString& kind);

// One version of the file, told from any other without reading the file (see VersionNote.cpp).
// None (empty) for a file in WAL mode, whose changes may lie in another file.
struct FileVersion {
    QByteArray text;
    qint64 entryChanged = 0; // ms since the epoch
};

FileVersion fileVersion(const QString& fileName);

// What the note of this kind holds, when there is one for the version the file is now.
std::optional<QByteArray> versionNote(const QString& fileName, const QString& kind);

// Notes what was worked out from the file at `version`, taken before the work began; a file changed
// meanwhile, or without a version, gets no note, so that the work is done again next time. A folder
// that takes no file keeps no note: only the work is lost.
void writeVersionNote(const QString& fileName, const QString& kind, const FileVersion& version,
                      const QByteArray& content);
