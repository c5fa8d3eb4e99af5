/*
 * Checks how the exam window stacks an item's question, answers, exhibits, explanation, key marks
 * and feedback. The pure stacking functions stackItem and referenceLabel are checked against
 * worked numbers. The same rules are then checked on screen through the shared checkStack helper.
 * Each on-screen test builds its own ProgramUnderTest from a bank of TestQuestion, calls
 * showExamWindow and then start with Action[0], and only after that switches ExamMode or rewinds
 * dtCurrentSet. It reads every widget through windows().TestForm.
 */
#include "exam/LPositionsUnit.h"
#include "exam/TestForm.h"
#include "fixtures/GradedExam.h"
#include "fixtures/ProgramUnderTest.h"
#include "platform/ClickLabel.h"

#include <QAction>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

namespace {

// Repeated twelve times so that the question, odd answers and explanation wrap over several lines
// at both the 1000 and 760 pixel widths used below.
const QString LongText = QString("A long text that has to wrap over several lines of the item area. ").repeated(12);

// Checks the stacking rules on the item now on screen.
void checkStack(int answers, bool multiple)
{
    // Reads the form through windows(), so it checks whichever ProgramUnderTest is alive; label
    // and explanation widths follow from Panel3's width. For example, a 960 wide box gives 850
    // wide answer labels and a 922 wide explanation.
    const TTestForm& f = *windows().TestForm;
    const int box = f.Panel3->width();
    QCOMPARE(f.QPanel->y(), 0);
    QCOMPARE(f.QPanel->height(), f.QText->height() + 16);
    QCOMPARE(f.Shape1->y(), f.QPanel->height());
    QCOMPARE(f.ExhBtnA->y(), f.QPanel->height() + 2);
    // Answer a sits 42 below the question panel, which is 40 below the exhibit buttons at +2,
    // whether or not an exhibit is shown.
    QCOMPARE(f.ALabel[0]->y(), f.QPanel->height() + 42);
    // All six slots are checked: hidden labels keep x, width and the 15 pixel step from the label
    // above, just as the stackingArithmetic tops 218 and 233 for empty slots show.
    for (int n = 0; n < 6; ++n) {
        QCOMPARE(f.ALabel[n]->x(), 80);
        QCOMPARE(f.ALabel[n]->width(), box - 110);
        QCOMPARE(f.ALabel[n]->isHidden(), n >= answers);
        QCOMPARE(f.RadioButton[n]->isHidden(), n >= answers || multiple);
        QCOMPARE(f.CheckBox[n]->isHidden(), n >= answers || !multiple);
        // Single response uses radio buttons and multiple response uses checkboxes; only the
        // control that matches a shown answer must take the fixed 38 by 17 box at x 40 on its
        // label's line.
        QWidget* control = multiple ? static_cast<QWidget*>(f.CheckBox[n]) : f.RadioButton[n];
        if (n < answers) {
            QCOMPARE(control->y(), f.ALabel[n]->y());
            QCOMPARE(control->geometry(), QRect(40, f.ALabel[n]->y(), 38, 17));
        }
        if (n > 0)
            QCOMPARE(f.ALabel[n]->y(), f.ALabel[n - 1]->geometry().bottom() + 1 + 15);
    }
    // The explanation is measured from label max(1, answers - 1): four answers give ALabel[3],
    // while two answers and one answer both give ALabel[1].
    const int reference = std::max(1, answers - 1);
    QCOMPARE(f.ExpText->y(), f.ALabel[reference]->geometry().bottom() + 1 + 40);
    QCOMPARE(f.ExpText->width(), box - 38);
    // Every layout pass must leave the view at its top; itemsAreStackedOnScreen scrolls to 50
    // first to prove the reset.
    QCOMPARE(f.ScrollBox1->verticalScrollBar()->value(), 0);
    QVERIFY(!f.ScrollBox1->isHidden());
}

} // namespace

class TestLayout : public QObject {
    Q_OBJECT

private slots:
    void stackingArithmetic_data();
    void stackingArithmetic();
    void referenceLabel_data();
    void referenceLabel();
    void itemsAreStackedOnScreen_data();
    void itemsAreStackedOnScreen();
    void textsShowAsStored();
    void nullTypeShowsRadioButtons();
    void headerAndNavigation();
    void keyAndExplanationOnlyWhenShown_data();
    void keyAndExplanationOnlyWhenShown();
    void feedbackShowsUnderItsAnswerInReview();
};

