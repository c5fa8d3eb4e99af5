#pragma once

#include "formats/ImportedQuestion.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <memory>
#include <optional>

class ZipArchive;

// The files that a source names by path (pictures, a package's items), read relative to the source's
// folder and never from outside it (the exhibit rules of the store: no absolute names, nothing that
// climbs out with "..", no link that leads out). An empty folder means the source came without one (read from
// memory): then nothing can be read by path. A zip package is such a folder too, its entries the files.
class SourcePictures {
public:
    explicit SourcePictures(const QString& folder = QString()) : folder_(folder) {}
    explicit SourcePictures(std::shared_ptr<const ZipArchive> package) : package_(std::move(package)) {}

    // The same folder, with names read relative to a folder inside it (a package's item in its folder).
    SourcePictures below(const QString& subfolder) const;
    // The same folder, names read from its root again; whether names are read from there.
    SourcePictures root() const
    {
        SourcePictures top(*this);
        top.base_.clear();
        return top;
    }
    bool isRoot() const { return base_.isEmpty(); }

    // The path from the root of the file in folder (a path from the root) whose name, its suffix left
    // out, ends with stem; empty when there is none. Blackboard names an embedded file by the id its
    // file name ends with.
    QString findByStem(const QString& folder, const QString& stem) const;

    // The picture, or none with *problem saying why it could not be read, and *absent (where given)
    // whether that is because no such file is there. A file is read once however many questions name
    // it: each gets the same bytes.
    std::optional<ImportedPicture> read(const QString& name, QString* problem, bool* absent = nullptr) const;
    // Any file, "what" naming it in the problem ("item", "test"). A package entry whose data is damaged
    // or inflates past what it declares throws VeldraError: the whole package is refused then.
    std::optional<QByteArray> readFile(const QString& name, const QString& what, QString* problem,
                                       bool* absent = nullptr) const;

private:
    // The path relative to the folder that name gives, or none with *problem saying why not.
    std::optional<QString> relativePath(const QString& name, const QString& what, QString* problem) const;
    std::optional<QByteArray> readEntry(const QString& name, const QString& relative, const QString& what,
                                        QString* problem, bool* absent) const;

    QString folder_;
    std::shared_ptr<const ZipArchive> package_;
    QString base_; // relative to folder_
    // The pictures read, by their path relative to folder_; shared by the copies below() makes.
    std::shared_ptr<QHash<QString, QByteArray>> pictures_ = std::make_shared<QHash<QString, QByteArray>>();
};
