#include "formats/CsvReader.h"

#include "formats/CategoryPath.h"
#include "formats/CsvCells.h"
#include "formats/KeyFormats.h"
#include "formats/LinkedPictures.h"
#include "formats/TextDecoding.h"

#include <QHash>
#include <QLocale>

#include <algorithm>
#include <array>

const QStringList& csvColumns()
{
    static const QStringList columns{"section", "question", "a",           "b",        "c",        "d",   "e",
                                     "f",       "correct",  "explanation", "exhibit1", "exhibit2", "type"};
    return columns;
}

namespace {

// The names the common Moodle CSV question plugins give the profile's columns: the question text,
// "Answer 1" and "Answer 2" holding the right letters (a second for a second right answer), or one
// "answer" beside a "choices" cell.
const QHash<QString, QString>& columnAliases()
{
    static const QHash<QString, QString> aliases{
        {"questiontext", "question"}, {"answer 1", "correct"}, {"answer", "correct"}, {"answer 2", "correct 2"}};
    return aliases;
}

// Columns of those layouts that hold nothing this program keeps (the question's name, Moodle's
// numbering and marks): left out without a remark.
bool isQuietColumn(const QString& name)
{
    static const QStringList quiet{"questionname",      "answernumbering",
                                   "correctfeedback",   "partiallycorrectfeedback",
                                   "incorrectfeedback", "defaultmark"};
    return quiet.contains(name);
}

// A true/false row's key written as a word: "Y", "N", "yes", "no", "T", "F", "true", "false".
std::optional<bool> trueFalseKey(const QString& cell)
{
    const QString word = cell.trimmed().toLower();
    if (word == "y" || word == "yes" || word == "t" || word == "true")
        return true;
    if (word == "n" || word == "no" || word == "f" || word == "false")
        return false;
    return std::nullopt;
}

// The keys named by a "correct" cell ("B", "A;C", "a, c", "AC"), or none when it names something else.
std::optional<std::array<bool, MaxAnswers>> keysOf(const QString& cell, QString* problem)
{
    std::array<bool, MaxAnswers> keys{};
    for (const QChar c : cell) {
        if (c == ';' || c == ',' || c.isSpace())
            continue;
        const QChar letter = c.toUpper();
        if (letter < 'A' || letter >= QChar('A' + MaxAnswers)) {
            *problem = QString("\"correct\" holds \"%1\", not letters A to F").arg(cell);
            return std::nullopt;
        }
        keys[letter.unicode() - 'A'] = true;
    }
    return keys;
}

// The kind a "type" cell names: empty, "choice", "multichoice" or "truefalse" for a choice question,
// else the kind's name ("shortanswer", "short answer", "short_answer" alike); none for another.
std::optional<ItemKind> kindOf(const QString& cell)
{
    // Most cells are empty, and name a choice question.
    if (cell.isEmpty())
        return ItemKind::Choice;
    QString name = cell.trimmed().toLower();
    name.remove(' ').remove('_').remove('-');
    if (name == "choice" || name == "multichoice" || name == "truefalse")
        return ItemKind::Choice;
    return itemKindFromName(name);
}

// The key of a question of another kind than choice from its answer cells, in the layout
// docs/question-formats.md gives; none with *problem saying why.
std::optional<ItemKey> keyOfCells(ItemKind kind, const QStringList& cells, const QString& correct, QString* problem)
{
    ItemKey key;
    key.kind = kind;
    for (const QString& cell : cells) {
        const QString text = cell.trimmed();
        if (text.isEmpty())
            continue;
        switch (kind) {
        case ItemKind::Choice:
            break;
        case ItemKind::ShortAnswer:
            key.accepted << text;
            break;
        case ItemKind::Numerical:
            if (const std::optional<NumericAnswer> value = numericAnswerFromText(text, problem))
                key.values.push_back(*value);
            else
                return std::nullopt;
            break;
        case ItemKind::Matching:
            if (!addMatchText(key, text)) {
                *problem = QString("the matching cell \"%1\" is not \"left -> right\"").arg(text);
                return std::nullopt;
            }
            break;
        case ItemKind::Ordering:
            key.order << text;
            break;
        }
    }
    // For a short answer "correct" says how the answers are compared.
    const QString compare = correct.trimmed().toLower();
    if (kind == ItemKind::ShortAnswer && !compare.isEmpty()) {
        if (compare != "case-sensitive" && compare != "case sensitive" && compare != "case") {
            *problem = QString("\"correct\" holds \"%1\": for a short answer it is empty or \"case-sensitive\"")
                           .arg(correct.trimmed());
            return std::nullopt;
        }
        key.caseSensitive = true;
    }
    return key;
}

// The first few names in quotes, then how many more.
QString namedColumns(const QStringList& names)
{
    constexpr int Named = 5;
    QStringList quoted;
    for (const QString& name : names.mid(0, Named))
        quoted << '"' + name + '"';
    QString text = quoted.join(", ");
    if (names.size() > Named)
        text += QString(" and %1 more").arg(QLocale(QLocale::English).toString(names.size() - Named));
    return text;
}

// The sheet's bytes as the rows are read from them: UTF-16 as the UTF-8 it holds; UTF-8 and
// Windows-1252 as they are.
struct SheetBytes {
    explicit SheetBytes(const QByteArray& bytes) : sheet(bytes)
    {
        if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
            const DecodedText decoded = decodeText(bytes);
            converted = decoded.text.toUtf8();
            sheet = converted;
            encoding = decoded.encoding;
        } else {
            utf8 = sheet.isValidUtf8();
            encoding = utf8 ? "UTF-8" : "Windows-1252";
        }
    }
    // sheet may point into converted: a copy would point into the original.
    SheetBytes(const SheetBytes&) = delete;
    SheetBytes& operator=(const SheetBytes&) = delete;
    CsvRows rows() const
    {
        return CsvRows(sheet, sniffCsvSeparator(sheet.startsWith("\xEF\xBB\xBF") ? sheet.sliced(3) : sheet), utf8);
    }