// Each row gives the question text height q, six label heights, how many labels are visible, the
// expected answer tops and the explanation top. In the first row 78 + 16 + 15 = 109 and 109 + 32 +
// 15 = 156, and the zero-height hidden slots still step by 15.
void TestLayout::stackingArithmetic_data()
{
    QTest::addColumn<int>("q");
    QTest::addColumn<QList<int>>("heights");
    QTest::addColumn<int>("visibleCount");
    QTest::addColumn<QList<int>>("tops");
    QTest::addColumn<int>("explanation");
    // q = 20: panel 36, exhibits at 38, answer a at 78.
    QTest::newRow("four answers") << 20 << QList<int>{16, 32, 16, 16, 0, 0} << 4
                                  << QList<int>{78, 109, 156, 187, 218, 233} << 187 + 16 + 40;
    QTest::newRow("two answers") << 20 << QList<int>{16, 16, 0, 0, 0, 0} << 2 << QList<int>{78, 109, 140, 155, 170, 185}
                                 << 109 + 16 + 40;
    // With q = 0 answer a is at 0 + 16 + 42 = 58, and each later answer is 10 + 15 further down;
    // the explanation is 40 under the sixth label.
    QTest::newRow("six answers") << 0 << QList<int>{10, 10, 10, 10, 10, 10} << 6
                                 << QList<int>{58, 83, 108, 133, 158, 183} << 183 + 10 + 40;
}

void TestLayout::stackingArithmetic()
{
    QFETCH(int, q);
    QFETCH(QList<int>, heights);
    QFETCH(int, visibleCount);
    QFETCH(QList<int>, tops);
    QFETCH(int, explanation);
    // stackItem takes fixed six-element arrays, so the QList columns are copied in, and only the
    // first visibleCount slots are marked visible.
    std::array<int, 6> h{};
    std::array<bool, 6> visible{};
    for (int n = 0; n < 6; ++n) {
        h[n] = heights[n];
        visible[n] = n < visibleCount;
    }
    const ItemStack s = stackItem(q, h, visible);
    QCOMPARE(s.questionPanelHeight, q + 16);
    QCOMPARE(s.exhibitTop, q + 18);
    for (int n = 0; n < 6; ++n)
        QCOMPARE(s.answerTop[n], tops[n]);
    QCOMPARE(s.explanationTop, explanation);
}

// The expected index is the last label of the leading run of visible ones, never below 1: "gap at
// d" gives 2 because d is hidden, and "only a" and "none" both give 1.
void TestLayout::referenceLabel_data()
{
    QTest::addColumn<QString>("visible");
    QTest::addColumn<int>("reference");
    QTest::newRow("a b") << "110000" << 1;
    QTest::newRow("a b c") << "111000" << 2;
    QTest::newRow("all") << "111111" << 5;
    QTest::newRow("gap at d") << "111011" << 2;
    QTest::newRow("only a") << "100000" << 1;
    QTest::newRow("none") << "000000" << 1;
}

void TestLayout::referenceLabel()
{
    QFETCH(QString, visible);
    QFETCH(int, reference);
    std::array<bool, 6> v{};
    for (int n = 0; n < 6; ++n)
        v[n] = visible[n] == '1';
    QCOMPARE(::referenceLabel(v), reference);
}

// Rows vary the answer count, response type, exhibit picture and wrapped texts; with long texts
// answers b, d and f (odd indexes) get LongText.
void TestLayout::itemsAreStackedOnScreen_data()
{
    QTest::addColumn<int>("answers");
    QTest::addColumn<bool>("multiple");
    QTest::addColumn<bool>("exhibit");
    QTest::addColumn<bool>("longTexts");
    QTest::newRow("2, single") << 2 << false << false << false;
    QTest::newRow("4, multiple, exhibit") << 4 << true << true << false;
    QTest::newRow("6, single, long") << 6 << false << false << true;
    QTest::newRow("5, multiple, long, exhibit") << 5 << true << true << true;
}

