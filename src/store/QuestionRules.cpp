/*
 * Checks a stored question's texts for control characters and, for a choice item, its answer count
 * and keys; for any other kind it parses Q_KIND and Q_KEY through ItemKey. storedQuestionProblems
 * gathers every problem in a fixed order: texts first, then the choice or kind rules, then the
 * exhibit names. Each single check returns an empty string or list when there is nothing to
 * report. The UTF-8 variants test the bank's raw bytes without decoding them.
 */
#include "store/QuestionRules.h"

#include "store/ExhibitNames.h"
#include "store/Fields.h"
#include "store/ItemKey.h"
#include "store/TextScan.h"

#include <algorithm>

namespace {

bool isControlCharacter(char16_t c)
{
    // Below U+0020 except tab, line feed and carriage return, plus DEL (U+007F); e.g. U+0000 and
    // U+001B count, U+0009 does not.
    return (c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7f;
}

QChar letter(int answer)
{
    // Answer index 0 gives 'a', 5 gives 'f'.
    return QChar('a' + answer);
}

} // namespace

QString controlCharacterProblem(const QString& text)
{
    // Tabs and line breaks are found too, and passed over.
    qsizetype at = findLowCharacter(text, 0x1f, 0x7f);
    // A result of text.size() means nothing more was found, which ends the loop and the check
    // below.
    while (at < text.size() && !isControlCharacter(text[at].unicode()))
        at = findLowCharacter(text, 0x1f, 0x7f, at + 1);
    if (at == text.size())
        return QString();
    // The code point in four uppercase hex digits and a 1-based position, e.g. a NUL as the third
    // character gives "U+0000 at character 3".
    return QString("holds the control character U+%1 at character %2")
        .arg(QString::number(text[at].unicode(), 16).toUpper().rightJustified(4, '0'))
        .arg(at + 1);
}

bool holdsUtf8ControlCharacter(QByteArrayView utf8)
{
    // In UTF-8 every byte of a multibyte character is 0x80 or above, so a byte below 0x80 is the
    // ASCII character itself and can be tested alone.
    for (qsizetype at = findLowByte(utf8, 0x1f, 0x7f); at < utf8.size(); at = findLowByte(utf8, 0x1f, 0x7f, at + 1))
        if (isControlCharacter(uchar(utf8[at])))
            return true;
    return false;
}

bool isBlankAnswer(const QString& text)
{
    // What trimmed() would leave nothing of, without making the trimmed copy.
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
}

bool isBlankUtf8Answer(QByteArrayView utf8)
{
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const uchar c = uchar(utf8[i]);
        // At the first byte outside ASCII the rest is decoded and judged by isBlankAnswer, so
        // blanks outside ASCII still count; ASCII text is judged byte by byte.
        if (c >= 0x80)
            return isBlankAnswer(QString::fromUtf8(utf8.sliced(i)));
        if (!QChar(c).isSpace())
            return false;
    }
    // An empty text counts as blank.
    return true;
}

QString answerCountProblem(const QStringList& answers)
{
    const auto count =
        std::count_if(answers.begin(), answers.end(), [](const QString& a) { return !isBlankAnswer(a); });
    // e.g. answers "x", "  ", "y" count 2 and pass a MinAnswers of 2.
    if (count >= MinAnswers)
        return QString();
    return QString("must hold at least %1 answers, not %2").arg(MinAnswers).arg(count);
}

std::vector<KeyProblem> blankKeyProblems(const QStringList& answers, const std::array<bool, MaxAnswers>& keys)
{
    std::vector<KeyProblem> problems;
    // Only the answers present are checked; a key past the end of the list is not reported here.
    for (int n = 0; n < std::min(int(answers.size()), MaxAnswers); ++n)
        if (keys[n] && isBlankAnswer(answers[n]))
            problems.push_back({n, QString("the key %1 names an empty answer").arg(letter(n))});
    return problems;
}

QString keyCountProblem(const std::array<bool, MaxAnswers>& keys, bool multiple)
{
    const auto count = std::count(keys.begin(), keys.end(), true);
    // e.g. a single-response question keyed on a and c gives "... not 2".
    if (!multiple && count != 1)
        return QString("a single-response question needs exactly one correct answer, not %1").arg(count);
    if (multiple && count == 0)
        return "a multiple-response question needs at least one correct answer";
    return QString();
}

QString otherKindProblem(const StoredQuestion& q)
{
    const std::optional<ItemKind> kind = itemKindFromName(q.kind);
    // The unknown name is cut to 20 characters in the message.
    if (!kind)
        return QString("names no kind of item: \"%1\"").arg(q.kind.left(20));
    const std::optional<ItemKey> key = keyFromText(*kind, q.key);
    if (!key)
        return QString("the key (Q_KEY) is no key of the kind \"%1\"").arg(q.kind);
    if (const QString problem = keyProblem(*key); !problem.isEmpty())
        return "the key " + problem;
    // Only a choice item has answers and keys of its own: any here would never be shown.
    const bool answers = std::any_of(q.answers.begin(), q.answers.end(), [](const QString& a) { return !a.isEmpty(); });
    const bool keys = std::any_of(q.keys.begin(), q.keys.end(), [](bool k) { return k; });
    if (answers || keys)
        return QString("an item of the kind \"%1\" keeps its answers in Q_KEY, and Q1 to Q6 and A1 to A6 must be empty")
            .arg(q.kind);
    return QString();
}

std::vector<QuestionProblem> storedQuestionProblems(const StoredQuestion& q)
{
    std::vector<QuestionProblem> problems;
    // add drops empty results, so only the rules that fail are listed, in the order they are
    // called.
    const auto add = [&](const QString& field, const QString& problem) {
        if (!problem.isEmpty())
            problems.push_back({field, problem});
    };
    add("Q_TEXT", controlCharacterProblem(q.text));
    // Each answer or feedback text is named by its field and letter, e.g. Q2 as "answer b ...".
    for (int n = 0; n < int(q.answers.size()); ++n)
        if (const QString problem = controlCharacterProblem(q.answers[n]); !problem.isEmpty())
            add(QString("Q%1").arg(n + 1), QString("answer %1 %2").arg(letter(n), problem));
    for (int n = 0; n < int(q.feedback.size()); ++n)
        if (const QString problem = controlCharacterProblem(q.feedback[n]); !problem.isEmpty())
            add(QString("F%1").arg(n + 1), QString("the feedback on answer %1 %2").arg(letter(n), problem));
    add("Q_EXPL", controlCharacterProblem(q.explanation));
    add("Q_SIM", controlCharacterProblem(q.sim));
    add("PICT1", controlCharacterProblem(q.pict1));
    add("PICT2", controlCharacterProblem(q.pict2));
    // An empty Q_KIND marks a choice item, as in files that lack the field.
    if (q.kind.isEmpty()) {
        add("Q1 to Q6", answerCountProblem(q.answers));
        for (const KeyProblem& p : blankKeyProblems(q.answers, q.keys))
            add(QString("A%1").arg(p.answer + 1), p.message);
        add("A1 to A6", keyCountProblem(q.keys, q.multiple));
    } else {
        add(KindFieldName, otherKindProblem(q));
    }
    // Exhibit names are checked for every kind, after the kind rules; PICT1 can appear twice, once
    // for a control character and once for its name.
    add("PICT1", exhibitNameProblem(q.pict1));
    add("PICT2", exhibitNameProblem(q.pict2));
    return problems;
}
