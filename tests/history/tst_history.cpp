/*
 * Tests the exam program's score history: the pure helpers that rank sections, round minutes,
 * write CSV, lay out chart points and describe the chart, and the whole path from grading an exam
 * in the exam window through the history file to the history window. The GradedExams fixture
 * drives a ProgramUnderTest by putting a lambda on program.modal that answers whichever dialog
 * opens, while program.answers scripts message-box replies and program.messages captures their
 * texts. Records reach the file either by taking practice exam A through the widgets or by calling
 * HistoryFile directly on the same session. HistoryFile::read then returns them newest first.
 * Seams for the clock, the file dialog and a file size limit let tests fix the time, choose the
 * export path and make writes fail.
 */
#include "exam/DrillTitles.h"
#include "exam/NameUnit.h"
#include "exam/TestForm.h"
#include "fixtures/FileSizeLimit.h"
#include "fixtures/Fixtures.h"
#include "fixtures/ProgramUnderTest.h"
#include "grading/ScoreUnit.h"
#include "history/ExamHistory.h"
#include "history/HistoryFile.h"
#include "history/ScoreChartData.h"
#include "history/ScoreHistoryUnit.h"
#include "platform/Clock.h"
#include "store/Fields.h"

#include <QAction>
#include <QChart>
#include <QChartView>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QHeaderView>
#include <QTabWidget>
#include <QtTest>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

// A result with these per-cent figures for sections 1 to 6; -1 means no items in that section.
ExamResult withSections(std::array<int, 6> percentages)
{
    ExamResult r;
    // Index s stands for section s + 1. A negative figure leaves that section default-constructed,
    // which the standings cases treat as a section the exam did not touch. A kept section gets 10
    // items and percentage / 10 correct, so 50 becomes 10 items, 5 correct, 50 %, and 45 would
    // give 4 correct by integer division.
    for (int s = 0; s < 6; ++s)
        if (percentages[s] >= 0)
            r.sections[s] = SectionEntry{10, percentages[s] / 10, percentages[s]};
    return r;
}

// Reads RFC 4180 text back into rows of fields.
QList<QStringList> parseCsv(const QString& text)
{
    QList<QStringList> rows;
    QStringList row;
    QString field;
    // True between an opening and a closing quote. Inside quotes every character is kept, commas
    // and line breaks included, so a name holding a comma or a newline stays one field.
    bool quoted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // A doubled quote inside a quoted field stands for one literal quote, so the pair is
            // consumed together.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            // A quote opens quoted mode wherever it appears in an unquoted field. The quote
            // characters themselves are never stored.
            quoted = true;
        } else if (c == ',') {
            row << field;
            field.clear();
        } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            row << field;
            rows << row;
            row.clear();
            field.clear();
            ++i;
        } else {
            field += c;
        }
    }
    // A row is only pushed when CRLF follows it, so text that does not end in CRLF loses its last
    // row. csvReadsBack therefore checks the ending first.
    return rows;
}

// The sample bank: practice exam A holds questions 1, 8 and 15 (sections 1, 2, 3), keyed b.
struct GradedExams {
    // Every fixture starts with the exam window shown, before any exam is begun.
    GradedExams() { program.showExamWindow(); }

    // Takes practice exam A answering the first `right` items correctly, then grades it.
    void takeExamA(int right, const QString& name = QStringLiteral("Ann"))
    {
        // The name form gets the candidate's name and every other dialog goes to
        // confirmStartDialog. The name is captured by value because the hook stays installed after
        // this call returns.
        program.modal = [name](QDialog* window) {
            if (window == windows().NameForm)
                windows().NameForm->NameEdit->setText(name);
            return confirmStartDialog(window);
        };
        program.start(windows().TestForm->Action[0]);
        // RadioButton[1] is the keyed answer b and RadioButton[0] a wrong one. Items are answered
        // in order, so with right = 2 of 3 the first two are correct and the third wrong, which
        // grades to 667.
        for (int i = 0; i < windows().TestForm->session.ItemCount; ++i) {
            (i < right ? windows().TestForm->RadioButton[1] : windows().TestForm->RadioButton[0])->click();
            windows().TestForm->NextButton->click();
        }
        // The score window is left as a user leaves it, by "&View Answers".
        program.modal = [this](QDialog* window) {
            // Every dialog that grading opens is recorded, so tests can check that only the score
            // window appeared and how often. Returning OK also accepts any dialog other than the
            // score window.
            shown << window;
            if (window == windows().ScoreForm)
                windows().ScoreForm->BitBtn1->click();
            return ModalResult::OK;
        };
        windows().TestForm->GradeButton->click();
    }

    // Leaves the graded exam so that another can be started. While an exam runs, Action[1] and
    // RandAct stay disabled, as historyIsOpenDuringAnExam shows.
    void exitExam() { windows().TestForm->Button3->click(); }

    // Reads the file through a fresh HistoryFile on the exam window's session. This bypasses the
    // history window, so it shows exactly what was stored, newest first.
    std::vector<ExamResult> history() const { return HistoryFile(windows().TestForm->session.DBISAMSession1).read(); }

    // Opens the history window and does what the test wants while it is up.
    void openHistory(std::function<void()> whileShown)
    {
        // Dialogs other than the history window, such as the name form when a drill starts, fall
        // through to confirmStartDialog. The history window's modal result is mapped from its
        // QDialog result.
        program.modal = [whileShown](QDialog* window) {
            if (window != windows().ScoreHistoryForm)
                return confirmStartDialog(window);
            // The window is shown while whileShown runs, so layouts, viewport rectangles and
            // isVisible checks in the tests see real geometry.
            window->show();
            whileShown();
            window->hide();
            return window->result() == QDialog::Accepted ? ModalResult::OK : ModalResult::Cancel;
        };
        // When the history cannot be read the window is never opened, so whileShown never runs.
        // unreadableHistoryNeverBlocksAnExam relies on this.
        windows().TestForm->ScoreHistory1->trigger();
        // Puts the default hook back, so dialogs opened later in a test are not routed to this
        // whileShown.
        program.modal = confirmStartDialog;
    }

    ProgramUnderTest program;
    // This list is never cleared. The grading hook stays installed after takeExamA returns, so a
    // later click on Grade during review also appends here.
    QList<QDialog*> shown; // the windows grading showed
};

// A sound record of practice exam A graded on 1 March 2026 at this hour.
ExamResult recordAt(const QString& name, int hour)
{
    // Only sections 1 and 2 are filled, with 10 of 10 and 5 of 10 correct. The totals agree with
    // them: 20 items, 15 correct, 750 of 1000. That makes this a record the validity checks
    // accept, and the hour alone sets its place in date order.
    ExamResult r = withSections({100, 50, -1, -1, -1, -1});
    r.candidateName = name;
    r.examTitle = QStringLiteral("Practice Exam A");
    r.gradedAt = QDateTime(QDate(2026, 3, 1), QTime(hour, 0));
    r.items = 20;
    r.correct = 15;
    r.score = 750;
    return r;
}