void TestLayout::itemsAreStackedOnScreen()
{
    QFETCH(int, answers);
    QFETCH(bool, multiple);
    QFETCH(bool, exhibit);
    QFETCH(bool, longTexts);
    TestQuestion q;
    q.text = longTexts ? LongText : "Which one?";
    q.multiple = multiple;
    q.answers.clear();
    for (int n = 0; n < answers; ++n)
        q.answers << (longTexts && n % 2 ? LongText : QString("answer %1").arg(n + 1));
    q.explanation = longTexts ? LongText : "Because.";
    if (exhibit)
        q.pict1 = "x.png";
    ProgramUnderTest program({q});
    program.showExamWindow(1000, 600);
    program.start(windows().TestForm->Action[0]);
    QCOMPARE(windows().TestForm->ExhBtnA->isHidden(), !exhibit);
    QVERIFY(windows().TestForm->ExhBtnB->isHidden());
    checkStack(answers, multiple);
    // The question height at 1000 wide, compared below with the height after narrowing.
    const int wideQuestion = windows().TestForm->QText->height();

    // Narrower: everything re-wraps, moves down with it, and the view is back at the top.
    windows().TestForm->ScrollBox1->verticalScrollBar()->setValue(50);
    // Re-showing at 760 wide after scrolling to 50 tests that the layout both restacks every
    // widget and brings the scroll value back to 0.
    program.showExamWindow(760, 600);
    checkStack(answers, multiple);
    if (longTexts)
        QVERIFY(windows().TestForm->QText->height() > wideQuestion);
}

void TestLayout::textsShowAsStored()
{
    // Texts a label would read as markup or mnemonics, or lay out as a picture.
    const QString image = "<img src=\"logo.png\" width=\"400\" height=\"400\">";
    TestQuestion q;
    q.text = "<b>Which</b> dept? R&D " + image;
    q.answers = QStringList{"R&D dept",
                            "Tom && Jerry",
                            "<b>x</b>",
                            image,
                            QString::fromUtf8("\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd"),
                            QString::fromUtf8("\U0001F642 &amp; \U0001F680")};
    q.explanation = "<i>Because</i> &amp; " + image;
    ProgramUnderTest program({q});
    program.showExamWindow(1000, 600);
    program.start(windows().TestForm->Action[0]);
    windows().TestForm->session.ExamMode = Reviewing; // the explanation shows too
    windows().TestForm->session.dtCurrentSet.first();

    // Pairs each label with the string stored for it, and the six answers cover every ALabel;
    // checkStack(6, false) then confirms these strings leave the stacking unchanged.
    QList<std::pair<QLabel*, QString>> shown{{windows().TestForm->QText, q.text},
                                             {windows().TestForm->ExpText, q.explanation}};
    for (int n = 0; n < 6; ++n)
        shown.append({windows().TestForm->ALabel[n], q.answers[n]});
    for (const auto& [label, stored] : shown) {
        QCOMPARE(label->text(), stored);
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QVERIFY(!label->buddy()); // with a buddy, "&" would be read as a mnemonic
        // One line of text each: a picture laid out from the markup would stand 400 pixels high.
        QVERIFY2(label->height() < 2 * label->fontMetrics().lineSpacing(), qPrintable(stored));
        QVERIFY(!label->isHidden());
    }
    checkStack(6, false);
}

void TestLayout::nullTypeShowsRadioButtons()
{
    ProgramUnderTest program({TestQuestion{}});
    program.showExamWindow();
    program.start(windows().TestForm->Action[0]);
    Table& set = windows().TestForm->session.dtCurrentSet;
    set.edit();
    // Q_TYPE is written straight into the table, bypassing TestQuestion; after the post the item
    // must show radio buttons and hide checkboxes, so an empty type counts as single response.
    set.fieldByName("Q_TYPE").setAsString(QString()); // stored as text, reads as false
    set.post();
    QVERIFY(!windows().TestForm->RadioButton[0]->isHidden());
    QVERIFY(windows().TestForm->CheckBox[0]->isHidden());
}

