/*
 * Checks message boxes built by prepareMessageBox in two ways. The first checks that any text,
 * including tags, entities, ampersands and picture markup, is shown literally as plain text, with
 * a lone carriage return turned into a newline. The second checks which MsgButton a
 * MessageBoxAnswer reports for each button set when a button is clicked, Escape is pressed or the
 * window is closed. Each test slot takes its rows from the matching _data slot through QFETCH. In
 * the answer test the MessageBoxAnswer is made before the box is shown and read only after the box
 * is gone.
 */
#include "platform/Dialogs.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMessageBox>
#include <QtTest>

// Registers both enums with the meta-type system, so they can be QTest data columns and be read
// back with QFETCH.
Q_DECLARE_METATYPE(MsgButtons)
Q_DECLARE_METATYPE(MsgButton)

class TestMessageBox : public QObject {
    Q_OBJECT

private slots:
    void showsTextAsPlainText_data();
    void showsTextAsPlainText();
    void answers_data();
    void answers();
};

void TestMessageBox::showsTextAsPlainText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("folder with tags") << "The table file my <b>exams</b>/veldra.DAT could not be opened."
                                      << "The table file my <b>exams</b>/veldra.DAT could not be opened.";
    QTest::newRow("entity") << "x&amp;y is missing."
                            << "x&amp;y is missing.";
    QTest::newRow("ampersand") << "R&D && more"
                               << "R&D && more";
    QTest::newRow("picture") << "<img src=\"logo.png\">"
                             << "<img src=\"logo.png\">";
    // The only row whose shown text differs from its input: the carriage return must come out as a
    // newline, while every other character passes through unchanged.
    QTest::newRow("line break") << "This exam is not completed.\rAre you shure ?"
                                << "This exam is not completed.\nAre you shure ?";
}

void TestMessageBox::showsTextAsPlainText()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QMessageBox box;
    prepareMessageBox(box, MsgKind::Warning, text, MsgButtons::OKCancel);
    QCOMPARE(box.textFormat(), Qt::PlainText);
    QCOMPARE(box.text(), shown);
    // The label is found by the object name QMessageBox gives its text label. The check therefore
    // covers the widget that is actually drawn, not only the format the box reports.
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    QVERIFY(label);
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(label->text(), shown);
    QCOMPARE(box.standardButtons(), QMessageBox::Ok | QMessageBox::Cancel);
    QCOMPARE(box.icon(), QMessageBox::Warning);
}

void TestMessageBox::answers_data()
{
    QTest::addColumn<MsgButtons>("buttons");
    QTest::addColumn<QString>("how"); // a button's text, "Esc" or "close box"
    QTest::addColumn<MsgButton>("expected");
    QTest::newRow("OK/No: OK") << MsgButtons::OKNo << "OK" << MsgButton::OK;
    QTest::newRow("OK/No: No") << MsgButtons::OKNo << "No" << MsgButton::No;
    // With OK/No, Escape counts as No while the close box counts as OK. The two ways out are
    // therefore separate rows, not one case.
    QTest::newRow("OK/No: Esc") << MsgButtons::OKNo << "Esc" << MsgButton::No;
    QTest::newRow("OK/No: close box") << MsgButtons::OKNo << "close box" << MsgButton::OK;
    QTest::newRow("Yes/No: Yes") << MsgButtons::YesNo << "Yes" << MsgButton::Yes;
    QTest::newRow("Yes/No: Esc") << MsgButtons::YesNo << "Esc" << MsgButton::No;
    QTest::newRow("Yes/No: close box") << MsgButtons::YesNo << "close box" << MsgButton::No;
    QTest::newRow("OK/Cancel: OK") << MsgButtons::OKCancel << "OK" << MsgButton::OK;
    QTest::newRow("OK/Cancel: close box") << MsgButtons::OKCancel << "close box" << MsgButton::Cancel;
    QTest::newRow("OK: close box") << MsgButtons::OK << "close box" << MsgButton::OK;
}

void TestMessageBox::answers()
{
    QFETCH(MsgButtons, buttons);
    QFETCH(QString, how);
    QFETCH(MsgButton, expected);
    QMessageBox box;
    prepareMessageBox(box, MsgKind::Information, "Your time has expired.", buttons);
    // Made before the box is shown and read only after it is hidden, so the answer compared is
    // whatever the dismissal left.
    const MessageBoxAnswer answer(box, buttons);
    box.show();
    // Key clicks and close act on a mapped window. Waiting for it to be exposed keeps them from
    // being sent before the box is on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    if (how == "Esc") {
        QTest::keyClick(&box, Qt::Key_Escape);
    } else if (how == "close box") {
        box.close();
    } else {
        QAbstractButton* button = nullptr;
        // Matches a button by its caption with mnemonic ampersands removed, so "&OK" matches the
        // row's "OK". If several captions match, the last one wins.
        for (QAbstractButton* b : box.buttons())
            if (b->text().remove('&') == how)
                button = b;
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Every way of answering must dismiss the box before the answer is compared.
    QVERIFY(!box.isVisible());
    QCOMPARE(answer.answer(), expected);
}

QTEST_MAIN(TestMessageBox)
#include "tst_messagebox.moc"
