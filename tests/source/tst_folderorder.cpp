#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

#include <cxxabi.h>

#include <cstdlib>

namespace {

// The folders of src/ and the ones each may include besides itself. A folder builds only on those
// below it, so none reaches up into a part that builds on it.
const QMap<QString, QStringList> Allowed = {
    // the table store: SQLite under the program's table interface
    {"store", {}},
    // widgets, dialogs, paths and clocks over the store
    {"platform", {"store"}},
    // question interchange: readers and writers of other tools' formats, no widgets
    {"formats", {"store"}},
    // the study engine: memory per question, review plan, readiness forecast; no widgets
    {"study", {"store"}},
    // the stored settings and the options dialog
    {"settings", {"platform", "store"}},
    // the editor of the user's own questions
    {"sampler", {"formats", "platform", "store"}},
    // the exam window and its session: starts, set preparation, items, answering, clock, exhibits
    {"exam", {"settings", "platform", "store"}},
    // grading, the score, review and note windows: built on the exam session
    {"grading", {"exam", "platform", "store"}},
    // the score history and the section drill: built on grading
    {"history", {"study", "grading", "exam", "platform", "store"}},
    // start-up and the start window: makes every window and wires them to each other
    {"shell", {"history", "study", "grading", "exam", "sampler", "settings", "platform", "store"}},
    // main.cpp
    {"", {"shell", "platform"}},
};

// The folders a folder's library links: those it may build on, and theirs in turn, and itself.
QSet<QString> linkedFolders(const QString& folder)
{
    QSet<QString> linked{folder};
    QStringList next{folder};
    while (!next.isEmpty())
        for (const QString& below : Allowed.value(next.takeFirst()))
            if (!linked.contains(below)) {
                linked.insert(below);
                next << below;
            }
    return linked;
}

QString demangled(const QString& symbol)
{
    int status = 0;
    char* plain = abi::__cxa_demangle(symbol.toLatin1().constData(), nullptr, nullptr, &status);
    const QString text = status == 0 && plain ? QString::fromLatin1(plain) : symbol;
    std::free(plain);
    return text;
}

// One symbol of an object file in a folder's library, as nm lists it.
struct ObjectSymbol {
    QString object;
    QString name;
    bool defined = false;
};

std::vector<ObjectSymbol> librarySymbols(const QString& library)
{
    QProcess nm;
    nm.start(QStringLiteral(VELDRA_NM), {"-g", "-P", "-A", library});
    if (!nm.waitForFinished(60000) || nm.exitStatus() != QProcess::NormalExit || nm.exitCode() != 0)
        qFatal("nm could not list %s: %s", qPrintable(library), nm.readAllStandardError().constData());
    // "libveldra_exam.a[TestForm.cpp.o]: _ZN9TTestForm12ExamControlsEv T 0 4f"
    static const QRegularExpression line(QStringLiteral(R"(^.*\[(.+)\]: (\S+) (\S))"));
    std::vector<ObjectSymbol> symbols;
    for (const QByteArray& text : nm.readAllStandardOutput().split('\n')) {
        const QRegularExpressionMatch m = line.match(QString::fromLatin1(text));
        if (!m.hasMatch())
            continue;
        const QString type = m.captured(3);
        // U is a use; a weak reference (w, v) is neither a use nor a definition.
        if (type == "w" || type == "v")
            continue;
        symbols.push_back({m.captured(1), m.captured(2), type != "U"});
    }
    return symbols;
}

} // namespace

class TestFolderOrder : public QObject {
    Q_OBJECT

private slots:
    void includesFollowTheOrder();
    void objectFilesFollowTheOrder();
};

void TestFolderOrder::includesFollowTheOrder()
{
    const QString src = QStringLiteral(VELDRA_SOURCE_DIR "/src");
    const QRegularExpression include(QStringLiteral(R"(^\s*#\s*include\s*"([^"/]+)/)"));
    QStringList wrong;
    bool sawAFile = false;
    QDirIterator files(src, {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString relative = QDir(src).relativeFilePath(path);
        const QString folder = relative.contains('/') ? relative.section('/', 0, 0) : QString();
        if (!Allowed.contains(folder)) {
            wrong << relative + ": the folder is not in the list";
            continue;
        }
        QFile file(path);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
        sawAFile = true;
        int lineNumber = 0;
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine());
            ++lineNumber;
            const QRegularExpressionMatch m = include.match(line);
            if (!m.hasMatch())
                continue;
            const QString target = m.captured(1);
            if (target != folder && !Allowed[folder].contains(target))
                wrong << QStringLiteral("%1:%2: %3 -> %4").arg(relative).arg(lineNumber).arg(folder, target);
        }
    }
    QVERIFY(sawAFile);
    QVERIFY2(wrong.isEmpty(), qPrintable("\n" + wrong.join('\n')));
}

// Includes are not all: a folder could call a function a folder above it defines, declared by hand or
// through a header of its own. Every object file of each folder's library is read: what it uses must
// be defined in its own folder or one it builds on, never only in a folder above.
void TestFolderOrder::objectFilesFollowTheOrder()
{
    QMap<QString, std::vector<ObjectSymbol>> symbols;
    QMap<QString, QSet<QString>> defined;
    for (const QString& entry : QStringLiteral(VELDRA_FOLDER_LIBRARIES).split('|')) {
        const QString folder = entry.section('=', 0, 0);
        QVERIFY2(Allowed.contains(folder), qPrintable(folder));
        symbols[folder] = librarySymbols(entry.section('=', 1));
        for (const ObjectSymbol& s : symbols[folder])
            if (s.defined)
                defined[folder].insert(s.name);
    }
    QCOMPARE(symbols.size(), Allowed.size() - 1); // every folder of src/ but main.cpp's
    QStringList wrong;
    for (auto f = symbols.cbegin(); f != symbols.cend(); ++f) {
        const QSet<QString> linked = linkedFolders(f.key());
        QVERIFY2(!symbols[f.key()].empty(), qPrintable(f.key()));
        for (const ObjectSymbol& s : f.value()) {
            if (s.defined)
                continue;
            bool below = false;
            for (const QString& folder : linked)
                below = below || defined[folder].contains(s.name);
            if (below)
                continue;
            for (auto above = defined.cbegin(); above != defined.cend(); ++above)
                if (above.value().contains(s.name))
                    wrong << QStringLiteral("%1/%2 uses %3, which only %4 defines")
                                 .arg(f.key(), s.object, demangled(s.name), above.key());
        }
    }
    QVERIFY2(wrong.isEmpty(), qPrintable("\n" + wrong.join('\n')));
}

QTEST_MAIN(TestFolderOrder)
#include "tst_folderorder.moc"