void TestLayout::headerAndNavigation()
{
    {
        // The inner block destroys this ProgramUnderTest before the single-item program below is
        // constructed.
        ProgramUnderTest program;
        program.showExamWindow();
        program.start(windows().TestForm->Action[0]); // questions 1, 8, 15
        QCOMPARE(windows().TestForm->Label1->text(), QString("Item 1 of 3"));
        QVERIFY(windows().TestForm->Label2->text().startsWith("Item ID: "));
        QVERIFY(!windows().TestForm->PrevButton->isEnabled());
        QVERIFY(windows().TestForm->NextButton->isEnabled());
        windows().TestForm->NextButton->click();
        windows().TestForm->NextButton->click();
        QCOMPARE(windows().TestForm->Label1->text(), QString("Item 3 of 3"));
        QVERIFY(windows().TestForm->PrevButton->isEnabled());
        QVERIFY(!windows().TestForm->NextButton->isEnabled());
        // Next is disabled on the last item, and QAbstractButton::click does nothing on a disabled
        // button, so recNo stays at 3.
        windows().TestForm->NextButton->click(); // no wrapping
        QCOMPARE(windows().TestForm->session.dtCurrentSet.recNo(), 3);
        QCOMPARE(windows().TestForm->Label2->text(),
                 QString("Item ID: %1")
                     .arg(windows().TestForm->session.dtCurrentSet.fieldByName("Q_OR_NUMBER").asInteger()));
    }
    // With a one-item bank both navigation buttons are disabled from the first item on.
    ProgramUnderTest single({TestQuestion{}});
    single.showExamWindow();
    single.start(windows().TestForm->Action[0]);
    QVERIFY(!windows().TestForm->PrevButton->isEnabled());
    QVERIFY(!windows().TestForm->NextButton->isEnabled());
}

QTEST_MAIN(TestLayout)
void TestLayout::keyAndExplanationOnlyWhenShown_data()
{
    QTest::addColumn<QString>("state");
    QTest::newRow("answering") << "answering";
    QTest::newRow("after Learn Now") << "learn";
    QTest::newRow("review") << "review";
}

// The key and explanation must show after Learn Now and in review, and stay hidden while
// answering.
void TestLayout::keyAndExplanationOnlyWhenShown()
{
    // A long explanation under four short answers: hidden, it must leave nothing to scroll through;
    // the key must be told by more than its colour, to the eye and to a screen reader.
    QFETCH(QString, state);
    TestQuestion q;
    q.multiple = true;
    q.answers = QStringList{"one", "two", "three", "four"};
    // Key "BD" marks answers b and d, which are indexes 1 and 3 in the loop below.
    q.key = "BD";
    q.explanation = LongText;
    ProgramUnderTest program({q});
    program.showExamWindow(1000, 600);
    program.start(windows().TestForm->Action[0]);
    if (state == "learn")
        windows().TestForm->LearnButtonClick();
    if (state == "review") {
        windows().TestForm->session.ExamMode = Reviewing;
        windows().TestForm->session.dtCurrentSet.first();
    }
    const bool keyShown = state != "answering";

    QCOMPARE(windows().TestForm->ExpText->isHidden(), !keyShown);
    const QWidget* last = keyShown ? static_cast<QWidget*>(windows().TestForm->ExpText) : windows().TestForm->ALabel[3];
    // ItemArea must end BottomSpacer below the last shown widget: ExpText when the key shows,
    // otherwise ALabel[3]. So a hidden long explanation adds no height and the scroll maximum
    // stays 0.
    QCOMPARE(windows().TestForm->ItemArea->height(), last->geometry().bottom() + 1 + BottomSpacer);
    if (!keyShown)
        QCOMPARE(windows().TestForm->ScrollBox1->verticalScrollBar()->maximum(), 0);
    for (int n = 0; n < 6; ++n) {
        const bool key = keyShown && (n == 1 || n == 3);
        QCOMPARE(windows().TestForm->keyMarks[n]->isVisible(), key);
        QCOMPARE(windows().TestForm->CheckBox[n]->accessibleDescription(), key ? QString("correct answer") : QString());
        QCOMPARE(windows().TestForm->ALabel[n]->accessibleDescription(), key ? QString("correct answer") : QString());
        if (key) {
            // Left of the answer's box, on its line, moving nothing.
            QCOMPARE(windows().TestForm->keyMarks[n]->y(), windows().TestForm->ALabel[n]->y());
            // The mark must sit on its answer's line and wholly left of the checkbox, while the
            // checkbox stays at AnswerControlLeft, so showing the key shifts nothing.
            QVERIFY(windows().TestForm->keyMarks[n]->geometry().right() < windows().TestForm->CheckBox[n]->x());
            QCOMPARE(windows().TestForm->CheckBox[n]->x(), AnswerControlLeft);
        }
    }
}

