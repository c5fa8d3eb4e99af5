#pragma once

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

// Adds to the question, in order, the pictures its text links to, each as find gives it. A picture not
// in the source leaves the question without it, named in a remark at the question's line; a refused
// one stops there with its reason returned, for the question to be skipped. Empty when it may be taken.
QString addLinkedPictures(const QStringList& sources, const std::function<LinkedPicture(const QString&)>& find,
                          ImportedQuestion& q, ImportResult& result);

// The bytes of base64 text, white space passed over; none when it is not base64 or holds nothing.
std::optional<QByteArray> base64Bytes(QByteArrayView text);

// The report's remark for the pictures a question came without.
QString missingPicturesRemark(const QStringList& missing);
// The report's remark for what a question holds that this program cannot show (PlainText::unshown).
QString unshownRemark(const QStringList& unshown);
