/*
 * Checks an imported question against the store's field rules and gives the first problem as a
 * phrase for the report, or an empty text. A choice question goes through answer count, blank
 * answers, key count, control characters and byte limits, in that order. Any other kind has its
 * key checked, then the texts every question has. fitsAnyField lets short texts pass without
 * calling fieldValueProblem. The member functions give the key count, whether any feedback exists,
 * and the picture behind an exhibit number.
 */
#include "formats/ImportedQuestion.h"

#include "store/FieldRules.h"

#include <algorithm>

int ImportedQuestion::keyCount() const
{
    return int(std::count(keys.begin(), keys.end(), true));
}

bool ImportedQuestion::hasFeedback() const
{
    return std::any_of(feedback.begin(), feedback.end(), [](const QString& f) { return !f.isEmpty(); });
}

const ImportedPicture* ImportedQuestion::exhibit(int number) const
{
    // With onlySecondExhibit, exhibit 2 is index 0 and exhibit 1 is index -1, which gives null.
    // Without it, exhibit 1 is index 0 and exhibit 2 is index 1.
    const int index = number - (onlySecondExhibit ? 2 : 1);
    return index >= 0 && index < int(pictures.size()) ? &pictures[size_t(index)] : nullptr;
}

namespace {

// Too short to pass any field's limit, however many bytes of UTF-8 (three at most) each character
// takes: most texts, which then need not be measured.
bool fitsAnyField(const QString& text)
{
    // A text of n characters takes at most 3n bytes. When 3n is within the smallest of the limits,
    // the text passes without being measured.
    return text.size() * 3 <= std::min({MaxQuestionTextBytes, MaxAnswerTextBytes, MaxExplanationBytes});
}

// The texts every question has, held to their fields' rules.
QString sharedTextProblem(const ImportedQuestion& q)
{
    // Control characters are checked before lengths, so a text with both is reported for its
    // control characters.
    if (const QString p = controlCharacterProblem(q.text); !p.isEmpty())
        return "the question text " + p;
    if (const QString p = controlCharacterProblem(q.explanation); !p.isEmpty())
        return "the explanation " + p;
    if (const QString p = fitsAnyField(q.text) ? QString() : fieldValueProblem("Q_TEXT", q.text); !p.isEmpty())
        return "question text " + p;
    if (const QString p = fitsAnyField(q.explanation) ? QString() : fieldValueProblem("Q_EXPL", q.explanation);
        !p.isEmpty())
        return "explanation " + p;
    return QString();
}

QString otherKindQuestionProblem(const ImportedQuestion& q)
{
    // A key problem is given before any text problem, named by the kind's title in lower case.
    if (const QString p = keyProblem(q.key); !p.isEmpty())
        return QString("the %1 question's key %2").arg(itemKindTitle(q.key.kind).toLower(), p);
    return sharedTextProblem(q);
}

} // namespace

QString tooManyAnswers(qsizetype count)
{
    // The last letter is derived from MaxAnswers, so the message follows that constant.
    return QString("has %1 answers, more than the %2 (a to %3) an item holds; none is left out to fit")
        .arg(count)
        .arg(MaxAnswers)
        .arg(QChar('a' + MaxAnswers - 1));
}

QString questionProblem(const ImportedQuestion& q)
{
    // Indexed by answer position. The count check at 354 keeps i below MaxAnswers before the loop
    // at 371 reads it.
    static const QString AnswerFields[MaxAnswers] = {"Q1", "Q2", "Q3", "Q4", "Q5", "Q6"};
    // A text of only white space counts as empty, and this comes first for every kind.
    if (q.text.trimmed().isEmpty())
        return "the question text is empty";
    if (q.key.kind != ItemKind::Choice)
        return otherKindQuestionProblem(q);
    // Checked before anything indexes keys or AnswerFields by answer position.
    if (q.answers.size() > MaxAnswers)
        return tooManyAnswers(q.answers.size());
    if (const QString p = answerCountProblem(q.answers); !p.isEmpty())
        return p;
    // Answers are named by letter from their index, 0 giving a.
    for (int i = 0; i < q.answers.size(); ++i)
        if (isBlankAnswer(q.answers[i]))
            return QString("answer %1 is empty").arg(QChar('a' + i));
    if (const QString p = keyCountProblem(q.keys, q.multiple); !p.isEmpty())
        return p;
    if (const QString p = sharedTextProblem(q); !p.isEmpty())
        return p;
    for (int i = 0; i < q.answers.size(); ++i)
        if (const QString p = controlCharacterProblem(q.answers[i]); !p.isEmpty())
            return QString("answer %1 %2").arg(QChar('a' + i)).arg(p);
    // feedback may be shorter than answers, so it is walked by its own size.
    for (int i = 0; i < q.feedback.size(); ++i)
        if (const QString p = controlCharacterProblem(q.feedback[i]); !p.isEmpty())
            return QString("the feedback on answer %1 %2").arg(QChar('a' + i)).arg(p);
    for (int i = 0; i < q.answers.size(); ++i)
        if (const QString p = fitsAnyField(q.answers[i]) ? QString() : fieldValueProblem(AnswerFields[i], q.answers[i]);
            !p.isEmpty())
            return QString("answer %1 %2").arg(QChar('a' + i)).arg(p);
    // Every answer's feedback is held to the rules of the one field "F1", whatever its position.
    for (int i = 0; i < q.feedback.size(); ++i)
        if (const QString p = fitsAnyField(q.feedback[i]) ? QString() : fieldValueProblem("F1", q.feedback[i]);
            !p.isEmpty())
            return QString("the feedback on answer %1 %2").arg(QChar('a' + i)).arg(p);
    return QString();
}
