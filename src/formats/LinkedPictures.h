#pragma once

#include "formats/HtmlText.h"
#include "formats/SourcePictures.h"

#include <QString>

#include <functional>
#include <optional>

struct ImportResult;

// A picture a question's text links to (an <img src>), as the question gets it.
struct LinkedPicture {
    std::optional<ImportedPicture> picture; // read beside the source, or decoded from a data: URL
    QString missing; // not in the source (a Moodle export's @@PLUGINFILE@@, a web address, a file not there):
                     // the question comes without it, and the report names it
    QString problem; // refused (a path that leads out, data that is no base64): the question is skipped
};

LinkedPicture linkedPicture(const SourcePictures& files, const QString& source);

// What a question's texts link to, as htmlToPlain found it: the pictures' sources, and in words what
// this program cannot show.
struct LinkedMedia {
    QStringList images;
    QStringList unshown;

    // Adds what a text links to, and gives its plain text back.
    QString add(const PlainText& plain)
    {
        images << plain.imageSources;
        unshown << plain.unshown;
        return plain.text;
    }
};

// Adds to the question, in order, the pictures its text links to, each as find gives it; a picture not
// in the source leaves the question without it, its name added to *missing. A refused one stops there
// with its reason returned, for the question to be skipped. Empty when it may be taken.
QString addLinkedPictures(const QStringList& sources, const std::function<LinkedPicture(const QString&)>& find,
                          ImportedQuestion& q, QStringList* missing);

// Takes the question and, once it is taken, names in the report at its line the pictures it came
// without, what of it this program cannot show, and the notes the reader made on it.
void takeWithRemarks(ImportedQuestion q, const QStringList& missing, const QStringList& unshown, ImportResult& result,
                     const QStringList& notes = {});

// The bytes of base64 text, white space passed over; none when it is not base64 or holds nothing.
std::optional<QByteArray> base64Bytes(QByteArrayView text);
