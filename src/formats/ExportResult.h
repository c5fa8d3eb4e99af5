#pragma once

#include "formats/ImportReport.h"
#include "formats/ImportedQuestion.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <vector>

// A file that goes beside the written one (a picture in its "pictures" folder), by relative path.
struct CompanionFile {
    QString path;
    QByteArray bytes;
};

// What writing questions in a format gave: the file's bytes, the files that go beside it, and what the
// format could not carry, each remark naming the question by its place in the list (1-based).
struct ExportResult {
    QByteArray bytes;
    std::vector<CompanionFile> companions;
    std::vector<SourceRemark> notCarried;
    int written = 0;
};

// The folder beside the written file that the text formats put pictures into.
inline const QString PictureFolderName = QStringLiteral("pictures");

// Relative paths for the pictures of the questions, in the folder, each name unique among them; a
// picture that several questions share (the same bytes) has one path.
class PictureNames {
public:
    explicit PictureNames(const QString& folder) : folder_(folder) {}
    // A path for the picture that no other picture took ("map.png", "map-2.png", ...), or the one it
    // was given before; *isNew tells whether the picture is new here and its file is to be written.
    QString take(const ImportedPicture& picture, bool* isNew);

private:
    QString folder_;
    QStringList taken_;
    QHash<const char*, QString> given_;
};

// Collects what a format could not carry, one remark per kind naming the questions it concerns.
class NotCarried {
public:
    void add(const QString& what, int question);
    // "<what>: questions 1, 4, 9" (the first ten named, then how many more); line is the first question.
    std::vector<SourceRemark> remarks() const;

private:
    std::vector<std::pair<QString, std::vector<int>>> kinds_;
};
