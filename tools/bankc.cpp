// bankc SOURCE PICTURE_DIR OUTPUT.DAT: builds the question bank table from its JSON source or from a
// question file in an interchange format; bankc SOURCE OUTPUT.vexam makes an exam file of its own;
// bankc --export FORMAT BANK.DAT OUTPUT writes a bank out again.

#include "BankCompiler.h"
#include "BankImport.h"

#include "formats/TableExport.h"

#include "store/ExamFile.h"
#include "store/ProgramSession.h"
#include "store/Session.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>
#include <new>

namespace {

// Printed to stderr ahead of the problem's line whenever the arguments cannot be read. Its three
// forms match the three ways run goes: a source, a picture folder and a .DAT output; a source and
// an exam-file output with no folder; or --export.
const char* const Usage = "usage: bankc SOURCE PICTURE_DIR OUTPUT.DAT [--format gift|aiken|moodlexml|qti|csv|json]\n"
                          "             [--section \"CATEGORY=N\"]... [--default-section N] [--exam N]\n"
                          "             [--encoding NAME] [--columns \"question=COLUMN,a=COLUMN,...\"]\n"
                          "       bankc SOURCE OUTPUT.vexam [--format gift|aiken|moodlexml|qti|csv]\n"
                          "             [--section \"CATEGORY=NAME\"]... [--title TITLE] [--code CODE]\n"
                          "             [--pass REQUIRED/TOP | --pass PERCENT%] [--minutes N] [--exam N]\n"
                          "       bankc --export gift|aiken|moodlexml|qti|csv|json BANK.DAT OUTPUT\n";

// A JSON source is the bank's own; everything else goes through the interchange readers.
bool isJsonSource(const QString& path)
{
    // When the file cannot be opened, the suffix decides, compared without case, so "bank.JSON"
    // still counts as the bank's own source.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QFileInfo(path).suffix().compare("json", Qt::CaseInsensitive) == 0;
    // Only the first 4096 bytes are looked at. A UTF-8 byte order mark is dropped first so that it
    // does not hide a leading brace.
    QByteArray start = file.read(4096);
    if (start.startsWith("\xEF\xBB\xBF"))
        start = start.mid(3);
    // The bank's source is an object of named members; a GIFT file may start with an answer block.
    start = start.trimmed();
    if (!start.startsWith('{'))
        return false;
    // After the brace, a quoted member name, a closing brace or nothing further in the bytes read
    // means the bank's own object. Anything else, such as the GIFT answer "{=yes ~no}", goes to
    // the interchange readers.
    const QByteArray inside = start.mid(1).trimmed();
    return inside.isEmpty() || inside.startsWith('"') || inside.startsWith('}');
}

// compileBank gives back its problems and fills written with the count. Each problem is printed on
// stderr under the source's file name, and the result is 1 when there is any problem, else 0 with
// the count on stdout.
int compileJson(const QString& source, const QString& pictureDir, const QString& output, const Session& session)
{
    QTextStream err(stderr);
    int written = 0;
    const std::vector<CompileProblem> problems = compileBank(source, pictureDir, output, session, &written);
    const QString sourceName = QFileInfo(source).fileName();
    for (const CompileProblem& p : problems)
        err << describeProblem(sourceName, p) << '\n';
    if (!problems.empty()) {
        // The noun follows the count: one problem reads "1 problem", three read "3 problems".
        err << QString("bankc: %1 not written: %2 %3\n")
                   .arg(output)
                   .arg(problems.size())
                   .arg(problems.size() == 1 ? "problem" : "problems");
        return 1;
    }
    QTextStream(stdout) << QString("bankc: %1 questions written to %2\n").arg(written).arg(output);
    return 0;
}

// A whole number from min to max inclusive, or nothing. Text that does not convert and values
// outside the range both give nothing: number("7", 1, 6) is empty, number("6", 1, 6) is 6.
std::optional<int> number(const QString& text, int min, int max)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    return ok && n >= min && n <= max ? std::optional<int>(n) : std::nullopt;
}

bool isExamFile(const QString& output)
{
    // Only the output's suffix decides, without case; the file's content plays no part.
    return QFileInfo(output).suffix().compare(ExamFileSuffix, Qt::CaseInsensitive) == 0;
}

