/*
 * Turns a JSON question bank into a table file. Checker reads the JSON and checks every question
 * in one pass. It gathers each problem it finds, rather than stopping at the first, and builds a
 * Question for each entry. compileBank writes nothing when any problem was found, or when the
 * output would be the source or one of its pictures. Otherwise buildBank creates the table in a
 * locked working folder beside the output, has writeQuestions fill it inside a transaction, and
 * then moves it over the target. describeProblem turns each CompileProblem into one line naming
 * the file, question and field.
 */
#include "BankCompiler.h"

#include "formats/QuestionFormat.h"
#include "store/Error.h"
#include "store/ExhibitNames.h"
#include "store/FieldRules.h"
#include "store/Fields.h"
#include "store/ItemKey.h"
#include "store/QuestionRules.h"
#include "store/SafeSave.h"
#include "store/Session.h"
#include "store/Table.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QSet>
#include <QTemporaryDir>

#include <array>
#include <cmath>
#include <filesystem>
#include <optional>

namespace {

// Every key a question object may hold; checkQuestion reports any other key with a suggested
// spelling. The list is built once, on first use.
const QStringList& questionKeys()
{
    static const QStringList keys{"id",          "exam",     "section",     "multiple",      "question", "answers",
                                  "correct",     "feedback", "explanation", "exhibit1",      "exhibit2", "sim",
                                  "note",        "kind",     "accepted",    "caseSensitive", "values",   "pairs",
                                  "extraRights", "order"};
    return keys;
}

// The fields a choice question has that no other kind has, and the key fields of each other kind.
const QStringList ChoiceFields{"multiple", "answers", "correct", "feedback"};
const QStringList KeyFields{"accepted", "caseSensitive", "values", "pairs", "extraRights", "order"};

// The first field of each list is the one checkKey requires. Choice yields none, and checkKey is
// reached only for other kinds, so its fields.first() always has an entry.
QStringList keyFieldsOf(ItemKind kind)
{
    switch (kind) {
    case ItemKind::Choice:
        return {};
    case ItemKind::ShortAnswer:
        return {"accepted", "caseSensitive"};
    case ItemKind::Numerical:
        return {"values"};
    case ItemKind::Matching:
        return {"pairs", "extraRights"};
    case ItemKind::Ordering:
        return {"order"};
    }
    // Reached only for a value outside the enumerators listed above.
    return {};
}

// What the key fields of a kind hold, for a message when they hold something else.
QString keyShape(ItemKind kind)
{
    // Used in the message checkKey gives when keyFromText cannot read a key, so the author sees
    // the shape each field must have.
    switch (kind) {
    case ItemKind::Choice:
        return QString();
    case ItemKind::ShortAnswer:
        return "\"accepted\" a list of texts, \"caseSensitive\" true or false (none: false)";
    case ItemKind::Numerical:
        return "\"values\" a list of {\"value\": number, \"tolerance\": number (none: 0)}";
    case ItemKind::Matching:
        return "\"pairs\" a list of {\"left\": text, \"right\": text}, \"extraRights\" a list of texts (none: empty)";
    case ItemKind::Ordering:
        return "\"order\" a list of texts in their right order";
    }
    return QString();
}

// One question as checked, in the form writeQuestions stores it. Fields left at their defaults
// after a problem never reach the table, because any problem stops compileBank before writing.
struct Question {
    int id = 0;
    int exam = 0;
    int section = 0;
    bool multiple = false;
    QString text;
    QStringList answers;
    // keys[n] is true when the letter 'a' + n appears in "correct"; its index matches answers.
    std::array<bool, MaxAnswers> keys{};
    QStringList feedback; // on the answers, at their index; none past its end
    QString explanation;
    QString pict1;
    QString pict2;
    QString sim;
    QString note;
    ItemKey key; // of a question of another kind than choice
};

// Levenshtein distance kept in one row: before row[j] is overwritten, it holds the previous row's
// value, and diagonal carries the previous row's value at j - 1. Example: "corect" against
// "correct" gives 1 (one insertion), and "exma" against "exam" gives 2 (two substitutions).
int editDistance(const QString& a, const QString& b)
{
    std::vector<int> row(b.size() + 1);
    for (int j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (int i = 1; i <= a.size(); ++i) {
        int diagonal = row[0];
        row[0] = i;
        for (int j = 1; j <= b.size(); ++j) {
            const int above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// A typo is what an unknown key usually is, so name the field it was probably meant to be.
QString unknownKeyMessage(const QString& key, const QStringList& known, const QString& what)
{
    // Starting at 3 means only keys within distance 2 get a suggestion, and the strict < hands a
    // tie to the earlier known key. The key is lowercased first, so "Correct" matches "correct" at
    // distance 0 and is still reported, with "correct" suggested.
    QString best;
    int bestDistance = 3;
    for (const QString& k : known) {
        const int d = editDistance(key.toLower(), k);
        if (d < bestDistance) {
            bestDistance = d;
            best = k;
        }
    }
    QString message = QString("is not a field of %1").arg(what);
    if (!best.isEmpty())
        message += QString(" (did you mean \"%1\"?)").arg(best);
    return message;
}

std::optional<qint64> wholeNumber(const QJsonValue& v)
{
    if (!v.isDouble())
        return std::nullopt;
    const double d = v.toDouble();
    if (std::floor(d) != d || std::fabs(d) > 1e9)
        return std::nullopt;
    return qint64(d);
}

// One Checker reads one file. lastId_ and seenIds_ carry over from question to question, so
// checkQuestion must see the questions in file order. problems and questions are read by
// compileBank after checkFile returns.
class Checker {
public:
    Checker(const QString& pictureDir) : pictureDir_(pictureDir) {}

    std::vector<CompileProblem> problems;
    std::vector<Question> questions;

    // Id 0 marks a problem with the file as a whole; describeProblem then names no question.
    void add(int id, const QString& field, const QString& message) { problems.push_back({id, field, message}); }

    void checkFile(const QString& jsonPath);

private:
    void checkQuestion(const QJsonValue& value, int position);
    std::optional<int> integer(const QJsonObject& o, const QString& key, IntegerRange range);
    void checkLength(const QString& key, const QString& field, const QString& text, const QString& what = QString());
    std::optional<bool> boolean(const QJsonObject& o, const QString& key);
    std::optional<QString> text(const QJsonObject& o, const QString& key, bool required);
    void checkAnswers(const QJsonObject& o, Question& q, bool& answersKnown);
    void checkKeys(const QJsonObject& o, Question& q, bool answersKnown, std::optional<bool> multiple);
    void checkFeedback(const QJsonObject& o, Question& q, bool answersKnown);
    std::optional<ItemKind> kind(const QJsonObject& o);
    void checkKey(const QJsonObject& o, Question& q);
    QString exhibit(const QJsonObject& o, const QString& key);

    QString pictureDir_;
    int label_ = 0; // the id problems of the current question are reported under
    int lastId_ = 0;
    QSet<int> seenIds_;
};

// Each problem with the file as a whole ends the check. Only unknown top-level keys are reported
// and then passed over.
void Checker::checkFile(const QString& jsonPath)
{
    QFile file(jsonPath);
    if (!file.open(QIODevice::ReadOnly)) {
        add(0, QString(), QString("cannot be read: %1").arg(file.errorString()));
        return;
    }
    // The size is tested before readAll, so a file over the limit is never loaded.
    if (const QString tooLarge = questionFileSizeProblem(file.size()); !tooLarge.isEmpty()) {
        add(0, QString(), QString("is not read: %1").arg(tooLarge));
        return;
    }
    const QByteArray bytes = file.readAll();
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        // The parser gives a byte offset; an editor wants a line and column.
        const QByteArray before = bytes.left(error.offset);
        const int line = before.count('\n') + 1;
        const int column = int(before.size() - (before.lastIndexOf('\n') + 1)) + 1;
        add(0, QString(),
            QString("line %1, column %2: not valid JSON: %3").arg(line).arg(column).arg(error.errorString()));
        return;
    }
    if (!doc.isObject()) {
        add(0, QString(), "must hold one object with a \"questions\" list");
        return;
    }
    const QJsonObject root = doc.object();
    for (auto it = root.begin(); it != root.end(); ++it)
        if (it.key() != "questions")
            add(0, it.key(), unknownKeyMessage(it.key(), {"questions"}, "the bank"));
    if (!root.contains("questions")) {
        add(0, "questions", "is missing");
        return;
    }
    if (!root.value("questions").isArray()) {
        add(0, "questions", "must be a list of questions");
        return;
    }
    const QJsonArray list = root.value("questions").toArray();
    if (list.isEmpty()) {
        add(0, "questions", "the bank holds no questions");
        return;
    }
    // Positions count from 1, so a question without a usable id is reported by its place in the
    // list.
    for (int i = 0; i < list.size(); ++i)
        checkQuestion(list[i], i + 1);
}

// Each of missing, not whole and out of range gives one problem and nullopt. Callers then use 0,
// which is never written because a problem stops the build.
std::optional<int> Checker::integer(const QJsonObject& o, const QString& key, IntegerRange range)
{
    if (!o.contains(key)) {
        add(label_, key, "is missing");
        return std::nullopt;
    }
    const std::optional<qint64> n = wholeNumber(o.value(key));
    if (!n) {
        add(label_, key, "must be a whole number");
        return std::nullopt;
    }
    if (*n < range.min || *n > range.max) {
        add(label_, key, QString("must be %1 to %2").arg(range.min).arg(range.max));
        return std::nullopt;
    }
    return int(*n);
}

// The program refuses a bank whose texts are longer than it lays out quickly; say so here first.
void Checker::checkLength(const QString& key, const QString& field, const QString& text, const QString& what)
{
    // field is the table field whose limit applies and key the JSON name the problem is reported
    // under; what, when given, prefixes the message, as in "answer b ...".
    const QString problem = fieldValueProblem(field, text);
    if (!problem.isEmpty())
        add(label_, key, what.isEmpty() ? problem : what + ' ' + problem);
}

// No default: a missing value is a problem, unlike an optional text.
std::optional<bool> Checker::boolean(const QJsonObject& o, const QString& key)
{
    if (!o.contains(key)) {
        add(label_, key, "is missing");
        return std::nullopt;
    }
    if (!o.value(key).isBool()) {
        add(label_, key, "must be true or false");
        return std::nullopt;
    }
    return o.value(key).toBool();
}

std::optional<QString> Checker::text(const QJsonObject& o, const QString& key, bool required)
{
    // An absent optional text gives an empty string, not nullopt, so callers can tell absent
    // (allowed) from wrong (nullopt, with a problem already added).
    if (!o.contains(key)) {
        if (required)
            add(label_, key, "is missing");
        return required ? std::nullopt : std::optional<QString>(QString());
    }
    if (!o.value(key).isString()) {
        add(label_, key, "must be text");
        return std::nullopt;
    }
    const QString problem = controlCharacterProblem(o.value(key).toString());
    if (!problem.isEmpty()) {
        add(label_, key, problem);
        return std::nullopt;
    }
    return o.value(key).toString();
}

// answersKnown turns true as soon as "answers" is a list, even one with bad entries, so checkKeys
// and checkFeedback still hold letters against its size.
void Checker::checkAnswers(const QJsonObject& o, Question& q, bool& answersKnown)
{
    answersKnown = false;
    if (!o.contains("answers")) {
        add(label_, "answers", "is missing");
        return;
    }
    if (!o.value("answers").isArray()) {
        add(label_, "answers", "must be a list of answer texts");
        return;
    }
    const QJsonArray list = o.value("answers").toArray();
    answersKnown = true;
    // Over the limit gives this one message; answerCountProblem below is skipped then, so the
    // count is not reported twice.
    if (list.size() > MaxAnswers)
        add(label_, "answers", QString("must hold at most %1 answers, not %2").arg(MaxAnswers).arg(list.size()));
    for (int i = 0; i < list.size(); ++i) {
        const QChar letter('a' + i);
        if (!list[i].isString())
            add(label_, "answers", QString("answer %1 must be text").arg(letter));
        else if (isBlankAnswer(list[i].toString()))
            add(label_, "answers", QString("answer %1 is empty").arg(letter));
        else if (const QString problem = controlCharacterProblem(list[i].toString()); !problem.isEmpty())
            add(label_, "answers", QString("answer %1 %2").arg(letter, problem));
        else if (i < MaxAnswers)
            checkLength("answers", QString("Q%1").arg(i + 1), list[i].toString(), QString("answer %1").arg(letter));
        // Every entry is appended, bad ones as an empty string from toString, so each answer keeps
        // the index of its letter.
        q.answers << list[i].toString();
    }
    if (list.size() <= MaxAnswers)
        if (const QString problem = answerCountProblem(q.answers); !problem.isEmpty())
            add(label_, "answers", problem);
}

// A bad letter is reported and skipped. A letter named twice is reported once for each repeat, and
// a letter past the last answer is still marked in keys. blankKeyProblems then sees every valid
// letter.
void Checker::checkKeys(const QJsonObject& o, Question& q, bool answersKnown, std::optional<bool> multiple)
{
    if (!o.contains("correct")) {
        add(label_, "correct", "is missing");
        return;
    }
    if (!o.value("correct").isArray()) {
        add(label_, "correct", "must be a list of answer letters");
        return;
    }
    const QJsonArray list = o.value("correct").toArray();
    bool lettersOk = true;
    for (const QJsonValue& v : list) {
        const QString s = v.toString();
        // A non-text entry reads as an empty string, so it fails the size test too; the isString
        // test only chooses the wording of the message.
        if (!v.isString() || s.size() != 1 || s[0] < 'a' || s[0] > QChar('a' + MaxAnswers - 1)) {
            add(label_, "correct",
                QString("%1 is not a letter a to %2")
                    .arg(v.isString() ? '"' + s + '"' : QString("a non-text entry"))
                    .arg(QChar('a' + MaxAnswers - 1)));
            lettersOk = false;
            continue;
        }
        // The letter test above keeps n between 0 and MaxAnswers - 1, inside keys.
        const int n = s[0].unicode() - 'a';
        if (q.keys[n]) {
            add(label_, "correct", QString("names %1 twice").arg(s));
            continue;
        }
        q.keys[n] = true;
        // Without a list of answers there is nothing to hold a key against.
        if (answersKnown && n >= q.answers.size())
            add(label_, "correct", QString("%1 names no answer: there are only %2").arg(s).arg(q.answers.size()));
    }
    for (const KeyProblem& problem : blankKeyProblems(q.answers, q.keys))
        add(label_, "correct", problem.message);
    // The count of keys is checked only when "multiple" was read and every letter was valid, so a
    // bad letter does not also raise a count message.
    if (!multiple || !lettersOk)
        return;
    if (const QString problem = keyCountProblem(q.keys, *multiple); !problem.isEmpty())
        add(label_, "correct", problem);
}

// Optional: the feedback on each answer, "" for an answer without.
void Checker::checkFeedback(const QJsonObject& o, Question& q, bool answersKnown)
{
    if (!o.contains("feedback"))
        return;
    if (!o.value("feedback").isArray()) {
        add(label_, "feedback", "must be a list of texts, one for each answer");
        return;
    }
    const QJsonArray list = o.value("feedback").toArray();
    // Too many texts give one message; only the first MaxAnswers are checked and kept, as those
    // are the only feedback fields there are.
    if (answersKnown && list.size() > q.answers.size())
        add(label_, "feedback",
            QString("holds %1 texts, but there are only %2 answers").arg(list.size()).arg(q.answers.size()));
    for (int i = 0; i < std::min(int(list.size()), MaxAnswers); ++i) {
        const QChar letter('a' + i);
        if (!list[i].isString()) {
            add(label_, "feedback", QString("the feedback on answer %1 must be text").arg(letter));
            continue;
        }
        const QString text = list[i].toString();
        if (const QString problem = controlCharacterProblem(text); !problem.isEmpty())
            add(label_, "feedback", QString("the feedback on answer %1 %2").arg(letter, problem));
        else
            checkLength("feedback", feedbackFieldName(i), text, QString("the feedback on answer %1").arg(letter));
        q.feedback << text;
    }
}

// Optional: "" or "choice" for a choice question (the default), else a kind's name.
std::optional<ItemKind> Checker::kind(const QJsonObject& o)
{
    // A missing kind means choice; "choice" is matched here by name, and other names go to
    // itemKindFromName.
    if (!o.contains("kind"))
        return ItemKind::Choice;
    const QString name = o.value("kind").toString();
    const std::optional<ItemKind> kind = name == "choice" ? ItemKind::Choice : itemKindFromName(name);
    // The isString test is needed because a non-text value reads as an empty string above, which
    // would otherwise pass as a name.
    if (!o.value("kind").isString() || !kind) {
        add(label_, "kind", "must be \"choice\", \"shortanswer\", \"numerical\", \"matching\" or \"ordering\"");
        return std::nullopt;
    }
    return kind;
}

// The key of another kind than choice, from its fields, held to the rules the program holds it to.
void Checker::checkKey(const QJsonObject& o, Question& q)
{
    // Fields of the wrong kind are reported first. The fields of this kind are then copied into
    // one object, written as compact JSON and parsed by keyFromText. Only a key that parses and
    // passes keyProblem replaces q.key, whose kind the caller has set already.
    const QStringList fields = keyFieldsOf(q.key.kind);
    const QString kindName = itemKindTitle(q.key.kind).toLower();
    for (const QString& field : ChoiceFields + KeyFields)
        if (o.contains(field) && !fields.contains(field))
            add(label_, field, QString("is not a field of a %1 question").arg(kindName));
    QJsonObject keyObject;
    for (const QString& field : fields)
        if (o.contains(field))
            keyObject.insert(field, o.value(field));
    // Only the first field of a kind is required; the others may be left out and take the defaults
    // keyShape names.
    if (!o.contains(fields.first())) {
        add(label_, fields.first(), "is missing");
        return;
    }
    // A tolerance left out is none.
    if (q.key.kind == ItemKind::Numerical && keyObject.value("values").isArray()) {
        QJsonArray values = keyObject.value("values").toArray();
        for (qsizetype i = 0; i < values.size(); ++i) {
            // A non-object entry reads as an empty object here; the isObject test keeps a
            // tolerance out of it, leaving keyFromText to refuse the entry.
            QJsonObject value = values[i].toObject();
            if (values[i].isObject() && !value.contains("tolerance")) {
                value.insert("tolerance", 0);
                values[i] = value;
            }
        }
        keyObject.insert("values", values);
    }
    const std::optional<ItemKey> key =
        keyFromText(q.key.kind, QString::fromUtf8(QJsonDocument(keyObject).toJson(QJsonDocument::Compact)));
    if (!key) {
        add(label_, fields.join(", "), QString("a %1 question's key needs %2").arg(kindName, keyShape(q.key.kind)));
        return;
    }
    if (const QString problem = keyProblem(*key); !problem.isEmpty()) {
        add(label_, fields.first(), problem);
        return;
    }
    q.key = *key;
}

// Optional: absent or empty means no picture. The name must resolve through locateExhibit inside
// the picture folder, name an existing file and decode as an image. The name is returned even
// after a problem, which is then reported under this key.
QString Checker::exhibit(const QJsonObject& o, const QString& key)
{
    const std::optional<QString> name = text(o, key, false);
    if (!name || name->isEmpty())
        return QString();
    const ExhibitFile file = locateExhibit(pictureDir_, *name);
    if (!file.problem.isEmpty()) {
        add(label_, key, file.problem);
        return *name;
    }
    if (!QFileInfo(file.path).isFile()) {
        add(label_, key, QString("picture \"%1\" was not found in %2").arg(*name, QDir(pictureDir_).absolutePath()));
        return *name;
    }
    QImageReader reader(file.path);
    if (reader.read().isNull())
        add(label_, key, QString("\"%1\" cannot be read as a picture: %2").arg(*name, reader.errorString()));
    return *name;
}

void Checker::checkQuestion(const QJsonValue& value, int position)
{
    // Until a usable id is read, problems are reported under the question's position.
    label_ = position;
    if (!value.isObject()) {
        add(position, QString(), "must be an object holding one question");
        return;
    }
    const QJsonObject o = value.toObject();
    Question q;

    // Later problems are reported under the question's own id when it has a usable one.
    if (const std::optional<qint64> id = wholeNumber(o.value("id")); id && *id >= 1)
        label_ = int(*id);
    if (!o.contains("id")) {
        add(label_, "id", "is missing");
    } else if (const std::optional<qint64> id = wholeNumber(o.value("id")); !id || *id < 1) {
        add(label_, "id", "must be a whole number from 1 up");
    } else if (seenIds_.contains(int(*id))) {
        add(label_, "id", "repeats the id of an earlier question");
    } else {
        // Ids run 1, 2, 3, ... so that record numbers and ids agree; one gap is reported once.
        if (*id != lastId_ + 1)
            add(label_, "id", QString("must be %1: ids run 1, 2, 3, ... in order without gaps").arg(lastId_ + 1));
        seenIds_.insert(int(*id));
        lastId_ = int(*id);
        q.id = int(*id);
    }

    for (auto it = o.begin(); it != o.end(); ++it)
        if (!questionKeys().contains(it.key()))
            add(label_, it.key(), unknownKeyMessage(it.key(), questionKeys(), "a question"));

    q.exam = integer(o, "exam", integerRange("Q_EXAM_N")).value_or(0);
    q.section = integer(o, "section", integerRange("Q_SECT")).value_or(0);
    // A kind that cannot be read leaves both branches below untaken, so neither choice fields nor
    // key fields are checked for that question.
    const std::optional<ItemKind> kind = this->kind(o);
    const bool choice = kind == ItemKind::Choice;
    std::optional<bool> multiple;
    if (choice) {
        multiple = boolean(o, "multiple");
        q.multiple = multiple.value_or(false);
    }
    if (const std::optional<QString> t = text(o, "question", true)) {
        if (t->trimmed().isEmpty())
            add(label_, "question", "the question text is empty");
        // Whitespace-only text is reported yet still length-checked, so both problems can appear.
        checkLength("question", "Q_TEXT", *t);
        q.text = *t;
    }
    if (choice) {
        // Key fields in a choice question usually mean a missing "kind", so the message says to
        // give one.
        for (const QString& field : KeyFields)
            if (o.contains(field))
                add(label_, field, "is not a field of a choice question: give the question's \"kind\"");
        bool answersKnown = false;
        checkAnswers(o, q, answersKnown);
        checkKeys(o, q, answersKnown, multiple);
        checkFeedback(o, q, answersKnown);
    } else if (kind) {
        q.key.kind = *kind;
        checkKey(o, q);
    }
    // The explanation is required; text() has reported it when missing, and the empty value only
    // keeps the question going.
    q.explanation = text(o, "explanation", true).value_or(QString());
    checkLength("explanation", "Q_EXPL", q.explanation);
    q.pict1 = exhibit(o, "exhibit1");
    q.pict2 = exhibit(o, "exhibit2");
    q.sim = text(o, "sim", false).value_or(QString());
    q.note = text(o, "note", false).value_or(QString());
    questions.push_back(q);
}

void writeQuestions(Table& t, const std::vector<Question>& questions)
{
    // The field order fixes each index below: six fields, then a Q (answer) and A (key) pair for
    // each answer, then the four picture, sim and memo fields, then the feedback fields and the
    // kind fields when added.
    QStringList fields{"Q_ID", "Q_EXAM_N", "Q_SECT", "Q_TYPE", "Q_TEXT", "Q_EXPL"};
    for (int n = 1; n <= MaxAnswers; ++n)
        fields << QString("Q%1").arg(n) << QString("A%1").arg(n);
    fields << "PICT1" << "PICT2" << "Q_SIM" << "U_MEMO";
    // A bank without feedback is made as before, without the feedback fields.
    const bool feedback = std::any_of(questions.begin(), questions.end(), [](const Question& q) {
        return std::any_of(q.feedback.begin(), q.feedback.end(), [](const QString& f) { return !f.isEmpty(); });
    });
    if (feedback) {
        // The fields are added to the table before RecordAppender is built on the list that names
        // them.
        t.addTextFields(feedbackFieldNames());
        fields << feedbackFieldNames();
    }
    // And without the kind fields unless a question is of another kind than choice.
    const bool kinds = std::any_of(questions.begin(), questions.end(),
                                   [](const Question& q) { return q.key.kind != ItemKind::Choice; });
    if (kinds) {
        t.addTextFields(kindFieldNames());
        fields << kindFieldNames();
    }
    // Its place depends on whether feedback fields came before it, so it is looked up, not
    // computed.
    const int kindField = int(fields.indexOf(KindFieldName));
    RecordAppender appender(t, fields);
    for (const Question& q : questions) {
        appender.setInteger(0, q.id);
        appender.setInteger(1, q.exam);
        appender.setInteger(2, q.section);
        // Q_TYPE stores multiple as 0 or 1.
        appender.setInteger(3, q.multiple);
        appender.set(4, q.text);
        appender.set(5, q.explanation);
        for (int n = 0; n < MaxAnswers; ++n) {
            // Answer n's text is at 6 + 2n and its key at 7 + 2n; a question with fewer answers
            // fills the rest with empty texts and 0 keys.
            appender.set(6 + 2 * n, n < q.answers.size() ? q.answers[n] : QString(""));
            appender.setInteger(7 + 2 * n, q.keys[size_t(n)]);
        }
        appender.set(6 + 2 * MaxAnswers, q.pict1);
        appender.set(7 + 2 * MaxAnswers, q.pict2);
        appender.set(8 + 2 * MaxAnswers, q.sim);
        appender.set(9 + 2 * MaxAnswers, q.note);
        if (feedback)
            for (int n = 0; n < MaxAnswers; ++n)
                appender.set(10 + 2 * MaxAnswers + n, q.feedback.value(n));
        if (kinds) {
            appender.set(kindField, itemKindName(q.key.kind));
            // The key text goes in the field right after the kind's.
            appender.set(kindField + 1, keyText(q.key));
        }
        appender.append();
    }
    appender.finish();
}

// True when both paths name one existing file, also through links.
bool sameFile(const QString& a, const QString& b)
{
    // A path that does not exist sets error and gives false, so a new output never matches.
    std::error_code error;
    return std::filesystem::equivalent(std::filesystem::path(a.toStdU16String()),
                                       std::filesystem::path(b.toStdU16String()), error) &&
           !error;
}

// The bank is built in a working folder beside the output; one that a killed run left behind holds a
// lock file that no live process holds (or none at all), and is removed by the next run.
const char* const WorkFolderTemplate = ".veldra-bank-XXXXXX";
const char* const WorkLockName = "bankc.lock";

void removeStaleWorkFolders(const QDir& outDir)
{
    // The six ? match the six X of WorkFolderTemplate.
    const QFileInfoList folders =
        outDir.entryInfoList({".veldra-bank-??????"}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& folder : folders) {
        QDir dir(folder.absoluteFilePath());
        QLockFile lock(dir.filePath(WorkLockName));
        // However long a live run takes, its lock is never taken for stale; only a dead owner's is.
        lock.setStaleLockTime(0);
        if (!lock.tryLock(0))
            continue;
        // The lock file is inside the folder, so it is released before the folder and all it holds
        // are removed.
        lock.unlock();
        dir.removeRecursively();
    }
}

} // namespace

// Nothing is written unless the whole bank checks clean. questionsWritten is zeroed first, so
// every failure leaves it at 0, and it is set only after the bank has been moved into place.
std::vector<CompileProblem> compileBank(const QString& jsonPath, const QString& pictureDir, const QString& outputPath,
                                        const Session& session, int* questionsWritten)
{
    if (questionsWritten)
        *questionsWritten = 0;
    const QString target = QFileInfo(outputPath).absoluteFilePath();
    // Tested before the file is read, on the absolute target, so a relative output naming the
    // source is caught as well.
    if (sameFile(target, jsonPath))
        return {{0, QString(), QString("the output %1 is the source file itself; name another output").arg(target)}};

    Checker checker(pictureDir);
    checker.checkFile(jsonPath);
    if (!checker.problems.empty())
        return checker.problems;
    // Pictures are known only after the check; the first question whose picture is the output is
    // the one reported.
    for (const Question& q : checker.questions)
        for (const QString& picture : {q.pict1, q.pict2})
            if (!picture.isEmpty() && sameFile(target, QDir(pictureDir).filePath(picture)))
                return {{q.id, QString(),
                         QString("the output %1 is the picture of this question; name another output").arg(target)}};
    const std::vector<CompileProblem> problems =
        buildBank(target, session, [&](Table& t) { writeQuestions(t, checker.questions); });
    if (problems.empty() && questionsWritten)
        *questionsWritten = int(checker.questions.size());
    return problems;
}

std::vector<CompileProblem> buildBank(const QString& outputPath, const Session& session,
                                      const std::function<void(Table&)>& write,
                                      const std::function<void(const QString& built)>& complete)
{
    // The order of tests: the target must not be a folder, a password must be given and the output
    // folder must exist, all before anything is written.
    const QString target = QFileInfo(outputPath).absoluteFilePath();
    if (QFileInfo(target).isDir())
        return {{0, QString(), QString("the output %1 is a folder, not a file").arg(target)}};
    if (!session.hasPassword())
        return {{0, QString(), "no table password was given to stamp the bank with"}};
    const QDir outDir = QFileInfo(target).absoluteDir();
    if (!outDir.exists())
        return {{0, QString(), QString("the output folder %1 does not exist").arg(outDir.path())}};

    // Old folders are cleared before this run makes its own, so its own folder is never among
    // them.
    removeStaleWorkFolders(outDir);
    QTemporaryDir work(outDir.filePath(WorkFolderTemplate));
    if (!work.isValid())
        return {
            {0, QString(), QString("cannot make a working folder in %1: %2").arg(outDir.path(), work.errorString())}};
    // Held while this run works, so a run beside it does not take the folder for a killed one's.
    QLockFile lock(work.filePath(WorkLockName));
    lock.tryLock(0);
    const QString built = work.filePath(bankTableDef().fileName);
    // A copy set active, so the caller's session is left as it was.
    Session own(session);
    own.setActive(true);
    try {
        createTableFile(built, own);
        Table t;
        t.setSession(&own);
        t.setTableName(built);
        t.open();
        Transaction transaction(t);
        // write runs inside the transaction, and complete gets the built file only after the table
        // is committed and closed.
        write(t);
        transaction.commit();
        t.close();
        if (complete)
            complete(built);
    } catch (const VeldraError& e) {
        // Any VeldraError while building becomes the one problem returned; the target has not been
        // touched yet.
        return {{0, QString(), e.message()}};
    }
    // The target is replaced in one step, so a reader sees the old bank or the new one, never half of one.
    try {
        saveFileMoved(target, built);
    } catch (const SaveError& e) {
        return {{0, QString(), QString("cannot replace %1: %2").arg(target, e.cause())}};
    }
    return {};
}

// Example: source "bank.json", id 3 and field "correct" give "bank.json: question 3, field
// correct: names a twice"; with id 0 and no field it is just "bank.json: " and the message.
QString describeProblem(const QString& sourceName, const CompileProblem& problem)
{
    QStringList where;
    if (problem.questionId > 0)
        where << QString("question %1").arg(problem.questionId);
    if (!problem.field.isEmpty())
        where << QString("field %1").arg(problem.field);
    if (where.isEmpty())
        return QString("%1: %2").arg(sourceName, problem.message);
    return QString("%1: %2: %3").arg(sourceName, where.join(", "), problem.message);
}
