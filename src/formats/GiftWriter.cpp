#include "formats/CategoryPath.h"
#include "formats/HtmlText.h"
#include "formats/KeyFormats.h"
#include "formats/QuestionWriters.h"

namespace {

QString escaped(const QString& text)
{
    QString out;
    out.reserve(text.size() + 16);
    for (const QChar c : text) {
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        if (QStringLiteral("\\~=#{}:").contains(c))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

QString weight(double percent)
{
    return "%" + QString::number(percent, 'g', 7) + "%";
}

// Why GIFT cannot carry the question's key, or an empty text when it can.
QString giftKeyProblem(const ItemKey& key)
{
    const auto arrow = [](const QString& t) { return t.contains("->"); };
    switch (key.kind) {
    case ItemKind::Choice:
    case ItemKind::Numerical:
        return QString();
    case ItemKind::ShortAnswer:
        return std::any_of(key.accepted.begin(), key.accepted.end(), arrow)
                   ? "short answers holding \"->\", which GIFT reads as matching: not written"
                   : QString();
    case ItemKind::Matching:
        return std::any_of(key.pairs.begin(), key.pairs.end(), [&](const MatchPair& p) { return arrow(p.left); })
                   ? "matching left texts holding \"->\", which GIFT cannot tell from the arrow: not written"
                   : QString();
    case ItemKind::Ordering:
        // The ordering plugin reads each text as its line, escapes and all.
        return std::any_of(key.order.begin(), key.order.end(),
                           [](const QString& t) {
                               return t.contains('\n') || t.contains('{') || t.contains('}') || t.contains("####") ||
                                      t.trimmed().startsWith("//") || t != t.trimmed();
                           })
                   ? "ordering texts holding a line break, a brace, \"####\" or a leading \"//\" or blank, which "
                     "GIFT's ordering cannot carry: not written"
                   : QString();
    }
    return QString();
}

// The texts of the key that GIFT reads in the question's format, as it reads answers.
QStringList formattedKeyTexts(const ItemKey& key)
{
    QStringList texts = key.accepted;
    for (const MatchPair& p : key.pairs)
        texts << p.left;
    return texts;
}

} // namespace

double answerPercent(const ImportedQuestion& q, int answer)
{
    const int keys = q.keyCount();
    if (!q.multiple)
        return q.keys[answer] ? 100 : 0;
    return q.keys[answer] ? 100.0 / keys : -100.0 / (q.answers.size() - keys);
}

bool isTrueFalse(const ImportedQuestion& q)
{
    return !q.multiple && q.answers == QStringList{"True", "False"};
}

ExportResult writeGift(const std::vector<ImportedQuestion>& questions)
{
    ExportResult result;
    NotCarried left;
    PictureNames names(PictureFolderName);
    QString out;
    QStringList category;
    bool first = true;
    for (size_t n = 0; n < questions.size(); ++n) {
        const ImportedQuestion& q = questions[n];
        if (const QString problem = giftKeyProblem(q.key); !problem.isEmpty()) {
            left.add(problem, int(n) + 1);
            continue;
        }
        if (q.key.kind == ItemKind::ShortAnswer && q.key.caseSensitive)
            left.add("case-sensitive short answers (GIFT has no mark for it: read back as not case-sensitive)",
                     int(n) + 1);
        if (first || q.category != category) {
            out +=
                "$CATEGORY: " + (q.category.isEmpty() ? QString() : "$course$/top/" + moodleCategoryPath(q.category)) +
                "\n\n";
            category = q.category;
        }
        first = false;
        // With pictures the texts go as HTML, which can show them; without, as plain text.
        const bool html = !q.pictures.empty();
        auto text = [&](const QString& plain) { return escaped(html ? plainToHtml(plain) : plain); };
        // An answer or feedback that starts with "[" gets its format named, so that it is not read as one.
        auto part = [&](const QString& plain) {
            const QString t = text(plain);
            return t.startsWith('[') ? (html ? "[html]" : "[plain]") + t : t;
        };
        QString questionText = text(q.text);
        for (const ImportedPicture& p : q.pictures) {
            bool isNew = false;
            const QString path = names.take(p, &isNew);
            if (isNew)
                result.companions.push_back({path, p.bytes});
            questionText += escaped("<br><img src=\"" + path.toHtmlEscaped() + "\">");
        }
        // A text without a marker is Moodle's auto-format, where markup would show as HTML.
        const auto markup = [](const QString& t) { return t.contains('<') || t.contains('&'); };
        const QStringList keyTexts = formattedKeyTexts(q.key);
        if (html)
            out += "[html]";
        else if (q.text.startsWith('[') || q.text.startsWith("//") || markup(q.text) || markup(q.explanation) ||
                 std::any_of(q.answers.begin(), q.answers.end(), markup) ||
                 std::any_of(q.feedback.begin(), q.feedback.end(), markup) ||
                 std::any_of(keyTexts.begin(), keyTexts.end(), markup))
            out += "[plain]";
        out += questionText + " {\n";
        // An answer's feedback follows it after "#".
        const auto feedback = [&](int answer) {
            const QString f = q.feedback.value(answer);
            return f.isEmpty() ? QString() : "#" + part(f);
        };
        if (q.key.kind == ItemKind::ShortAnswer) {
            // Moodle keeps a short answer as the text typed, whatever the question's format: in an HTML
            // question it goes as plain text. An answer that starts with "%" gets its weight, so that it
            // is not read as one.
            for (const QString& accepted : q.key.accepted) {
                const QString answer = html ? "[plain]" + escaped(accepted) : part(accepted);
                out += "\t=" + (answer.startsWith('%') ? weight(100) : QString()) + answer + "\n";
            }
        } else if (q.key.kind == ItemKind::Numerical) {
            out.chop(1); // "{#" on one line, as Moodle writes it
            out += "#\n";
            for (const NumericAnswer& value : q.key.values)
                out += "\t=" + numericAnswerText(value) + "\n";
        } else if (q.key.kind == ItemKind::Matching) {
            for (const MatchPair& pair : q.key.pairs)
                out += "\t=" + part(pair.left) + " -> " + escaped(pair.right) + "\n";
            for (const QString& right : q.key.extraRights)
                out += "\t= -> " + escaped(right) + "\n";
        } else if (q.key.kind == ItemKind::Ordering) {
            // The ordering plugin's options: every text shown, in a column, graded all or nothing.
            out.chop(1);
            out += QString(">%1 ALL VERTICAL ALL_OR_NOTHING SHOW\n").arg(q.key.order.size());
            for (const QString& text : q.key.order)
                out += text + "\n";
        } else if (isTrueFalse(q)) {
            // "TRUE#wrong#right": the feedback on the wrong choice comes first.
            const int right = q.keys[0] ? 0 : 1;
            const QString wrong = feedback(1 - right);
            out += q.keys[0] ? "\tTRUE" : "\tFALSE";
            out += wrong.isEmpty() && !feedback(right).isEmpty() ? QStringLiteral("#") : wrong;
            out += feedback(right) + "\n";
        } else {
            for (int i = 0; i < q.answers.size(); ++i) {
                const QString answer = part(q.answers[i]) + feedback(i);
                if (q.multiple)
                    out += "\t~" + weight(answerPercent(q, i)) + answer + "\n";
                else if (q.keys[i])
                    out += "\t=" + (answer.startsWith('%') ? weight(100) : QString()) + answer + "\n";
                else
                    out += "\t~" + (answer.startsWith('%') ? weight(0) : QString()) + answer + "\n";
            }
        }
        if (!q.explanation.isEmpty())
            out += "\t####" + part(q.explanation) + "\n";
        out += "}\n\n";
        ++result.written;
    }
    result.bytes = out.toUtf8();
    result.notCarried = left.remarks();
    return result;
}