// "700/1000" or "70%" (of 1000); an empty text when sound, else what is wrong.
QString readPassMark(const QString& value, ExamFileOptions& exam)
{
    const QString text = value.trimmed();
    // A per cent is always set on a scale of 1000: "70%" gives 70, so the required score is 700 of
    // 1000. The range 1 to 100 keeps the required score between 10 and 1000.
    if (text.endsWith('%')) {
        const std::optional<int> percent = number(text.chopped(1).trimmed(), 1, 100);
        if (!percent)
            return QString("--pass %1: give a per cent from 1 to 100").arg(value);
        exam.scaleTop = 1000;
        exam.requiredScore = *percent * 10;
        return QString();
    }
    // section('/', 1) takes everything after the first slash, and the required part must lie from
    // 1 to top. "700/1000" is taken, while "800/700" is refused because 800 is above its top.
    const std::optional<int> top = number(text.section('/', 1).trimmed(), 1, MaxScaleTop);
    const std::optional<int> required = top ? number(text.section('/', 0, 0).trimmed(), 1, *top) : std::nullopt;
    // Text with no slash, or with several, is refused here. With no slash the top part is empty
    // anyway.
    if (text.count('/') != 1 || !required)
        return QString("--pass %1: give it as \"REQUIRED/TOP\" (as 700/1000, TOP up to %2) or as a per cent (70%)")
            .arg(value)
            .arg(MaxScaleTop);
    exam.scaleTop = *top;
    exam.requiredScore = *required;
    return QString();
}

// Reads the options after the program's name; an empty text when they are sound, else what is wrong.
QString readOptions(const QStringList& args, BankImportOptions& options, bool& json)
{
    // Works in two passes. The first gathers the plain arguments and the option/value pairs; the
    // second applies the options once the last plain argument shows whether the output is an exam
    // file, since --section means different things in each case. Options may therefore stand
    // before, between or after the plain arguments.
    QStringList positional;
    QList<std::pair<QString, QString>> given;
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (!a.startsWith("--")) {
            positional << a;
            continue;
        }
        // Every option takes a value. The word after an option is always taken as its value, even
        // when it starts with "--".
        static const QStringList withValue{"--format", "--section", "--default-section", "--exam",     "--title",
                                           "--code",   "--pass",    "--minutes",         "--encoding", "--columns"};
        if (!withValue.contains(a))
            return QString("%1 is not an option").arg(a);
        if (i + 1 >= args.size())
            return QString("%1 needs a value").arg(a);
        given.append({a, args[++i]});
    }
    const bool exam = !positional.isEmpty() && isExamFile(positional.last());
    if (exam && positional.size() != 2)
        return "name the source and the exam file: an exam file carries its pictures";
    if (!exam && positional.size() != 3)
        return "name the source, the picture folder and the output";
    // Made before the options are applied, so the exam-only branches below can write through
    // options.examFile.
    if (exam)
        options.examFile = ExamFileOptions();
    for (const auto& [a, value] : given) {
        if (a == "--format") {
            json = value.compare("json", Qt::CaseInsensitive) == 0;
            // A later --format replaces an earlier one, since each sets both json and format
            // again.
            options.format = formatForOption(value);
            if (!json && !options.format)
                return QString("--format %1: use one of %2, json").arg(value, formatOptions().join(", "));
        } else if (a == "--section" && exam) {
            // The last '=' splits, so a category holding '=' keeps it: "Net=Basics=2" names
            // category "Net=Basics" and section 2. An '=' at the start, or none at all, is
            // refused.
            const int eq = value.lastIndexOf('=');
            if (eq <= 0 || value.mid(eq + 1).trimmed().isEmpty())
                return QString("--section \"%1\": give it as \"CATEGORY=NAME\"").arg(value);
            options.examFile->sectionNames.insert(value.left(eq).trimmed(), value.mid(eq + 1).trimmed());
        } else if (a == "--section") {
            const int eq = value.lastIndexOf('=');
            // For a bank, the part after '=' must be a section from 1 to 6; eq > 0 also refuses an
            // empty category.
            const std::optional<int> section = eq > 0 ? number(value.mid(eq + 1), 1, 6) : std::nullopt;
            if (!section)
                return QString("--section \"%1\": give it as \"CATEGORY=N\" with N from 1 to 6").arg(value);
            options.sections.insert(value.left(eq).trimmed(), *section);
        } else if (a == "--default-section") {
            if (exam)
                return "--default-section: an exam file's sections are its categories; name them with --section";
            const std::optional<int> section = number(value, 1, 6);
            if (!section)
                return QString("--default-section %1: give a section from 1 to 6").arg(value);
            options.defaultSection = *section;
        } else if (a == "--encoding") {
            options.encoding = value;
        } else if (a == "--columns") {
            options.columns = value;
        } else if (a == "--exam") {
            // Taken for both kinds of output.
            const std::optional<int> practice = number(value, 1, 7);
            if (!practice)
                return QString("--exam %1: give a practice exam from 1 (A) to 7 (G)").arg(value);
            options.exam = *practice;
        } else if (!exam) {
            return QString("%1 is for an exam file: name an output ending in .%2").arg(a, ExamFileSuffix);
        } else if (a == "--title") {
            options.examFile->title = value;
        } else if (a == "--code") {
            options.examFile->code = value;
        } else if (a == "--pass") {
            if (const QString problem = readPassMark(value, *options.examFile); !problem.isEmpty())
                return problem;
        } else {
            // Only --minutes reaches this branch, since the list of options that take a value
            // admits no other name.
            const std::optional<int> minutes = number(value, 1, MaxExamMinutes);
            if (!minutes)
                return QString("--minutes %1: give the minutes of a full sitting, from 1 to %2")
                    .arg(value)
                    .arg(MaxExamMinutes);
            options.examFile->minutes = *minutes;
        }
    }
    // The count checks above ensure these arguments exist. An exam file has no picture folder
    // because its pictures go inside it.
    options.source = positional[0];
    options.pictureDir = exam ? QString() : positional[1];
    options.output = positional.last();
    return QString();
}

