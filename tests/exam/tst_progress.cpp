/*
 * Checks that building a 700-question All Questions exam moves the progress bar between 10 and 40
 * times, always upward. The window must be visible at each move after the first reset. When the
 * build ends, the window must be hidden again and the bar's maximum must equal the item count.
 */
#include "exam/ProgressUnit.h"
#include "exam/TestForm.h"
#include "fixtures/ProgramUnderTest.h"

#include <QProgressBar>
#include <QSignalSpy>
#include <QtTest>

// A long build keeps the progress window moving, without painting it once per item.
class TestProgress : public QObject {
    Q_OBJECT

private slots:
    void progressMovesDuringALongBuild();
};

void TestProgress::progressMovesDuringALongBuild()
{
    ProgramUnderTest program(sampleQuestions(700));
    program.showExamWindow();
    QList<int> seen;
    QList<bool> shown;
    // Each value change records the value and whether the progress window was visible at that
    // moment.
    connect(windows().ProgressForm->ProgressBar1, &QProgressBar::valueChanged, this, [&](int value) {
        seen << value;
        shown << windows().ProgressForm->isVisible();
    });
    program.start(windows().TestForm->AllQAct);
    QCOMPARE(windows().TestForm->session.ItemCount, 700);
    // At least 10 updates keep the bar moving, while at most 40 means far fewer repaints than the
    // 700 items.
    QVERIFY2(seen.size() >= 10 && seen.size() <= 40, qPrintable(QString::number(seen.size())));
    QVERIFY(std::is_sorted(seen.begin(), seen.end()));
    QVERIFY(!shown.mid(1).contains(false)); // the first is the reset before showing
    QCOMPARE(windows().ProgressForm->ProgressBar1->maximum(), 700);
    QVERIFY(!windows().ProgressForm->isVisible());
}

QTEST_MAIN(TestProgress)
#include "tst_progress.moc"