// Candidate names in the order given, used to compare stored or returned order as one list.
QStringList namesIn(const std::vector<ExamResult>& results)
{
    QStringList names;
    for (const ExamResult& r : results)
        names << r.candidateName;
    return names;
}

// Column 1 of the history list holds the candidate name. Rows are read top to bottom, as the
// window shows them.
QStringList namesListed()
{
    QStringList names;
    for (int i = 0; i < windows().ScoreHistoryForm->historyList->topLevelItemCount(); ++i)
        names << windows().ScoreHistoryForm->historyList->topLevelItem(i)->text(1);
    return names;
}

} // namespace

// Each private slot is a QtTest case. A slot named X_data fills the table that X then runs once
// per row through QFETCH.
class TestHistory : public QObject {
    Q_OBJECT

private slots:
    void standings_data();
    void standings();
    void minutesUsed_data();
    void minutesUsed();
    void csvReadsBack();
    void chartPoints_data();
    void chartPoints();
    void gradedExamIsRecordedOnce();
    void cancelledGradingRecordsNothing();
    void unreadableHistoryNeverBlocksAnExam();
    void windowListsNewestFirst();
    void exportWritesTheList();
    void exportOnAFullDiskKeepsTheEarlierOne();
    void historyLeftEmptyByAKillIsMadeAgain();
    void deleteAsksFirst();
    void deleteTakesTheShownExamsOnly_data();
    void deleteTakesTheShownExamsOnly();
    void recordsThatCannotBeRightAreLeftOut_data();
    void recordsThatCannotBeRightAreLeftOut();
    void listIsInDateOrder();
    void columnsFitTheirTexts();
    void storedDatesReadAsTheParserReadsThem_data();
    void storedDatesReadAsTheParserReadsThem();
    void drillTakesTheWeakestSection();
    void chartDescription_data();
    void chartDescription();
    void everyListReadsAtEverySize_data();
    void everyListReadsAtEverySize();
    void historyIsOpenDuringAnExam();
};

void TestHistory::standings_data()
{
    // Results go in newest first, as HistoryFile::read returns them.
    QTest::addColumn<std::vector<ExamResult>>("newestFirst");
    QTest::addColumn<QList<int>>("order");   // sections, weakest first
    QTest::addColumn<QList<int>>("averages"); // rounded down, same order
    QTest::addColumn<QList<int>>("toStudy");

    QTest::newRow("no exams") << std::vector<ExamResult>{} << QList<int>{} << QList<int>{} << QList<int>{};
    // Section 1 has 90, section 3 has 40 and section 5 has 85, so sorting ascending gives 3, 5, 1.
    // Only section 3 falls low enough to be marked for study.
    QTest::newRow("one exam, untouched sections left out")
        << std::vector<ExamResult>{withSections({90, -1, 40, -1, 85, -1})} << QList<int>{3, 5, 1}
        << QList<int>{40, 85, 90} << QList<int>{3};
    // Sections 1, 2 and 4 tie at 50 and keep their numbering order ahead of the 100s. All three
    // are marked for study.
    QTest::newRow("ties go to the lower section")
        << std::vector<ExamResult>{withSections({50, 50, 100, 50, 100, 100})} << QList<int>{1, 2, 4, 3, 5, 6}
        << QList<int>{50, 50, 50, 100, 100, 100} << QList<int>{1, 2, 4};
    // The fourth, oldest exam's 0 is outside the latest three, so section 1 averages 90 and
    // nothing is marked.
    QTest::newRow("only the latest three exams count")
        << std::vector<ExamResult>{withSections({90, -1, -1, -1, -1, -1}), withSections({90, -1, -1, -1, -1, -1}),
                                   withSections({90, -1, -1, -1, -1, -1}), withSections({0, -1, -1, -1, -1, -1})}
        << QList<int>{1} << QList<int>{90} << QList<int>{};
    // The newest exam lacks section 1, so the three latest that have it (60, 70, 80) average 70.
    // Section 2 comes from the first three exams at 100 each.
    QTest::newRow("an exam without the section is passed over")
        << std::vector<ExamResult>{withSections({-1, 100, -1, -1, -1, -1}), withSections({60, 100, -1, -1, -1, -1}),
                                   withSections({70, 100, -1, -1, -1, -1}), withSections({80, -1, -1, -1, -1, -1}),
                                   withSections({0, -1, -1, -1, -1, -1})}
        << QList<int>{1, 2} << QList<int>{70, 100} << QList<int>{1};
    // A drill of a few chosen questions says little of a section: it is passed over.
    std::vector<ExamResult> withDrills{withSections({100, 100, -1, -1, -1, -1}), withSections({60, 60, -1, -1, -1, -1}),
                                       withSections({100, -1, -1, -1, -1, -1}), withSections({70, 80, -1, -1, -1, -1}),
                                       withSections({80, 90, -1, -1, -1, -1})};
    withDrills[0].examTitle = DueForReviewTitle;
    withDrills[2].examTitle = SectionDrillTitle;
    withDrills[4].examTitle = MissedQuestionsTitle;
    // With the drills at indexes 0, 2 and 4 passed over, exams 1 and 3 remain. Section 1 averages
    // (60 + 70) / 2 = 65 and section 2 averages (60 + 80) / 2 = 70, so both are marked.
    QTest::newRow("drills are passed over")
        << withDrills << QList<int>{1, 2} << QList<int>{65, 70} << QList<int>{1, 2};
}

void TestHistory::standings()
{
    QFETCH(std::vector<ExamResult>, newestFirst);
    QFETCH(QList<int>, order);
    QFETCH(QList<int>, averages);
    QFETCH(QList<int>, toStudy);
    QList<int> gotOrder, gotAverages, gotStudy;
    // sectionStandings yields its entries weakest first. The loop keeps that order for comparison.
    for (const SectionStanding& s : sectionStandings(newestFirst)) {
        gotOrder << s.section;
        // The int conversion truncates, matching the rounded-down averages column.
        gotAverages << int(s.average);
        if (s.toStudy)
            gotStudy << s.section;
    }
    QCOMPARE(gotOrder, order);
    QCOMPARE(gotAverages, averages);
    QCOMPARE(gotStudy, toStudy);
    // weakestSection must agree with the first standing. With no exams it is empty, and
    // value_or(0) then meets value(0, 0) on the empty list.
    QCOMPARE(weakestSection(newestFirst).value_or(0), order.value(0, 0));
}

void TestHistory::minutesUsed_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<int>("minutes");
    QTest::newRow("none") << 0 << 0;
    QTest::newRow("a begun minute counts") << 1 << 1;
    QTest::newRow("exactly one") << 60 << 1;
    QTest::newRow("ninety and a bit") << 90 * 60 + 5 << 91;
}

