#include "formats/XmlMarkup.h"

namespace {

// As deep as any question's markup goes; deeper only runs the stack out.
constexpr int MaxDepth = 64;

void readInto(QXmlStreamReader& reader, const std::function<bool(QXmlStreamReader&)>& take, QString& html, int depth)
{
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::EndElement)
            return;
        if (token == QXmlStreamReader::Characters || token == QXmlStreamReader::EntityReference) {
            html += reader.text().toString().toHtmlEscaped();
        } else if (token == QXmlStreamReader::StartElement) {
            if (take && take(reader))
                continue;
            if (depth >= MaxDepth) {
                reader.raiseError(QString("elements are nested more than %1 deep").arg(MaxDepth));
                return;
            }
            const QString name = reader.name().toString();
            html += '<' + name;
            for (const QXmlStreamAttribute& a : reader.attributes())
                html += QString(" %1=\"%2\"").arg(a.name().toString(), a.value().toString().toHtmlEscaped());
            html += '>';
            readInto(reader, take, html, depth + 1);
            // An empty element of HTML has no end tag ("</br>" would read as a second break).
            static const QStringList voidElements{"br", "img", "hr", "input", "meta", "link", "col", "area"};
            if (!voidElements.contains(name))
                html += "</" + name + '>';
        }
    }
}

} // namespace

QString readMarkup(QXmlStreamReader& reader, const std::function<bool(QXmlStreamReader&)>& take)
{
    QString html;
    readInto(reader, take, html, 0);
    return html;
}
