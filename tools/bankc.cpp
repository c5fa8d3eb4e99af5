// bankc SOURCE PICTURE_DIR OUTPUT.DAT: builds the question bank table from its JSON source or from a
// question file in an interchange format; bankc --export FORMAT BANK.DAT OUTPUT writes a bank out again.

#include "BankCompiler.h"
#include "BankImport.h"

#include "formats/TableExport.h"

#include "store/ProgramSession.h"
#include "store/Session.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>
#include <new>

namespace {

const char* const Usage = "usage: bankc SOURCE PICTURE_DIR OUTPUT.DAT [--format gift|aiken|moodlexml|qti|csv|json]\n"
                          "             [--section \"CATEGORY=N\"]... [--default-section N] [--exam N]\n"
                          "       bankc --export gift|aiken|moodlexml|qti|csv|json BANK.DAT OUTPUT\n";

// A JSON source is the bank's own; everything else goes through the interchange readers.
bool isJsonSource(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QFileInfo(path).suffix().compare("json", Qt::CaseInsensitive) == 0;
    QByteArray start = file.read(4096);
    if (start.startsWith("\xEF\xBB\xBF"))
        start = start.mid(3);
    // The bank's source is an object of named members; a GIFT file may start with an answer block.
    start = start.trimmed();
    if (!start.startsWith('{'))
        return false;
    const QByteArray inside = start.mid(1).trimmed();
    return inside.isEmpty() || inside.startsWith('"') || inside.startsWith('}');
}

int compileJson(const QString& source, const QString& pictureDir, const QString& output, const Session& session)
{
    QTextStream err(stderr);
    int written = 0;
    const std::vector<CompileProblem> problems = compileBank(source, pictureDir, output, session, &written);
    const QString sourceName = QFileInfo(source).fileName();
    for (const CompileProblem& p : problems)
        err << describeProblem(sourceName, p) << '\n';
    if (!problems.empty()) {
        err << QString("bankc: %1 not written: %2 %3\n")
                   .arg(output)
                   .arg(problems.size())
                   .arg(problems.size() == 1 ? "problem" : "problems");
        return 1;
    }
    QTextStream(stdout) << QString("bankc: %1 questions written to %2\n").arg(written).arg(output);
    return 0;
}

std::optional<int> number(const QString& text, int min, int max)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    return ok && n >= min && n <= max ? std::optional<int>(n) : std::nullopt;
}

// Reads the options after the three names; an empty text when they are sound, else what is wrong.
QString readOptions(const QStringList& args, BankImportOptions& options, bool& json)
{
    QStringList positional;
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "--format" || a == "--section" || a == "--default-section" || a == "--exam") {
            if (!hasValue)
                return QString("%1 needs a value").arg(a);
            const QString value = args[++i];
            if (a == "--format") {
                json = value.compare("json", Qt::CaseInsensitive) == 0;
                options.format = formatForOption(value);
                if (!json && !options.format)
                    return QString("--format %1: use one of %2, json").arg(value, formatOptions().join(", "));
            } else if (a == "--section") {
                const int eq = value.lastIndexOf('=');
                const std::optional<int> section = eq > 0 ? number(value.mid(eq + 1), 1, 6) : std::nullopt;
                if (!section)
                    return QString("--section \"%1\": give it as \"CATEGORY=N\" with N from 1 to 6").arg(value);
                options.sections.insert(value.left(eq).trimmed(), *section);
            } else if (a == "--default-section") {
                const std::optional<int> section = number(value, 1, 6);
                if (!section)
                    return QString("--default-section %1: give a section from 1 to 6").arg(value);
                options.defaultSection = *section;
            } else {
                const std::optional<int> exam = number(value, 1, 7);
                if (!exam)
                    return QString("--exam %1: give a practice exam from 1 (A) to 7 (G)").arg(value);
                options.exam = *exam;
            }
        } else if (a.startsWith("--")) {
            return QString("%1 is not an option").arg(a);
        } else {
            positional << a;
        }
    }
    if (positional.size() != 3)
        return "name the source, the picture folder and the output";
    options.source = positional[0];
    options.pictureDir = positional[1];
    options.output = positional[2];
    return QString();
}

int run(const QStringList& args)
{
    QTextStream err(stderr);
    QTextStream out(stdout);

    Session session(SessionName);
    session.addPassword(TablePassword);
    session.setActive(true);

    if (args.size() > 1 && args[1] == "--export") {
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
    if (const QString problem = readOptions(args, options, json); !problem.isEmpty()) {
        err << Usage << "bankc: " << problem << '\n';
        return 2;
    }
    if (json || (!options.format && isJsonSource(options.source)))
        return compileJson(options.source, options.pictureDir, options.output, session);

    const BankImportOutcome outcome = importBank(options, session);
    for (const QString& line : outcome.report)
        out << line << '\n';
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
