#include "formats/AikenReader.h"

#include <QRegularExpression>

#include <utility>

namespace {

class AikenParser {
public:
    explicit AikenParser(ImportResult& result) : result_(result) {}

    void line(const QString& text, int number);
    void end();

private:
    void discard(const QString& reason)
    {
        if (start_ > 0)
            result_.skip(start_, reason, question_.join(' '));
        reset();
    }
    void reset()
    {
        start_ = 0;
        question_.clear();
        options_.clear();
        letters_.clear();
        broken_.clear();
        blank_ = false;
    }

    ImportResult& result_;
    int start_ = 0;
    QStringList question_;
    QStringList options_;
    QString letters_;
    QString broken_;     // why the question being read cannot be taken, once known
    bool blank_ = false; // a blank line came since the question's last line
};

void AikenParser::line(const QString& text, int number)
{
    static const QRegularExpression option(R"(^([A-Za-z])[.)]\s+(.*)$)");
    static const QRegularExpression answer(R"(^ANSWER\s*:\s*(\S*)\s*$)", QRegularExpression::CaseInsensitiveOption);
    // "Answer - B", "ANSWER: A, C": an answer line all the same, so that it ends its question.
    static const QRegularExpression answerLike(R"(^ANSWER\b)", QRegularExpression::CaseInsensitiveOption);
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        blank_ = start_ > 0;
        return;
    }
    const bool afterBlank = std::exchange(blank_, false);
    if (const QRegularExpressionMatch m = answer.match(trimmed);
        !m.hasMatch() && answerLike.match(trimmed).hasMatch()) {
        if (start_ == 0)
            result_.skip(number, QString("\"%1\" without a question before it").arg(trimmed));
        else
            discard(QString("the answer line \"%1\" is not \"ANSWER: X\" with one letter").arg(trimmed));
        return;
    } else if (m.hasMatch()) {
        if (start_ == 0) {
            result_.skip(number, "\"ANSWER:\" without a question before it");
            return;
        }
        if (!broken_.isEmpty())
            return discard(broken_);
        const QString key = m.captured(1).toUpper();
        if (options_.isEmpty())
            return discard("has no options \"A.\", \"B.\", ...");
        if (options_.size() > MaxAnswers)
            return discard(tooManyAnswers(options_.size()));
        if (key.size() != 1 || !letters_.contains(key))
            return discard(QString("ANSWER \"%1\" names none of the options %2").arg(m.captured(1), letters_));
        ImportedQuestion q;
        q.line = start_;
        q.text = question_.join('\n');
        q.answers = options_;
        q.keys[letters_.indexOf(key)] = true;
        reset();
        result_.take(q);
        return;
    }
    if (const QRegularExpressionMatch m = option.match(trimmed); m.hasMatch() && start_ > 0) {
        const QChar letter = m.captured(1)[0].toUpper();
        if (letter != QChar(char16_t('A' + options_.size())) && broken_.isEmpty())
            broken_ = QString("option %1 comes where %2 was expected")
                          .arg(letter)
                          .arg(QChar(char16_t('A' + options_.size())));
        options_ << m.captured(2).trimmed();
        letters_ += letter;
        return;
    }
    if (!options_.isEmpty()) {
        // Text after the options: the question before had no ANSWER line.
        discard("has no \"ANSWER:\" line after its options");
    } else if (start_ > 0 && afterBlank) {
        // A blank line between two texts ends the first, which has no options: as Moodle reads
        // every line without a mark as a question of its own, the one that follows is not held up.
        discard("has no options and no \"ANSWER:\" line");
    }
    if (start_ == 0)
        start_ = number;
    question_ << trimmed;
}

void AikenParser::end()
{
    if (start_ > 0)
        discard(options_.isEmpty() ? "has no options and no \"ANSWER:\" line" : "has no \"ANSWER:\" line");
}

} // namespace

ImportResult readAiken(const QString& text)
{
    ImportResult result;
    AikenParser parser(result);
    const QStringList lines = text.split('\n');
    for (int i = 0; i < lines.size(); ++i)
        parser.line(i == 0 && lines[i].startsWith(QChar(0xFEFF)) ? lines[i].mid(1) : lines[i], i + 1);
    parser.end();
    return result;
}