void TestHistory::minutesUsed()
{
    QFETCH(int, seconds);
    QFETCH(int, minutes);
    // The helper takes milliseconds and counts a begun minute as whole. For example 90 * 60 + 5
    // seconds is 90 minutes and 5 seconds, which gives 91.
    QCOMPARE(::minutesUsed(seconds * 1000), minutes);
}

void TestHistory::csvReadsBack()
{
    ExamResult r = withSections({100, 50, -1, -1, -1, 0});
    r.gradedAt = QDateTime(QDate(2026, 12, 1), QTime(14, 5));
    // An apostrophe, a comma, quotes and a newline together force the writer to quote the field
    // and double its inner quotes.
    r.candidateName = QStringLiteral("O'Neil, \"Jo\"\nline two");
    r.examTitle = QStringLiteral("Practice Exam A");
    r.items = 30;
    r.correct = 27;
    r.score = 900;
    r.passed = true;
    r.minutesUsed = 42;
    const QString csv = historyCsv({r});
    // parseCsv keeps a row only when CRLF follows it, so this ending is checked before parsing.
    QVERIFY(csv.endsWith("\r\n"));
    const QList<QStringList> rows = parseCsv(csv);
    QCOMPARE(rows.size(), 2);
    // Eight fixed columns are followed by 18 per-section ones: items, correct and per cent for
    // each of the six sections, as the 10, 10, 100 then 10, 5, 50 below show for sections 1 and 2.
    QCOMPARE(rows[0].size(), 8 + 18);
    QCOMPARE(rows[0].mid(0, 8), (QStringList{"Date", "Name", "Exam", "Items", "Correct", "Score", "Grade", "Minutes"}));
    QCOMPARE(rows[0][8], QStringLiteral("Planning items"));
    // The date is written as yyyy-MM-dd HH:mm, a passed exam as Pass, and the name comes back
    // unchanged after quoting.
    QCOMPARE(rows[1].mid(0, 8), (QStringList{"2026-12-01 14:05", r.candidateName, "Practice Exam A", "30", "27", "900",
                                              "Pass", "42"}));
    QCOMPARE(rows[1].mid(8, 6), (QStringList{"10", "10", "100", "10", "5", "50"}));

    // A name a spreadsheet would run is written as text.
    r.candidateName = QStringLiteral("=HYPERLINK(\"http://x.example\", \"Click\")");
    // A name starting with an equals sign gets a leading apostrophe, so a spreadsheet shows it as
    // text instead of evaluating it.
    QCOMPARE(parseCsv(historyCsv({r}))[1][1], "'" + r.candidateName);
}

void TestHistory::chartPoints_data()
{
    // Offsets are in seconds after a fixed base time, newest first, so the last entry is the
    // oldest exam.
    QTest::addColumn<QList<int>>("secondsNewestFirst"); // after 1 December 2026 14:05
    QTest::addColumn<int>("maxDates");
    QTest::addColumn<QList<double>>("dateAt"); // where the dates are written
    QTest::addColumn<QStringList>("dates");

    QTest::newRow("none") << QList<int>{} << 4 << QList<double>{} << QStringList{};
    QTest::newRow("one") << QList<int>{0} << 4 << QList<double>{0} << QStringList{"1 Dec 2026"};
    // Offsets 40 and 10 fall in the same minute as the base, so only the oldest point at x = 0
    // gets a label.
    QTest::newRow("two in the same minute") << QList<int>{40, 10} << 4 << QList<double>{0} << QStringList{"1 Dec 2026"};
    // A label repeats the year only on the first label, so the next day is written as day and
    // month alone.
    QTest::newRow("a day apart") << QList<int>{86400, 0} << 4 << QList<double>{0, 1}
                                 << QStringList{"1 Dec 2026", "2 Dec"};
    // The year is written again on the label where it changes.
    QTest::newRow("into the next year")
        << QList<int>{40 * 86400, 86400, 0} << 4 << QList<double>{0, 1, 2}
        << QStringList{"1 Dec 2026", "2 Dec", "10 Jan 2027"};
    // Ten exams a minute apart with at most 4 labels are labelled every third place, at 0, 3, 6
    // and 9. After the first label they all fall on the same day, so only the time is written.
    QTest::newRow("more exams than dates")
        << QList<int>{540, 480, 420, 360, 300, 240, 180, 120, 60, 0} << 4 << QList<double>{0, 3, 6, 9}
        << QStringList{"1 Dec 2026", "14:08", "14:11", "14:14"};
}

void TestHistory::chartPoints()
{
    QFETCH(QList<int>, secondsNewestFirst);
    QFETCH(int, maxDates);
    QFETCH(QList<double>, dateAt);
    QFETCH(QStringList, dates);
    std::vector<ExamResult> newestFirst;
    for (int i = 0; i < secondsNewestFirst.size(); ++i) {
        ExamResult r;
        r.gradedAt = QDateTime(QDate(2026, 12, 1), QTime(14, 5)).addSecs(secondsNewestFirst[i]);
        // Each score is 100 times the newest-first index, so every point can be told apart: the
        // newest scores 0.
        r.score = 100 * i;
        newestFirst.push_back(r);
    }
    // The second newest a drill: drawn apart, in its own place.
    if (newestFirst.size() > 1)
        newestFirst[1].examTitle = DueForReviewTitle;
    const ScoreChartData data = scoreChartData(newestFirst, maxDates);
    // Each exam its own place, the oldest first, and half a place of room at either end.
    const int n = int(newestFirst.size());
    // Every exam lands in exactly one of the two series.
    QCOMPARE(int(data.scores.size() + data.drills.size()), n);
    std::vector<QPointF> all = data.scores;
    all.insert(all.end(), data.drills.begin(), data.drills.end());
    // The two series are merged and sorted by x, so the places can be checked in one pass.
    std::sort(all.begin(), all.end(), [](const QPointF& a, const QPointF& b) { return a.x() < b.x(); });
    for (int x = 0; x < n; ++x)
        QCOMPARE(all[size_t(x)], QPointF(x, newestFirst[size_t(n - 1 - x)].score));
    if (n > 1)
        QCOMPARE(data.drills, std::vector<QPointF>{QPointF(n - 2, newestFirst[1].score)});
    QCOMPARE(data.from, -0.5);
    // With no exams the axis still runs from -0.5 to 0.5, one empty place wide.
    QCOMPARE(data.to, std::max(n, 1) - 0.5);
    QList<double> gotAt;
    QStringList gotDates;
    for (const ChartDateLabel& d : data.dates) {
        gotAt << d.x;
        gotDates << d.text;
    }
    QCOMPARE(gotAt, dateAt);
    QCOMPARE(gotDates, dates);
}

