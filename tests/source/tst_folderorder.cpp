#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QtTest>

namespace {

// The folders of src/ and the ones each may include besides itself. A folder builds only on those
// below it, so none reaches up into a part that builds on it.
const QMap<QString, QStringList> Allowed = {
    // the table store: SQLite under the program's table interface
    {"store", {}},
    // widgets, dialogs, paths and clocks over the store; its own library
    {"platform", {"store"}},
    // question interchange: readers and writers of other tools' formats, no widgets
    {"formats", {"store"}},
    // the stored settings and the options dialog
    {"settings", {"platform", "store"}},
    // the editor of the user's own questions
    {"sampler", {"formats", "platform", "store"}},
    // the exam window: starts, set preparation, items, answering, clock, exhibits
    {"exam", {"settings", "platform", "store"}},
    // grading, the score, review and note windows: built on the exam window
    {"grading", {"exam", "platform", "store"}},
    // the study engine: memory per question, review plan, readiness forecast; no widgets
    {"study", {"grading", "platform", "store"}},
    // the score history and the section drill: built on grading
    {"history", {"study", "grading", "exam", "platform", "store"}},
    // start-up and the start window: makes every window and wires them to each other
    {"shell", {"history", "study", "grading", "exam", "sampler", "settings", "platform", "store"}},
    // main.cpp
    {"", {"shell", "platform"}},
};

} // namespace

class TestFolderOrder : public QObject {
    Q_OBJECT

private slots:
    void includesFollowTheOrder();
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

QTEST_MAIN(TestFolderOrder)
#include "tst_folderorder.moc"
