#pragma once

#include "formats/ImportReport.h"

#include <QDir>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

// Whether pictures can be shown, each decoded once however many questions name it: a picture named
// again comes as the same bytes (SourcePictures reads each file once), and decoding a large one
// takes long. An exhibit that cannot be shown is refused by the bank, and would only fail later in
// the exam.
class PictureCheck {
public:
    // Why the question cannot be taken when one of its pictures is no picture, else an empty text.
    QString problem(const ImportedQuestion& question);
    // How many pictures were decoded.
    int decoded() const { return int(held_.size()); }

private:
    QHash<const char*, bool> readable_;
    // The bytes checked, held so that no other picture comes to their address.
    std::vector<QByteArray> held_;
};

// The pictures an import writes into a folder, under names that nothing there has yet (a link that
// leads nowhere included), so that nothing there is overwritten or written through;
// removeWritten takes back what this import wrote when it does not complete. Each picture is named
// in the folder's journal before it is written, and the journal goes when the import is finished
// or taken back: what a killed import wrote is known to the next one.
class PictureFolder {
public:
    explicit PictureFolder(const QString& folder) : dir_(folder) {}

    // Removes what an import stopped by a kill left: the pictures its journal names that
    // referenced(name) says nothing uses. Files it did not write are never touched.
    void removeLeftovers(const std::function<bool(const QString& name)>& referenced);
    // Whether a killed import left a journal here, for removeLeftovers to go through.
    bool hasLeftovers() const;
    QString uniqueName(const QString& name);
    // Writes a new file; false with *problem saying why.
    bool write(const QString& name, const QByteArray& bytes, QString* problem);
    // The import is complete: what it wrote stays.
    void finish();
    void removeWritten();

private:
    QString journal() const;

    QDir dir_;
    QSet<QString> taken_;
    QStringList written_;
};

// Whether anything is at the path: a file, a folder, or a link, whether or not it leads anywhere.
bool somethingAt(const QString& path);
