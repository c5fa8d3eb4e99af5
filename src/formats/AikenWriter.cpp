/*
 * Turns questions into Aiken text: each question goes on one line, then its lettered options, then
 * an ANSWER line for each right answer. Only single-response choice questions are written. Every
 * other question, and each part Aiken cannot hold, goes into NotCarried under its position counted
 * from 1, and the result holds those remarks beside the UTF-8 bytes.
 */
#include "formats/QuestionWriters.h"

#include <QRegularExpression>

ExportResult writeAiken(const std::vector<ImportedQuestion>& questions)
{
    // A question line starting like "b) " or "answer:" would be read back as an option or the
    // answer, so such questions are left out.
    static const QRegularExpression optionLike(R"(^\s*([A-Za-z][.)]\s|ANSWER\s*:))",
                                               QRegularExpression::CaseInsensitiveOption);
    ExportResult result;
    NotCarried left;
    QString out;
    for (size_t n = 0; n < questions.size(); ++n) {
        const ImportedQuestion& q = questions[n];
        // The position counts skipped questions too, so remarks follow the input's order.
        const int number = int(n) + 1;
        if (q.key.kind != ItemKind::Choice) {
            left.add(QString("%1 questions, which Aiken does not carry: not written")
                         .arg(itemKindTitle(q.key.kind).toLower()),
                     number);
            continue;
        }
        if (q.multiple) {
            left.add("multiple response, which Aiken does not carry: not written", number);
            continue;
        }
        // Moodle reads a question's last line as all of it: the lines go on one.
        QStringList lines = q.text.split('\n', Qt::SkipEmptyParts);
        for (QString& line : lines)
            line = line.trimmed();
        // Lines that held only spaces are empty after trimming; left in, they would add stray
        // spaces to the join.
        lines.removeAll(QString());
        const QString text = lines.join(' ');
        if (optionLike.match(text).hasMatch()) {
            left.add("the question reads like an option or an ANSWER line: not written", number);
            continue;
        }
        if (lines.size() > 1)
            left.add("line breaks in the question text (written on one line)", number);
        out += text + '\n';
        for (int i = 0; i < q.answers.size(); ++i) {
            QString answer = q.answers[i];
            if (answer.contains('\n')) {
                left.add("line breaks in answers (written as spaces)", number);
                answer = answer.simplified();
            }
            out += QString("%1. %2\n").arg(QChar('A' + i)).arg(answer.trimmed());
        }
        // One ANSWER line for each set key; its trailing blank line parts this question from the
        // next.
        for (int i = 0; i < MaxAnswers; ++i)
            if (q.keys[i])
                out += QString("ANSWER: %1\n\n").arg(QChar('A' + i));
        if (!q.explanation.isEmpty())
            left.add("explanations", number);
        if (q.hasFeedback())
            left.add("feedback on answers", number);
        if (!q.pictures.empty())
            left.add("pictures", number);
        if (!q.category.isEmpty())
            left.add("categories", number);
        ++result.written;
    }
    result.bytes = out.toUtf8();
    result.notCarried = left.remarks();
    return result;
}
