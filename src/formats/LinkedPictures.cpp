/*
 * Resolves the sources a question's text links to. Each becomes a picture, a name the report lists
 * as missing, or a problem that skips the question. linkedPicture sorts a source into a data: URL,
 * a plugin-file link, a web address or a file beside the source. addLinkedPictures runs a finder
 * over the sources in order and stops at the first problem. takeWithRemarks takes the question and
 * adds its remarks only if it was not skipped. base64Bytes removes white space before decoding.
 */
#include "formats/LinkedPictures.h"

#include "formats/ImportReport.h"

#include <QUrl>

#include <algorithm>

namespace {

const QString PluginFile = QStringLiteral("@@PLUGINFILE@@/");

// "data:image/png;base64,iVBOR...": the bytes, named for their kind ("picture.png").
LinkedPicture dataPicture(const QString& source)
{
    LinkedPicture linked;
    const qsizetype comma = source.indexOf(',');
    // mid(5) passes over "data:". For "data:image/png;base64,..." meta is "image/png;base64" and
    // type is "image/png".
    const QString meta = comma < 0 ? QString() : source.mid(5, comma - 5).trimmed().toLower();
    const QString type = meta.section(';', 0, 0);
    if (comma < 0 || !type.startsWith("image/")) {
        linked.problem = QString("the picture in a data: URL is not one (\"%1\")").arg(source.left(40));
        return linked;
    }
    QByteArray bytes;
    // The ";base64" mark must end the metadata; without it the data is read as percent-encoded
    // text.
    if (meta.endsWith(";base64")) {
        const std::optional<QByteArray> decoded = base64Bytes(source.mid(comma + 1).toLatin1());
        if (!decoded) {
            linked.problem = "the picture in a data: URL is not valid base64";
            return linked;
        }
        bytes = *decoded;
    } else {
        bytes = QByteArray::fromPercentEncoding(source.mid(comma + 1).toUtf8());
    }
    static const std::pair<const char*, const char*> Suffixes[] = {
        {"image/jpeg", "jpg"}, {"image/svg+xml", "svg"}, {"image/x-icon", "ico"}};
    // The suffix is the subtype ("image/png" gives "png"). The table replaces the subtypes that
    // are not the usual file extension.
    QString suffix = type.mid(6);
    for (const auto& [mime, ext] : Suffixes)
        if (type == QLatin1String(mime))
            suffix = ext;
    linked.picture = ImportedPicture{"picture." + suffix, bytes};
    return linked;
}

} // namespace

LinkedPicture linkedPicture(const SourcePictures& files, const QString& source)
{
    if (source.startsWith("data:", Qt::CaseInsensitive))
        return dataPicture(source);
    LinkedPicture linked;
    // A plugin-file link has no file here to read, so it is missing under its percent-decoded
    // name.
    if (source.startsWith(PluginFile)) {
        linked.missing = QUrl::fromPercentEncoding(source.mid(PluginFile.size()).toUtf8());
        return linked;
    }
    // A source with a scheme is never fetched; it is reported as missing.
    if (source.contains("://")) {
        linked.missing = source;
        return linked;
    }
    bool absent = false;
    // When read reports the file absent, its problem is cleared so the question is still taken
    // without it. Any other failed read keeps the problem and skips the question.
    linked.picture = files.read(source, &linked.problem, &absent);
    if (!linked.picture && absent) {
        linked.missing = source;
        linked.problem.clear();
    }
    return linked;
}

QString addLinkedPictures(const QStringList& sources, const std::function<LinkedPicture(const QString&)>& find,
                          ImportedQuestion& q, QStringList* missing)
{
    for (const QString& source : sources) {
        LinkedPicture linked = find(source);
        // Pictures added before the refused source stay on q, but the caller skips the question.
        if (!linked.problem.isEmpty())
            return linked.problem;
        if (linked.picture)
            q.pictures.push_back(std::move(*linked.picture));
        else
            *missing << linked.missing;
    }
    return QString();
}

void takeWithRemarks(ImportedQuestion q, const QStringList& missing, const QStringList& unshown, ImportResult& result,
                     const QStringList& notes)
{
    const int line = q.line;
    // take gives no answer of its own, so a change in the skipped count shows that it refused the
    // question, by questionProblem or by the receiver. A refused question gets no remarks.
    const size_t skipped = result.skipped.size();
    result.take(std::move(q));
    if (result.skipped.size() != skipped)
        return;
    // An export that leaves its pictures behind still brings its questions: they come without them.
    if (!missing.isEmpty())
        result.remark(line,
                      QString("picture%1 not in the file: %2").arg(missing.size() == 1 ? "" : "s", missing.join(", ")));
    if (!unshown.isEmpty())
        result.remark(line, "not shown by this program: " + unshown.join(", "));
    for (const QString& note : notes)
        result.remark(line, note);
}

std::optional<QByteArray> base64Bytes(QByteArrayView text)
{
    // The buffer is sized to the input, then truncated to the bytes remove_copy_if kept.
    QByteArray compact(text.size(), Qt::Uninitialized);
    const auto end = std::remove_copy_if(text.begin(), text.end(), compact.begin(),
                                         [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; });
    compact.truncate(end - compact.begin());
    QByteArray::FromBase64Result decoded =
        QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
    // An empty decode is refused too, so an empty or all-white text gives none.
    if (!decoded || decoded.decoded.isEmpty())
        return std::nullopt;
    return std::move(decoded.decoded);
}
