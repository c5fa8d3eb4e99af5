#include "platform/Dialogs.h"

#include <QLabel>
#include <QMessageBox>
#include <QtTest>

class TestMessageBox : public QObject {
    Q_OBJECT

private slots:
    void showsTextAsPlainText_data();
    void showsTextAsPlainText();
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
    auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    QVERIFY(label);
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QCOMPARE(label->text(), shown);
    QCOMPARE(box.standardButtons(), QMessageBox::Ok | QMessageBox::Cancel);
    QCOMPARE(box.icon(), QMessageBox::Warning);
}

QTEST_MAIN(TestMessageBox)
#include "tst_messagebox.moc"