void TestHistory::gradedExamIsRecordedOnce()
{
    GradedExams exams;
    // An ampersand and markup in the name check that it is stored exactly as typed.
    exams.takeExamA(2, QStringLiteral("R&D <b>Ann</b>"));
    const std::vector<ExamResult> history = exams.history();
    QCOMPARE(int(history.size()), 1);
    const ExamResult& r = history.front();
    QCOMPARE(r.candidateName, QStringLiteral("R&D <b>Ann</b>"));
    QCOMPARE(r.examTitle, QStringLiteral("Practice Exam A"));
    QCOMPARE(r.items, 3);
    QCOMPARE(r.correct, 2);
    // 2 of 3 correct is 666.67 per thousand, stored rounded to 667. That is below the pass mark,
    // so the record fails.
    QCOMPARE(r.score, 667);
    QVERIFY(!r.passed);
    QVERIFY(windows().ScoreForm->TotalLabel->text().contains(QStringLiteral("Your Score: 667   Grade: Fail")));
    // The grading time must lie within 600 seconds of now, so it comes from the clock at grading.
    QVERIFY(qAbs(r.gradedAt.secsTo(QDateTime::currentDateTime())) < 600);
    int items = 0;
    for (const SectionEntry& s : r.sections)
        items += s.items;
    // Practice exam A has one item in each of sections 1, 2 and 3, so the section items add up to
    // the exam's 3.
    QCOMPARE(items, 3);

    // Showing the score again in review records nothing more.
    QCOMPARE(windows().TestForm->session.ExamMode, int(Reviewing));
    windows().TestForm->GradeButton->click();
    QCOMPARE(exams.shown, (QList<QDialog*>{windows().ScoreForm, windows().ScoreForm}));
    QCOMPARE(int(exams.history().size()), 1);
}

void TestHistory::cancelledGradingRecordsNothing()
{
    GradedExams exams;
    // Cancel answers the first message box, the question whether to end the exam. Grading then
    // stops, and the exam keeps running with nothing recorded.
    exams.program.answers = {MsgButton::Cancel};
    exams.takeExamA(3);
    QCOMPARE(windows().TestForm->session.ExamMode, int(ExamRunning));
    QVERIFY(exams.history().empty());
}

