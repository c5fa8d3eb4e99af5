// What a screen reader is told in every window of the program: no name keeps the "&" that marks an
// Alt letter. The test bank's texts hold no "&", so any "&" in a name comes from a caption.
#include "exam/TestForm.h"
#include "fixtures/ProgramUnderTest.h"
#include "grading/ScoreUnit.h"
#include "platform/Mnemonics.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QSet>
#include <QtTest>

namespace {

struct Named {
    QString name;
    QObject* object;
};

void collect(QAccessibleInterface* node, QSet<QAccessibleInterface*>& seen, QList<Named>& found)
{
    if (!node || !node->isValid() || seen.contains(node))
        return;
    seen.insert(node);
    found.append({node->text(QAccessible::Name), node->object()});
    for (int i = 0; i < node->childCount(); ++i)
        collect(node->child(i), seen, found);
}

// Every name below every window, menus and their items included.
QList<Named> everyName()
{
    QSet<QAccessibleInterface*> seen;
    QList<Named> found;
    for (QWidget* window : QApplication::topLevelWidgets())
        collect(QAccessible::queryAccessibleInterface(window), seen, found);
    return found;
}

QStringList withAmpersand(const QList<Named>& names)
{
    QStringList bad;
    for (const Named& n : names)
        if (n.name.contains('&'))
            bad << QStringLiteral("%1 (%2)").arg(n.name, n.object ? n.object->metaObject()->className() : "?");
    return bad;
}

} // namespace

class TestAccessibleNames : public QObject {
    Q_OBJECT

private slots:
    void withoutMnemonics_data();
    void withoutMnemonics();
    void noNameKeepsALetterMark();
};

void TestAccessibleNames::withoutMnemonics_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<int>("letters");
    QTest::newRow("one letter") << "E&xit Exam" << "Exit Exam" << 1;
    QTest::newRow("two letters") << "&Take All &Questions" << "Take All Questions" << 2;
    QTest::newRow("ampersand of its own") << "Q && A" << "Q & A" << 0;
    QTest::newRow("both") << "&Q && A" << "Q & A" << 1;
    QTest::newRow("none") << "Grade Now" << "Grade Now" << 0;
    QTest::newRow("last character") << "R&" << "R&" << 0;
}

void TestAccessibleNames::withoutMnemonics()
{
    QFETCH(QString, caption);
    QFETCH(QString, plain);
    QFETCH(int, letters);
    QCOMPARE(::withoutMnemonics(caption), plain);
    QCOMPARE(mnemonicCount(caption), letters);
}

void TestAccessibleNames::noNameKeepsALetterMark()
{
    ProgramUnderTest program;
    program.showExamWindow();

    QList<Named> names = everyName();
    QStringList bad = withAmpersand(names);
    QVERIFY2(bad.isEmpty(), qPrintable(bad.join('\n')));
    const auto allQuestions = std::find_if(names.begin(), names.end(),
                                           [](const Named& n) { return n.object == windows().TestForm->AllQAct; });
    QVERIFY(allQuestions != names.end());
    QCOMPARE(allQuestions->name, QStringLiteral("Take All Questions"));

    // During an exam and in review other controls show; their names are clean as well.
    program.start(windows().TestForm->AllQAct);
    bad = withAmpersand(everyName());
    QVERIFY2(bad.isEmpty(), qPrintable(bad.join('\n')));
    program.modal = [](QDialog* window) {
        if (window == windows().ScoreForm)
            windows().ScoreForm->BitBtn1->click();
        return ModalResult::OK;
    };
    windows().TestForm->GradeButton->click();
    bad = withAmpersand(everyName());
    QVERIFY2(bad.isEmpty(), qPrintable(bad.join('\n')));
}

QTEST_MAIN(TestAccessibleNames)
#include "tst_accessiblenames.moc"