    QByteArray converted;
    QByteArrayView sheet;
    bool utf8 = true;
    QString encoding;
};

// Takes the question with its exhibits, read beside the sheet; a picture not there leaves the question
// without it, named in a remark.
void takeWithPictures(ImportedQuestion& q, const QString& exhibit1, const QString& exhibit2,
                      const SourcePictures& pictures, ImportResult& result)
{
    const QString first = exhibit1.trimmed();
    const QString second = exhibit2.trimmed();
    QStringList exhibits{first, second};
    exhibits.removeAll(QString());
    bool firstFound = false;
    bool firstAsked = first.isEmpty();
    QStringList missing;
    const QString problem = addLinkedPictures(
        exhibits,
        [&](const QString& name) {
            LinkedPicture linked = linkedPicture(pictures, name);
            if (!firstAsked)
                firstFound = linked.picture.has_value();
            firstAsked = true;
            return linked;
        },
        q, &missing);
    q.onlySecondExhibit = !second.isEmpty() && !firstFound && q.pictures.size() == 1;
    if (!problem.isEmpty()) {
        result.skip(q.line, problem);
        return;
    }
    takeWithRemarks(std::move(q), missing, QStringList(), result);
}

} // namespace

QStringList csvHeaderCells(const QByteArray& bytes)
{
    const SheetBytes sheet(bytes);
    CsvRows rows = sheet.rows();
    CsvRow header;
    if (!rows.next(header))
        return {};
    for (QString& cell : header.cells)
        cell = csvCellText(cell).trimmed();
    return header.cells;
}