int run(const QStringList& args)
{
    QTextStream err(stderr);
    QTextStream out(stdout);

    // The session is opened with the table password before any branch, since exporting and both
    // ways of building use it.
    Session session(SessionName);
    session.addPassword(TablePassword);
    session.setActive(true);

    if (args.size() > 1 && args[1] == "--export") {
        // The program name, --export, the format, the bank and the output make exactly five
        // arguments. The format is lowercased before use.
        if (args.size() != 5) {
            err << Usage;
            return 2;
        }
        // Nothing of the user's beside the output is replaced: the problem names it.
        const TableExportOutcome outcome = exportTable(args[2].toLower(), args[3], args[4], session, std::nullopt,
                                                       [](const QString&) { return false; });
        for (const QString& line : outcome.report)
            out << line << '\n';
        for (const QString& problem : outcome.problems)
            err << "bankc: " << problem << '\n';
        return outcome.problems.isEmpty() ? 0 : 1;
    }

    BankImportOptions options;
    bool json = false;
    // Argument problems end with code 2, as a wrong --export count does; problems met while
    // building end with 1.
    if (const QString problem = readOptions(args, options, json); !problem.isEmpty()) {
        err << Usage << "bankc: " << problem << '\n';
        return 2;
    }
    // The JSON compiler is used when --format json is given, or when no format is given and the
    // content looks like the bank's own. A named interchange format skips the content test.
    if (json || (!options.format && isJsonSource(options.source))) {
        if (options.examFile) {
            err << "bankc: an exam file is made from a question file (GIFT, Moodle XML, Aiken, CSV or QTI), whose "
                   "categories become its sections; the bank's JSON source has none\n";
            return 2;
        }
        return compileJson(options.source, options.pictureDir, options.output, session);
    }

    const BankImportOutcome outcome = importBank(options, session);
    for (const QString& line : outcome.report)
        out << line << '\n';
    // Flushed before the problems go to stderr, so the report comes out first when both streams go
    // to the same place.
    out.flush();
    for (const QString& problem : outcome.problems)
        err << "bankc: " << problem << '\n';
    if (!outcome.written) {
        err << QString("bankc: %1 not written\n").arg(options.output);
        return 1;
    }
    out << QString("bankc: written to %1\n").arg(options.output);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // An application object, so picture formats that come as plugins can be read too.
    QCoreApplication app(argc, argv);
    try {
        return run(app.arguments());
    } catch (const std::bad_alloc&) {
        // What this run wrote is taken back on the way here, and the output is left as it was.
        std::fputs("bankc: there is not enough memory for this source; nothing was written\n", stderr);
        return 1;
    }
}