void TestHistory::unreadableHistoryNeverBlocksAnExam()
{
    GradedExams exams;
    // Plain text where the history's table file should be, so opening it fails.
    const QByteArray garbage("this is no table file at all, only some words of text.........");
    {
        QFile file(exams.program.folder.file("history.DAT"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(garbage);
    }
    exams.takeExamA(3);
    // Grading still shows the score window once, with 3 of 3 correct grading 1000 and Pass.
    QCOMPARE(exams.shown, (QList<QDialog*>{windows().ScoreForm}));
    QVERIFY(windows().ScoreForm->TotalLabel->text().contains(QStringLiteral("Your Score: 1000   Grade: Pass")));
    // The message must name the file and say that this exam was left out of the history.
    const QString told = exams.program.messages.join('\n');
    QVERIFY2(told.contains(QStringLiteral("history.DAT")), qPrintable(told));
    QVERIFY(told.contains(QStringLiteral("This exam was not added to the score history.")));

    // The history window says the same and does not open; the file is left as it was.
    exams.program.messages.clear();
    bool opened = false;
    // The window never opens, so the flag stays false. The message names the file again.
    exams.openHistory([&] { opened = true; });
    QVERIFY(!opened);
    QVERIFY(exams.program.messages.join('\n').contains(QStringLiteral("history.DAT")));
    QFile file(exams.program.folder.file("history.DAT"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The unreadable file is left byte for byte as written, so nothing tried to rebuild it over
    // the data.
    QCOMPARE(file.readAll(), garbage);
}

void TestHistory::windowListsNewestFirst()
{
    GradedExams exams;
    // First answers all 3 correctly for 1000. Second answers only item 1 correctly for 333,
    // failing sections 2 and 3.
    exams.takeExamA(3, QStringLiteral("First"));
    exams.exitExam();
    exams.takeExamA(1, QStringLiteral("Second"));
    exams.exitExam();
    QStringList names, scores, standings;
    QList<QPointF> chartScores;
    exams.openHistory([&] {
        QTreeWidget* list = windows().ScoreHistoryForm->historyList;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            names << list->topLevelItem(i)->text(1);
            // Columns 5 and 6 hold the score and the grade.
            scores << list->topLevelItem(i)->text(5) + ' ' + list->topLevelItem(i)->text(6);
        }
        for (int i = 0; i < windows().ScoreHistoryForm->weakList->count(); ++i)
            standings << windows().ScoreHistoryForm->weakList->item(i)->text();
        QVERIFY(windows().ScoreHistoryForm->drillButton->isEnabled());
        // The delete button is enabled only once a row is selected.
        QVERIFY(!windows().ScoreHistoryForm->deleteButton->isEnabled()); // nothing selected yet
        // The line series named "Your score" holds the non-drill points.
        for (QAbstractSeries* series : windows().ScoreHistoryForm->scoreChart->chart()->series())
            if (series->name() == QStringLiteral("Your score"))
                chartScores = static_cast<QLineSeries*>(series)->points();
    });
    // Graded within a minute, the two still stand apart, the oldest on the left.
    QCOMPARE(chartScores, (QList<QPointF>{{0, 1000}, {1, 333}}));
    QCOMPARE(names, (QStringList{"Second", "First"}));
    QCOMPARE(scores, (QStringList{"333 Fail", "1000 Pass"}));
    // One row is listed for each of exam A's three sections. Sections 2 and 3 average (100 + 0) /
    // 2 = 50 over the two exams, and section 1 averages 100.
    QCOMPARE(standings.size(), 3);
    // Two sections were wrong in the latest exam: they average 50 % and are named first.
    QVERIFY2(standings[0].contains(QStringLiteral("50 %")) && standings[0].contains(QStringLiteral("study")),
             qPrintable(standings.join('|')));
    QVERIFY(standings[2].contains(QStringLiteral("100 %")) && !standings[2].contains(QStringLiteral("study")));
}

void TestHistory::exportWritesTheList()
{
    GradedExams exams;
    // A comma and quotes in the name check that the exported field is quoted and reads back whole.
    exams.takeExamA(3, QStringLiteral("Smith, \"Jo\""));
    QTemporaryDir out;
    const QString path = out.filePath("history.csv");
    // The save dialog is answered with this path without showing anything.
    DialogSeam::setFileAnswerer([&](const QString&) { return path; });
    exams.openHistory([] { windows().ScoreHistoryForm->exportButton->click(); });
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<QStringList> rows = parseCsv(QString::fromUtf8(file.readAll()));
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[1][1], QStringLiteral("Smith, \"Jo\""));
    // Column 5 is the score: 3 of 3 correct gives 1000.
    QCOMPARE(rows[1][5], QStringLiteral("1000"));

    // Cancelling the file dialog writes nothing.
    QFile::remove(path);
    // An empty answer stands for a cancelled save dialog.
    DialogSeam::setFileAnswerer([](const QString&) { return QString(); });
    exams.openHistory([] { windows().ScoreHistoryForm->exportButton->click(); });
    QVERIFY(!QFile::exists(path));
}

void TestHistory::exportOnAFullDiskKeepsTheEarlierOne()
{
    GradedExams exams;
    exams.takeExamA(3);
    QTemporaryDir out;
    const QString path = out.filePath("history.csv");
    // The existing file that a failed export must leave in place.
    const QByteArray earlier = "an earlier export\r\n";
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(earlier);
    }
    DialogSeam::setFileAnswerer([&](const QString&) { return path; });
    exams.program.messages.clear();
    {
        // While this object is in scope, writing beyond the earlier export's length fails with
        // EFBIG, so the longer new CSV cannot be written. The limit ends with the scope, before
        // the file is read back.
        const FileSizeLimit full(earlier.size());
        exams.openHistory([] { windows().ScoreHistoryForm->exportButton->click(); });
    }
    // Exactly one message is shown, naming the path and the system's text for the error.
    QCOMPARE(exams.program.messages.size(), 1);
    const QString& told = exams.program.messages.first();
    QVERIFY2(told.contains(path) && told.contains(QString::fromLocal8Bit(std::strerror(EFBIG))), qPrintable(told));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The earlier export survives byte for byte, so a failed write never replaces the old file.
    QCOMPARE(file.readAll(), earlier);
}

// Graded exams are recorded again after a kill left the history's file empty while it was first made.
void TestHistory::historyLeftEmptyByAKillIsMadeAgain()
{
    GradedExams exams;
    // The second argument selects the empty-file case the test comment describes.
    leaveKilledWhileMade(exams.program.folder.file("history.DAT"), true);
    exams.takeExamA(3);
    QCOMPARE(exams.program.messages.size(), 1); // only the question whether to end the exam
    QCOMPARE(exams.shown, (QList<QDialog*>{windows().ScoreForm}));
    // The graded exam is stored despite the empty file left behind.
    QCOMPARE(exams.history().size(), size_t(1));
}

void TestHistory::deleteAsksFirst()
{
    GradedExams exams;
    // Three exams are graded in turn, so the list shows Three, Two, One from the top.
    for (const char* name : {"One", "Two", "Three"}) {
        exams.takeExamA(3, name);
        exams.exitExam();
    }
    // Selects the given rows, checks that delete becomes enabled, clicks it and answers the
    // confirmation with the given button.
    auto deleteRows = [&](QList<int> rows, MsgButton answer) {
        exams.program.answers = {answer};
        exams.openHistory([rows] {
            for (int row : rows)
                windows().ScoreHistoryForm->historyList->topLevelItem(row)->setSelected(true);
            QVERIFY(windows().ScoreHistoryForm->deleteButton->isEnabled());
            windows().ScoreHistoryForm->deleteButton->click();
        });
    };
    // Rows 0 and 2 are Three and One. Answering No must keep all three records.
    deleteRows({0, 2}, MsgButton::No);
    QCOMPARE(int(exams.history().size()), 3);
    deleteRows({0, 2}, MsgButton::Yes);
    // The confirmation text gives the number of selected exams.
    QVERIFY(exams.program.messages.last().contains(QStringLiteral("2 selected exams")));
    const std::vector<ExamResult> left = exams.history();
    QCOMPARE(int(left.size()), 1);
    QCOMPARE(left.front().candidateName, QStringLiteral("Two"));
}

void TestHistory::deleteTakesTheShownExamsOnly_data()
{
    QTest::addColumn<QString>("behind"); // what happens to the history while the window is up
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<QStringList>("left"); // newest first
    QTest::addColumn<QString>("told");     // the warning, empty when there is none

    // Four is added behind the window. Row 0 still shows Three, and Three is what gets deleted,
    // not whatever the file now holds first. No warning follows.
    QTest::newRow("an exam graded meanwhile") << "graded" << QList<int>{0} << QStringList{"Four", "Two", "One"}
                                              << QString();
    // Rows 0 and 1 show Three and Two, but Two is already gone. Three is deleted and One is left,
    // with a warning that one selected exam was missing.
    QTest::newRow("a selected exam already deleted")
        << "removed" << QList<int>{0, 1} << QStringList{"One"}
        << "1 of the 2 selected exams is no longer in the score history; only the others were deleted.";
    // Three is removed and Four added. Row 0 still shows Three, so nothing is deleted and the
    // warning says the exam is gone.
    QTest::newRow("an exam deleted and another graded in its place")
        << "replaced" << QList<int>{0} << QStringList{"Four", "Two", "One"}
        << "The selected exam is no longer in the score history.";
}

void TestHistory::deleteTakesTheShownExamsOnly()
{
    QFETCH(QString, behind);
    QFETCH(QList<int>, rows);
    QFETCH(QStringList, left);
    QFETCH(QString, told);
    GradedExams exams;
    // Another copy of the program, or an exam graded behind the window when its time ran out.
    const HistoryFile elsewhere(windows().TestForm->session.DBISAMSession1);
    elsewhere.add(recordAt("One", 9));
    elsewhere.add(recordAt("Two", 10));
    elsewhere.add(recordAt("Three", 11));
    // Returns the stored record with this name, since remove takes whole records. It returns a
    // default ExamResult when none matches.
    const auto named = [&](const QString& name) {
        for (const ExamResult& r : elsewhere.read())
            if (r.candidateName == name)
                return r;
        return ExamResult();
    };

    // Yes answers the delete confirmation.
    exams.program.answers = {MsgButton::Yes};
    QStringList listed;
    exams.openHistory([&] {
        if (behind == "graded")
            elsewhere.add(recordAt("Four", 12));
        if (behind == "removed")
            QCOMPARE(elsewhere.remove({named("Two")}), 0);
        if (behind == "replaced") {
            QCOMPARE(elsewhere.remove({named("Three")}), 0);
            elsewhere.add(recordAt("Four", 12));
        }
        for (int row : rows)
            windows().ScoreHistoryForm->historyList->topLevelItem(row)->setSelected(true);
        windows().ScoreHistoryForm->deleteButton->click();
        // The list is read after the delete, so it must already show the file's contents as they
        // now stand.
        listed = namesListed();
    });
    QCOMPARE(namesIn(elsewhere.read()), left);
    QCOMPARE(listed, left);
    const QStringList messages = exams.program.messages;
    // The first message is always the confirmation. A second appears only when some selected exam
    // was missing.
    QCOMPARE(messages.size(), told.isEmpty() ? 1 : 2);
    if (!told.isEmpty())
        QVERIFY2(messages.last().startsWith(told), qPrintable(messages.last()));
}

void TestHistory::recordsThatCannotBeRightAreLeftOut_data()
{
    // The SQL assignment is applied only to the record named Two, which is the second one written.
    QTest::addColumn<QString>("set"); // SQL for the record of "Two"
    QTest::addColumn<QString>("problem");

    QTest::newRow("text for the score") << "H_SCORE='high'" << "field H_SCORE must be a whole number, not \"high\"";
    QTest::newRow("a fraction") << "H_MINUTES=1.5" << "field H_MINUTES must be a whole number, not 1.5";
    QTest::newRow("bytes for the name") << "H_NAME=X'4142'" << "field H_NAME must be text, not AB";
    QTest::newRow("pass neither true nor false")
        << "H_PASS=2" << "field H_PASS must be true or false (1 or 0), not 2";
    // Per-cent fields must lie between 0 and 100.
    QTest::newRow("per cent over 100") << "S1_PCT=500000" << "field S1_PCT must be 0 to 100, not 500000";
    QTest::newRow("a negative count") << "H_ITEMS=-3" << "field H_ITEMS must be 0 to 2147483647, not -3";
    QTest::newRow("score over the scale") << "H_SCORE=5000" << "field H_SCORE must be 0 to 1000, not 5000";
    // recordAt stores 20 items, so 21 correct is more than the record holds.
    QTest::newRow("more correct than items")
        << "H_CORRECT=21" << "field H_CORRECT must be at most H_ITEMS (20), not 21";
    // Section 2 has 10 items in recordAt's records, so 11 correct is too many.
    QTest::newRow("more correct than items in a section")
        << "S2_CORRECT=11" << "field S2_CORRECT must be at most S2_ITEMS (10), not 11";
    QTest::newRow("no date") << "H_DATE='yesterday'"
                             << "field H_DATE must be a date and time written yyyy-MM-ddTHH:mm:ss, not \"yesterday\"";
    QTest::newRow("no date at all") << "H_DATE=NULL"
                                    << "field H_DATE must be a date and time written yyyy-MM-ddTHH:mm:ss, not \"\"";
    // The clock reads 2026-03-01 12:00; a day's leeway is given for another time zone.
    QTest::newRow("dated far ahead") << "H_DATE='9999-12-31T00:00:00'"
                                     << "field H_DATE must not be later than 2026-03-02T12:00:00, not "
                                        "\"9999-12-31T00:00:00\"";
    QTest::newRow("dated just past the leeway") << "H_DATE='2026-03-02T12:00:01'"
                                                << "field H_DATE must not be later than 2026-03-02T12:00:00, not "
                                                   "\"2026-03-02T12:00:01\"";
    // A time exactly at the limit is accepted, so the comparison includes the limit itself.
    QTest::newRow("dated within the leeway") << "H_DATE='2026-03-02T12:00:00'" << "";
}

void TestHistory::recordsThatCannotBeRightAreLeftOut()
{
    QFETCH(QString, set);
    QFETCH(QString, problem);
    GradedExams exams;
    // The clock is fixed so the one-day leeway is measured from a known time.
    ClockSeam::setNow(QDateTime(QDate(2026, 3, 1), QTime(12, 0)).toMSecsSinceEpoch());
    const HistoryFile history(windows().TestForm->session.DBISAMSession1);
    history.add(recordAt("One", 9));
    history.add(recordAt("Two", 10));
    history.add(recordAt("Three", 11));
    // The stored field is edited directly with SQL, bypassing the checks HistoryFile::add might
    // make.
    runSql(exams.program.folder.file("history.DAT"), "UPDATE history SET " + set + " WHERE H_NAME='Two'");

    QStringList refused;
    if (problem.isEmpty()) {
        // Two's date moves to the next day, which puts it newest: Two, Three, One.
        QCOMPARE(namesIn(history.read(&refused)), (QStringList{"Two", "Three", "One"}));
        QVERIFY(refused.isEmpty());
        return;
    }
    QCOMPARE(namesIn(history.read(&refused)), (QStringList{"Three", "One"}));
    // The refused record is numbered by its place in the file, where Two was written second.
    QCOMPARE(refused, QStringList{"record 2: " + problem});

    QStringList listed;
    exams.openHistory([&] { listed = namesListed(); });
    QCOMPARE(listed, (QStringList{"Three", "One"}));
    QCOMPARE(exams.program.messages.size(), 1);
    const QString told = exams.program.messages.front();
    // The message gives the count of refused records and the quoted file name, then ends with the
    // reasons, each after a CR.
    QVERIFY2(told.startsWith(QStringLiteral("1 record of the score history \"")) && told.contains("history.DAT") &&
                 told.endsWith("\rrecord 2: " + problem),
             qPrintable(told));
}

void TestHistory::listIsInDateOrder()
{
    GradedExams exams;
    const HistoryFile history(windows().TestForm->session.DBISAMSession1);
    // Written out of order, as after the clock was set back; two graded at the same time.
    history.add(recordAt("Ten", 10));
    history.add(recordAt("Eleven", 11));
    history.add(recordAt("Nine", 9));
    history.add(recordAt("Eleven again", 11));
    // Records read back in descending grading time. Of the two at hour 11, the one written later
    // comes first.
    QCOMPARE(namesIn(history.read()), (QStringList{"Eleven again", "Eleven", "Ten", "Nine"}));
    QStringList listed;
    exams.openHistory([&] { listed = namesListed(); });
    QCOMPARE(listed, (QStringList{"Eleven again", "Eleven", "Ten", "Nine"}));
}

void TestHistory::columnsFitTheirTexts()
{
    GradedExams exams;
    const HistoryFile history(windows().TestForm->session.DBISAMSession1);
    // The names most letters long are not the widest; texts come more than once.
    int hour = 8;
    for (const char* name : {"Ann", "iiiiiiiiiiii", "WWWWWWW", "Ann", "iiiiiiiiiiii"}) {
        ExamResult r = recordAt(QString::fromLatin1(name), hour++);
        // The minutes differ per row, so that column also has texts of several widths.
        r.minutesUsed = hour * 7;
        // After the increment, every other record gets a drill title, so the exam column holds two
        // different texts.
        if (hour % 2 == 0)
            r.examTitle = QStringLiteral("Section drill: Contracts & Torts");
        history.add(r);
    }
    QList<int> fitted, measured;
    exams.openHistory([&] {
        QTreeWidget* list = windows().ScoreHistoryForm->historyList;
        for (int c = 0; c < list->columnCount(); ++c) {
            // The width the window itself set, taken before the list measures its contents.
            fitted << list->columnWidth(c);
            // The list's own measure over every row.
            list->resizeColumnToContents(c);
            measured << list->columnWidth(c);
        }
    });
    QCOMPARE(fitted, measured);
}

void TestHistory::storedDatesReadAsTheParserReadsThem_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<QString>("text");
    const QByteArray utc("UTC"), berlin("Europe/Berlin"), newYork("America/New_York");
    // The rows cover valid stamps, impossible calendar values, malformed digits and separators,
    // extra or missing parts, and local times that daylight saving skips or repeats.
    QTest::newRow("as written") << utc << "2026-05-04T09:00:00";
    QTest::newRow("end of a leap day") << utc << "2024-02-29T23:59:59";
    QTest::newRow("no leap day") << utc << "2026-02-29T10:00:00";
    QTest::newRow("month 13") << utc << "2026-13-01T10:00:00";
    QTest::newRow("hour 24") << utc << "2026-05-04T24:00:00";
    QTest::newRow("year 0") << utc << "0000-05-04T09:00:00";
    QTest::newRow("one digit month") << utc << "2026-5-04T09:00:00";
    QTest::newRow("a space in the day") << utc << "2026-05- 4T09:00:00";
    QTest::newRow("a sign in the day") << utc << "2026-05-+4T09:00:00";
    QTest::newRow("a letter in the year") << utc << "2O26-05-04T09:00:00";
    QTest::newRow("other digits") << utc << QStringLiteral("\u0662\u0660\u0662\u0666-05-04T09:00:00");
    QTest::newRow("with a zone") << utc << "2026-05-04T09:00:00Z";
    QTest::newRow("a space for the T") << utc << "2026-05-04 09:00:00";
    QTest::newRow("empty") << utc << "";
    QTest::newRow("summer time") << berlin << "2026-07-01T12:00:00";
    QTest::newRow("skipped by the clock") << berlin << "2026-03-29T02:30:00";
    QTest::newRow("just after the skip") << berlin << "2026-03-29T03:00:00";
    QTest::newRow("twice on the clock") << berlin << "2026-10-25T02:30:00";
    QTest::newRow("skipped in New York") << newYork << "2026-03-08T02:15:00";
    QTest::newRow("twice in New York") << newYork << "2026-11-01T01:30:00";
}