CsvColumnChoice csvColumnsFromText(const QString& text, const QStringList& header, QString* problem)
{
    CsvColumnChoice chosen;
    for (const QString& part : text.split(',')) {
        if (part.trimmed().isEmpty())
            continue;
        const qsizetype eq = part.indexOf('=');
        const QString name = part.left(eq).trimmed().toLower();
        const QString column = part.mid(eq + 1).trimmed();
        if (eq < 0 || !csvColumns().contains(name)) {
            *problem =
                QString("\"%1\" does not name one of the columns %2").arg(part.trimmed(), csvColumns().join(", "));
            return {};
        }
        bool number = false;
        const int n = column.toInt(&number);
        const int index = number ? n - 1 : int(header.indexOf(column));
        if (index < 0 || index >= header.size()) {
            *problem = number ? QString("the sheet has no column %1: it has %2").arg(column).arg(header.size())
                              : QString("the sheet's header has no column \"%1\"").arg(column);
            return {};
        }
        chosen.insert(name, index);
    }
    if (chosen.isEmpty())
        *problem = "no column is chosen";
    return chosen;
}

ImportResult readCsv(const QByteArray& bytes, const SourcePictures& pictures, const QuestionReceiver& receiver,
                     const CsvColumnChoice& chosen)
{
    ImportResult result;
    result.receiver = receiver;
    const SheetBytes sheet(bytes);
    result.encoding = sheet.encoding;
    CsvRows rows = sheet.rows();
    CsvRow headerRow;
    if (!rows.next(headerRow)) {
        result.skip(1, "the sheet is empty: it needs a header row");
        return result;
    }
    for (const QString& cell : headerRow.cells)
        result.sheetHeader << csvCellText(cell).trimmed();
    QHash<QString, int> column = chosen;
    const QStringList& header = headerRow.cells;
    QStringList leftOut;
    QStringList twice;
    for (int i = 0; chosen.isEmpty() && i < header.size(); ++i) {
        const QString name = columnAliases().value(header[i].trimmed().toLower(), header[i].trimmed().toLower());
        if (isQuietColumn(name))
            continue;
        if (!csvColumns().contains(name) && name != "choices" && name != "correct 2")
            leftOut << header[i];
        else if (column.contains(name))
            twice << name;
        else
            column.insert(name, i);
    }
    // One note for each kind, however many columns it concerns: a sheet of a million columns is no
    // reason for a million lines.
    if (leftOut.size() == 1)
        result.remark(1, QString("the column \"%1\" is not one of the profile's and is left out").arg(leftOut[0]));
    else if (!leftOut.isEmpty())
        result.remark(1, QString("%1 columns are not the profile's and are left out: %2")
                             .arg(QLocale(QLocale::English).toString(leftOut.size()), namedColumns(leftOut)));
    if (twice.size() == 1)
        result.remark(1, QString("the column \"%1\" comes twice; the first is read").arg(twice[0]));
    else if (!twice.isEmpty())
        result.remark(1, QString("%1 columns come more than once; the first of each is read: %2")
                             .arg(QLocale(QLocale::English).toString(twice.size()), namedColumns(twice)));
    const bool choices = column.contains("choices");
    // A sheet with a "type" column may hold no choice question, and then needs no "correct".
    for (const char* required : {"question", "a", "b", "correct"})
        if (!column.contains(required) && !(choices && QByteArrayView(required).size() == 1) &&
            !(column.contains("type") && QByteArrayView(required) == "correct")) {
            result.skip(1, chosen.isEmpty() ? QString("the header row has no column \"%1\"").arg(required)
                                            : QString("no column is chosen for \"%1\"").arg(required));
            return result;
        }

    // Each column's place looked up once, not at every row.
    const auto at = [&](const QString& name) { return column.value(name, -1); };
    const int sectionAt = at("section"), questionAt = at("question"), explanationAt = at("explanation");
    const int typeAt = at("type"), correctAt = at("correct"), secondCorrectAt = at("correct 2");
    const int choicesAt = at("choices"), exhibit1At = at("exhibit1"), exhibit2At = at("exhibit2");
    std::array<int, MaxAnswers> answerAt;
    for (int n = 0; n < MaxAnswers; ++n)
        answerAt[n] = at(csvColumns()[2 + n]);
    // Rows of one section share its path, so that the categories they go to are told apart at once.
    QHash<QString, QStringList> sectionPaths;
    const QStringList trueFalseAnswers{"True", "False"};
    CsvRow row;
    while (rows.next(row)) {
        if (std::all_of(row.cells.cbegin(), row.cells.cend(), [](const QString& c) { return c.trimmed().isEmpty(); }))
            continue;
        // Only the last row can hold a quote never closed: it ran to the end of the text.
        if (rows.unclosedLine() > 0) {
            result.skip(rows.unclosedLine(), "a quoted cell is never closed");
            break;
        }
        if (row.cells.size() > header.size()) {
            result.skip(row.line,
                        QString("has %1 cells, the header names %2 columns").arg(row.cells.size()).arg(header.size()));
            continue;
        }
        const auto cell = [&](int i) { return i >= 0 && i < row.cells.size() ? csvCellText(row.cells[i]) : QString(); };
        ImportedQuestion q;
        q.line = row.line;
        const QString section = cell(sectionAt);
        auto path = sectionPaths.constFind(section);
        if (path == sectionPaths.constEnd())
            path = sectionPaths.insert(section, categoryPath(section));
        q.category = *path;
        q.text = cell(questionAt);
        q.explanation = cell(explanationAt);
        std::array<QString, MaxAnswers> answers;
        int last = -1;
        for (int n = 0; n < MaxAnswers; ++n) {
            answers[n] = cell(answerAt[n]);
            if (!answers[n].isEmpty())
                last = n;
        }
        for (int n = 0; n <= last; ++n)
            q.answers << answers[n];
        const QString type = cell(typeAt);
        const std::optional<ItemKind> kind = kindOf(type);
        if (!kind) {
            result.skip(row.line,
                        QString("the type \"%1\" is none this program takes: choice, shortanswer, numerical, "
                                "matching or ordering")
                            .arg(type.trimmed()),
                        q.text);
            continue;
        }
        if (*kind != ItemKind::Choice) {
            QString problem;
            const std::optional<ItemKey> key = keyOfCells(*kind, q.answers, cell(correctAt), &problem);
            if (!key) {
                result.skip(row.line, problem, q.text);
                continue;
            }
            q.answers.clear();
            q.key = *key;
            takeWithPictures(q, cell(exhibit1At), cell(exhibit2At), pictures, result);
            continue;
        }
        if (choices && q.answers.isEmpty()) {
            for (const QString& choice : cell(choicesAt).split(';'))
                if (!choice.trimmed().isEmpty())
                    q.answers << choice.trimmed();
            last = int(q.answers.size()) - 1;
        }
        const QString correct = (cell(correctAt) + ' ' + cell(secondCorrectAt)).trimmed();
        // A true/false row: no answers, or True and False, and its key as a word.
        const std::optional<bool> trueKey =
            q.answers.isEmpty() || q.answers == trueFalseAnswers ? trueFalseKey(correct) : std::nullopt;
        const bool trueFalse = trueKey.has_value();
        if (trueFalse) {
            q.answers = trueFalseAnswers;
            last = 1;
        }
        // In the "choices" layout the answer may be the right choice's own text.
        const qsizetype named = choices ? q.answers.indexOf(correct) : -1;
        QString problem;
        std::optional<std::array<bool, MaxAnswers>> keys;
        if (trueFalse || named >= 0) {
            keys = std::array<bool, MaxAnswers>{};
            (*keys)[trueFalse ? (*trueKey ? 0 : 1) : named] = true;
        } else {
            keys = keysOf(correct, &problem);
        }
        if (!keys) {
            result.skip(row.line, problem, q.text);
            continue;
        }
        q.keys = *keys;
        for (int n = last + 1; n < MaxAnswers; ++n)
            if (q.keys[n]) {
                problem = QString("\"correct\" names %1, which has no answer").arg(QChar('A' + n));
                break;
            }
        q.multiple = q.keyCount() > 1;
        if (!problem.isEmpty()) {
            result.skip(row.line, problem);
            continue;
        }
        takeWithPictures(q, cell(exhibit1At), cell(exhibit2At), pictures, result);
    }
    return result;
}