void TestLayout::feedbackShowsUnderItsAnswerInReview()
{
    // Feedback on answers a and c, none on b; the second question has none at all.
    TestQuestion q;
    q.answers = QStringList{"one", "two", "three"};
    q.key = "B";
    q.explanation = "Two it is.";
    q.feedback = QStringList{"Not <b>one</b> & not one.", QString(), LongText};
    TestQuestion plain;
    plain.answers = QStringList{"yes", "no"};
    ProgramUnderTest program({q, plain});
    program.showExamWindow(1000, 600);
    TTestForm& f = *windows().TestForm;
    program.start(f.Action[0]);
    // Rewinds dtCurrentSet and steps with next() until QText shows the wanted question, checking
    // on each step that the end has not been passed.
    const auto toItem = [&](const QString& text) {
        for (f.session.dtCurrentSet.first(); f.QText->text() != text; f.session.dtCurrentSet.next())
            QVERIFY(!f.session.dtCurrentSet.eof());
    };
    // While answering nothing of it shows, and the item stands as it would without it.
    toItem("Question 1");
    for (int n = 0; n < 6; ++n)
        QVERIFY(f.feedbackLabels[n]->isHidden());
    checkStack(3, false);

    // The predicate accepts every value, and grading leaves the form in Reviewing.
    takeAndGrade(program, f.Action[0], [](qint64) { return true; });
    QCOMPARE(f.session.ExamMode, int(Reviewing));
    toItem("Question 1");
    // Answer b has no feedback, so its label must stay hidden; its radio button then describes it
    // as the correct answer, since the key is B.
    const QStringList shown{q.feedback[0], QString(), q.feedback[2]};
    for (int n = 0; n < 3; ++n) {
        QLabel* label = f.feedbackLabels[n];
        QCOMPARE(label->isHidden(), shown[n].isEmpty());
        if (shown[n].isEmpty())
            continue;
        // As stored, under its answer's text and indented from it, with the next answer below it.
        QCOMPARE(label->text(), shown[n]);
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(label->x(), AnswerLabelLeft + FeedbackIndent);
        // Feedback is indented by FeedbackIndent from the answer text and sits FeedbackGap below
        // its label. The heightForWidth bound keeps the wrapped LongText on c unclipped, and the
        // right edge must stay inside the viewport.
        QCOMPARE(label->y(), f.ALabel[n]->geometry().bottom() + 1 + FeedbackGap);
        QVERIFY(label->height() >= label->heightForWidth(label->width()));
        QVERIFY(label->geometry().right() < f.ScrollBox1->viewport()->width());
        QVERIFY(label->font().italic());
        // A screen reader reads it with its answer, and on its own.
        QCOMPARE(f.RadioButton[n]->accessibleDescription(), "feedback: " + shown[n]);
        QCOMPARE(label->accessibleName(), QString("Feedback on answer %1: %2").arg(QChar('a' + n)).arg(shown[n]));
    }
    QCOMPARE(f.RadioButton[1]->accessibleDescription(), QString("correct answer"));
    // Answer b follows a's feedback rather than a's label, and c follows b's label directly
    // because b has none; the explanation then comes after c's feedback.
    QCOMPARE(f.ALabel[1]->y(), f.feedbackLabels[0]->geometry().bottom() + 1 + AnswerGap);
    QCOMPARE(f.ALabel[2]->y(), f.ALabel[1]->geometry().bottom() + 1 + AnswerGap);
    QCOMPARE(f.ExpText->y(), f.feedbackLabels[2]->geometry().bottom() + 1 + ExplanationGap);
    QCOMPARE(f.ItemArea->height(), f.ExpText->geometry().bottom() + 1 + BottomSpacer);

    // An item without feedback is laid out in review as it always was.
    toItem("Question 2");
    for (int n = 0; n < 6; ++n)
        QVERIFY(f.feedbackLabels[n]->isHidden());
    // The item without feedback must pass the same stacking checks in review as it did while
    // answering.
    checkStack(2, false);
}

#include "tst_layout.moc"