void TestHistory::storedDatesReadAsTheParserReadsThem()
{
    QFETCH(QByteArray, zone);
    QFETCH(QString, text);
    // The old TZ and whether it was set at all are both saved, so the guard can either restore or
    // unset it.
    const QByteArray before = qgetenv("TZ");
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    const auto restore = qScopeGuard([&] {
        if (hadZone)
            qputenv("TZ", before);
        else
            qunsetenv("TZ");
        // tzset runs again on restore, so later tests see the original zone.
        tzset();
    });
    qputenv("TZ", zone);
    // tzset makes the C library take up the new TZ before any local time is computed.
    tzset();
    // The reference is Qt's own parser with the same format. storedDate must agree with it on
    // every row, whether it accepts or rejects the text.
    const QDateTime parsed = QDateTime::fromString(text, QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    const QDateTime read = storedDate(text);
    QCOMPARE(read.isValid(), parsed.isValid());
    if (!parsed.isValid())
        return;
    // For valid stamps the instant, the calendar date, the wall-clock time and the time spec must
    // all match. That checks how skipped or doubled local times are resolved.
    QCOMPARE(read.toMSecsSinceEpoch(), parsed.toMSecsSinceEpoch());
    QCOMPARE(read.date(), parsed.date());
    QCOMPARE(read.time(), parsed.time());
    QCOMPARE(read.timeSpec(), parsed.timeSpec());
}

void TestHistory::drillTakesTheWeakestSection()
{
    // Section 2 questions: 2, 8, 14, 20, 26 in exams 2, 1, 7, 6, 5, and one in no exam.
    std::vector<TestQuestion> bank = sampleQuestions(27);
    // Question 26 belongs to no exam, so no drill may pick it.
    bank[25].exam = 0; // question 26
    ProgramUnderTest program(bank);
    program.showExamWindow();
    program.start(windows().TestForm->Action[0]); // 1, 8, 15, 22: sections 1, 2, 3, 4
    for (int i = 0; i < windows().TestForm->session.ItemCount; ++i) {
        // Only section 2 items are answered wrongly, which makes section 2 the weakest.
        const int section = int(windows().TestForm->session.dtCurrentSet.fieldByName("Q_SECT").asInteger());
        (section == 2 ? windows().TestForm->RadioButton[0] : windows().TestForm->RadioButton[1])->click();
        windows().TestForm->NextButton->click();
    }
    program.modal = [](QDialog*) { return ModalResult::OK; };
    windows().TestForm->GradeButton->click();

    // While the graded exam is still open no drill can start.
    bool drillOffered = true;
    program.modal = [&](QDialog* window) {
        if (window == windows().ScoreHistoryForm)
            drillOffered = windows().ScoreHistoryForm->drillButton->isEnabled();
        return ModalResult::Cancel;
    };
    windows().TestForm->ScoreHistory1->trigger();
    QVERIFY(!drillOffered);
    windows().TestForm->Button3->click();

    // The last exam ran for 30 minutes; the drill starts from the default time all the same.
    windows().NameForm->SpinEdit1->setValue(30);
    windows().TestForm->DefaultTime = 75;
    int offered = 0;
    int minutes = 0;
    program.modal = [&](QDialog* window) {
        if (window == windows().ScoreHistoryForm) {
            windows().ScoreHistoryForm->drillButton->click();
            return ModalResult::OK;
        }
        if (window == windows().NameForm) {
            // SpinEdit2's maximum is the number of questions offered. It must be the 4 section 2
            // questions that belong to an exam, leaving out question 26.
            offered = windows().NameForm->SpinEdit2->maximum();
            minutes = windows().NameForm->SpinEdit1->value();
        }
        return confirmStartDialog(window);
    };
    windows().TestForm->ScoreHistory1->trigger();
    QCOMPARE(windows().TestForm->session.ExamTitle, QStringLiteral("Section Drill"));
    QCOMPARE(windows().NameForm->windowTitle(), QStringLiteral("Section Drill"));
    QCOMPARE(offered, 4);
    QCOMPARE(minutes, 75);
    QCOMPARE(windows().TestForm->session.ItemCount, 4);
    QList<int> ids;
    for (int recNo = 1; recNo <= windows().TestForm->session.ItemCount; ++recNo) {
        windows().TestForm->session.dtCurrentSet.setRecNo(recNo);
        QCOMPARE(windows().TestForm->session.dtCurrentSet.fieldByName("Q_SECT").asInteger(), 2);
        ids << int(windows().TestForm->session.dtCurrentSet.fieldByName("Q_OR_NUMBER").asInteger());
    }
    std::sort(ids.begin(), ids.end());
    // The drill holds exactly section 2's questions 2, 8, 14 and 20, in any order.
    QCOMPARE(ids, (QList<int>{2, 8, 14, 20}));
}

void TestHistory::historyIsOpenDuringAnExam()
{
    GradedExams exams;
    // The exam is started but not graded, so it is still running.
    exams.program.start(windows().TestForm->Action[0]);
    QVERIFY(windows().TestForm->ScoreHistory1->isEnabled());
    QVERIFY(!windows().TestForm->Action[1]->isEnabled());
    QVERIFY(!windows().TestForm->RandAct->isEnabled());
    bool opened = false;
    exams.openHistory([&] { opened = true; });
    QVERIFY(opened);
    // Viewing the history leaves the running exam as it was.
    QCOMPARE(windows().TestForm->session.ExamMode, int(ExamRunning));
    exams.exitExam();
    // Ending the exam enables the start action again.
    QVERIFY(windows().TestForm->Action[1]->isEnabled());
}

void TestHistory::chartDescription_data()
{
    QTest::addColumn<QList<int>>("scoresNewestFirst");
    QTest::addColumn<QList<bool>>("drills");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << QList<int>{} << QList<bool>{} << "No graded exams yet";
    QTest::newRow("one") << QList<int>{636} << QList<bool>{false} << "1 graded exam; latest 636 of 1000, required 850";
    QTest::newRow("up") << QList<int>{636, 600, 516} << QList<bool>{false, false, false}
                        << "3 graded exams; latest 636 of 1000, required 850; up 120 since the first";
    QTest::newRow("down, a drill apart")
        << QList<int>{1000, 500, 700} << QList<bool>{true, false, false}
        << "3 graded exams, 1 of them a drill; latest 500 of 1000, required 850; down 200 since the first";
    QTest::newRow("the same, drills apart")
        << QList<int>{700, 1000, 900, 700} << QList<bool>{false, true, true, false}
        << "4 graded exams, 2 of them drills; latest 700 of 1000, required 850; the same as the first";
    QTest::newRow("a drill alone") << QList<int>{1000} << QList<bool>{true}
                                   << "1 graded exam, a drill; latest 1000 of 1000, required 850";
    // When every exam is a drill, the drills themselves give latest 1000 and first 800, so the
    // change is 200 up.
    QTest::newRow("drills alone") << QList<int>{1000, 800} << QList<bool>{true, true}
                                  << "2 graded exams, all drills; latest 1000 of 1000, required 850; up 200 since "
                                     "the first";
}

void TestHistory::chartDescription()
{
    QFETCH(QList<int>, scoresNewestFirst);
    QFETCH(QList<bool>, drills);
    QFETCH(QString, text);
    std::vector<ExamResult> results;
    for (int i = 0; i < scoresNewestFirst.size(); ++i) {
        ExamResult r;
        r.score = scoresNewestFirst[i];
        // The drill title marks a drill. Any other title counts as an ordinary exam.
        r.examTitle = drills[i] ? DueForReviewTitle : QStringLiteral("All Questions");
        results.push_back(r);
    }
    QCOMPARE(scoreChartDescription(results), text);
}

void TestHistory::everyListReadsAtEverySize_data()
{
    QTest::addColumn<bool>("smallest");
    QTest::newRow("default size") << false;
    QTest::newRow("smallest size") << true;
}

void TestHistory::everyListReadsAtEverySize()
{
    // Three exams with misses, so that every list has rows: each list, on its page, shows all its rows
    // and the start of every column, and no command is cut short.
    QFETCH(bool, smallest);
    GradedExams exams;
    // Scores are 333, 667 and 0 in the order taken, so each study list has misses to show.
    for (int right : {1, 2, 0}) {
        exams.takeExamA(right);
        exams.exitExam();
    }
    QStringList faults;
    QString description;
    exams.openHistory([&] {
        // At the smallest size the window is shrunk to its minimum, and only the three-row height
        // check and the column check apply.
        if (smallest)
            windows().ScoreHistoryForm->resize(windows().ScoreHistoryForm->minimumSize());
        QApplication::processEvents();
        description = windows().ScoreHistoryForm->scoreChart->accessibleDescription();
        const auto check = [&](QAbstractItemView* list, int rows) {
            QApplication::processEvents();
            const QRect room = list->viewport()->rect();
            // The viewport must fit at least three rows of the first row's height.
            if (room.height() < 3 * list->sizeHintForRow(0))
                faults << QStringLiteral("%1 shows fewer than 3 rows").arg(list->accessibleName());
            for (int row = 0; row < rows; ++row) {
                const QRect at = list->visualRect(list->model()->index(row, 0));
                // Each row's bottom-left pixel must lie inside the viewport, so no row is clipped
                // at the default size.
                if (!smallest && !room.contains(at.topLeft() + QPoint(1, at.height() - 1)))
                    faults << QStringLiteral("%1 cuts row %2").arg(list->accessibleName()).arg(row + 1);
            }
            if (auto* tree = qobject_cast<QTreeWidget*>(list)) {
                const int last = tree->columnCount() - 1;
                // The last column must start inside the visible width, so at least its beginning
                // shows.
                if (tree->header()->sectionViewportPosition(last) >= room.width())
                    faults << QStringLiteral("%1 hides its column %2").arg(list->accessibleName(),
                                                                           tree->headerItem()->text(last));
            }
        };
        const auto uncut = [&](QPushButton* b) {
            if (b->isVisible() && b->width() < b->sizeHint().width())
                faults << QStringLiteral("%1 is cut short").arg(b->text());
        };
        check(windows().ScoreHistoryForm->historyList, 3);
        // readinessList is given no rows, so only its height and its last column are checked.
        check(windows().ScoreHistoryForm->readinessList, 0);
        // Buttons are checked on each tab page, since which ones are visible depends on the page
        // shown.
        for (int page = 0; page < windows().ScoreHistoryForm->studyTabs->count(); ++page) {
            windows().ScoreHistoryForm->studyTabs->setCurrentIndex(page);
            QApplication::processEvents();
            for (QPushButton* b : windows().ScoreHistoryForm->findChildren<QPushButton*>())
                uncut(b);
        }
        windows().ScoreHistoryForm->studyTabs->setCurrentIndex(0);
        check(windows().ScoreHistoryForm->weakList, windows().ScoreHistoryForm->weakList->count());
        windows().ScoreHistoryForm->studyTabs->setCurrentIndex(1);
        check(windows().ScoreHistoryForm->missedList, windows().ScoreHistoryForm->missedList->topLevelItemCount());
        windows().ScoreHistoryForm->studyTabs->setCurrentIndex(2);
        check(windows().ScoreHistoryForm->slowestList, windows().ScoreHistoryForm->slowestList->topLevelItemCount());
        windows().ScoreHistoryForm->studyTabs->setCurrentIndex(3);
        // Only the first three rows are checked on these pages.
        check(windows().ScoreHistoryForm->dueList, std::min(3, windows().ScoreHistoryForm->dueList->topLevelItemCount()));
        windows().ScoreHistoryForm->studyTabs->setCurrentIndex(4);
        check(windows().ScoreHistoryForm->planList, std::min(3, windows().ScoreHistoryForm->planList->count()));
        windows().ScoreHistoryForm->resize(960, 720);
    });
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join("; ")));
    // The newest score is 0 and the first was 333, so the description reads down 333.
    QCOMPARE(description, QStringLiteral("3 graded exams; latest 0 of 1000, required 850; down 333 since the first"));
}

// Creates the application, runs every slot in declaration order and returns the failure count.
QTEST_MAIN(TestHistory)
#include "tst_history.moc"
