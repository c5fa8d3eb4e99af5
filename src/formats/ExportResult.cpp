/*
 * Gives pictures unique relative names for writing and groups the remarks on what a format could
 * not carry. PictureNames remembers each picture's path and every name taken, so a repeated
 * picture keeps its path and a new one never collides. NotCarried gathers question numbers under
 * each remark text, in the order the remarks first came, and remarks() turns each group into one
 * line.
 */
#include "formats/ExportResult.h"

#include <QFileInfo>

QString PictureNames::take(const ImportedPicture& picture, bool* isNew)
{
    // Looked up by the address of the bytes' data, so two pictures count as one only when they
    // share that buffer.
    const QString known = given_.value(picture.bytes.constData());
    *isNew = known.isEmpty();
    if (!*isNew)
        return known;
    const QFileInfo info(picture.name);
    QString base = info.completeBaseName();
    // A name that would climb out or hide does not survive as written.
    base.replace('/', '_').replace('\\', '_');
    if (base.isEmpty() || base.startsWith('.'))
        base = "picture" + base;
    const QString suffix = info.suffix().isEmpty() ? QString() : "." + info.suffix();
    QString candidate = base + suffix;
    // Names are compared ignoring case: with "map.png" taken, "Map.png" becomes "Map-2.png", then
    // "Map-3.png".
    for (int n = 2; taken_.contains(candidate, Qt::CaseInsensitive); ++n)
        candidate = QString("%1-%2%3").arg(base).arg(n).arg(suffix);
    taken_ << candidate;
    const QString path = folder_.isEmpty() ? candidate : folder_ + "/" + candidate;
    given_.insert(picture.bytes.constData(), path);
    return path;
}

void NotCarried::add(const QString& what, int question)
{
    // A linear search keeps the kinds in the order first added.
    for (auto& [kind, questions] : kinds_)
        if (kind == what) {
            questions.push_back(question);
            return;
        }
    kinds_.push_back({what, {question}});
}

std::vector<SourceRemark> NotCarried::remarks() const
{
    constexpr size_t Named = 10;
    std::vector<SourceRemark> remarks;
    for (const auto& [kind, questions] : kinds_) {
        QStringList numbers;
        // With 13 questions only the first ten are listed, followed by " and 3 more".
        for (size_t i = 0; i < questions.size() && i < Named; ++i)
            numbers << QString::number(questions[i]);
        QString text =
            QString("%1: question%2 %3").arg(kind).arg(questions.size() == 1 ? "" : "s").arg(numbers.join(", "));
        if (questions.size() > Named)
            text += QString(" and %1 more").arg(questions.size() - Named);
        // The first question added stands as the remark's line.
        remarks.push_back({questions.front(), text, QString()});
    }
    return remarks;
}
