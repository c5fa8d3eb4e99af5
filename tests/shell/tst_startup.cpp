#include "exam/TestForm.h"
#include "fixtures/ProgramUnderTest.h"
#include "platform/Handlers.h"
#include "platform/ShapeButton.h"
#include "sampler/Rep1Unit.h"
#include "sampler/SamplerUnit.h"
#include "shell/AboutUnit.h"
#include "shell/MainUnit.h"
#include "store/Error.h"
#include "store/Fields.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QtTest>

class TestStartup : public QObject {
    Q_OBJECT

private slots:
    void startsInItsOwnFolderFromAnyOther();
    void examWindowSessionServesTheDataModule();
    void startWindowLayout();
    void buttonsHaveAccelerators_data();
    void buttonsHaveAccelerators();
    void startTestingHidesStartWindowWhileExamWindowIsUp();
    void samplerListsTheSixSectionsOnce();
    void exitEndsWithoutAQuestion();
    void aboutBox();
    void defaultHandlerShowsTheTextAndGoesOn();
};

void TestStartup::startsInItsOwnFolderFromAnyOther()
{
    ProgramFolder elsewhere;
    TemporarySettings settings;
    QCOMPARE(QDir::currentPath(), elsewhere.path());
    createWindows();
    QCOMPARE(QDir(QDir::currentPath()).canonicalPath(), QDir(QCoreApplication::applicationDirPath()).canonicalPath());
    destroyWindows();
}

void TestStartup::examWindowSessionServesTheDataModule()
{
    ProgramUnderTest program;
    QVERIFY(windows().TestForm && windows().DM && windows().MainForm && windows().AboutForm && windows().SamplerForm);
    // The data module's table opens through the exam window's session, password and all.
    windows().DM->dtUserSet.open();
    QVERIFY(windows().DM->dtUserSet.active());
    QVERIFY(windows().DM->dtUserSet.isEmpty());
    windows().DM->dtUserSet.close();
    QCOMPARE(windows().TestForm->windowTitle(), QString("Veldra 4"));
    QVERIFY(windows().TestForm->windowState() & Qt::WindowMaximized);
    QCOMPARE(windows().TestForm->minimumSize(), QSize(732, 502));
}

void TestStartup::startWindowLayout()
{
    ProgramUnderTest program;
    QCOMPARE(windows().MainForm->windowTitle(), QString("Veldra 4"));
    const struct {
        ShapeButton* button;
        QString caption;
        QColor color;
        int top;
    } rows[] = {{windows().MainForm->StartTestBtn, "Start &Testing", QColor(0, 0, 128), 14},
                {windows().MainForm->SamplerBtn, "Test &Sampler", QColor(128, 0, 128), 50},
                {windows().MainForm->fcShapeBtn3, "E&xit", QColor(0, 128, 128), 102}};
    for (const auto& r : rows) {
        QCOMPARE(r.button->text(), r.caption);
        QCOMPARE(r.button->color(), r.color);
        QCOMPARE(r.button->geometry(), QRect(47, r.top, 138, 34));
    }
}

void TestStartup::buttonsHaveAccelerators_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("key");
    QTest::newRow("start") << "Start &Testing" << int(Qt::Key_T);
    QTest::newRow("sampler") << "Test &Sampler" << int(Qt::Key_S);
    QTest::newRow("exit") << "E&xit" << int(Qt::Key_X);
}

void TestStartup::buttonsHaveAccelerators()
{
    QFETCH(QString, caption);
    QFETCH(int, key);
    ProgramUnderTest program;
    ShapeButton* button = nullptr;
    for (ShapeButton* b :
         {windows().MainForm->StartTestBtn, windows().MainForm->SamplerBtn, windows().MainForm->fcShapeBtn3})
        if (b->text() == caption)
            button = b;
    QVERIFY(button);
    QCOMPARE(button->shortcut(), QKeySequence(Qt::ALT | Qt::Key(key)));
    QCOMPARE(button->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
}

void TestStartup::startTestingHidesStartWindowWhileExamWindowIsUp()
{
    ProgramUnderTest program;
    windows().MainForm->show();
    bool startWindowHidden = false;
    program.modal = [&](QDialog* window) {
        startWindowHidden = window == windows().TestForm && !windows().MainForm->isVisible();
        return ModalResult::Cancel;
    };
    windows().MainForm->StartTestBtn->click();
    QVERIFY(startWindowHidden);
}

void TestStartup::samplerListsTheSixSectionsOnce()
{
    ProgramUnderTest program;
    bool startWindowHidden = false;
    program.modal = [&](QDialog* window) {
        startWindowHidden = window == windows().SamplerForm && !windows().MainForm->isVisible();
        windows().SamplerForm->reject(); // closed at once, its exit question answered OK
        return ModalResult::Cancel;
    };
    windows().MainForm->show();
    for (int i = 0; i < 3; ++i) {
        windows().MainForm->SamplerBtn->click();
        QVERIFY(startWindowHidden);
        QVERIFY(windows().MainForm->isVisible());
        QVERIFY(!windows().DM->dtUserSet.active());
    }
    QStringList items;
    for (int i = 0; i < windows().SamplerForm->ListBox1->count(); ++i)
        items << windows().SamplerForm->ListBox1->item(i)->text();
    QCOMPARE(items, SectionNames());
}

void TestStartup::exitEndsWithoutAQuestion()
{
    ProgramUnderTest program;
    windows().MainForm->show();
    QSignalSpy finished(windows().MainForm, &QDialog::finished);
    windows().MainForm->fcShapeBtn3->click();
    QCOMPARE(finished.size(), 1);
    QVERIFY(!windows().MainForm->isVisible());
    QVERIFY(program.messages.isEmpty());
}

void TestStartup::aboutBox()
{
    ProgramUnderTest program;
    QCOMPARE(windows().AboutForm->windowTitle(), QString("About Tessarin"));
    QCOMPARE(windows().AboutForm->size(), QSize(310, 233));
    QVERIFY(windows().AboutForm->URLLabel1->openExternalLinks());
    QVERIFY(windows().AboutForm->URLLabel1->text().contains(MakerAddress));
    bool shown = false;
    program.modal = [&](QDialog* window) {
        shown = window == windows().AboutForm;
        return ModalResult::OK;
    };
    windows().TestForm->About1->trigger();
    QVERIFY(shown);
}

void TestStartup::defaultHandlerShowsTheTextAndGoesOn()
{
    ProgramUnderTest program;
    // A handler that throws, connected as every handler is: the text is shown, the signal returns.
    QPushButton button;
    QObject::connect(&button, &QPushButton::clicked,
                     guarded([] { throw VeldraError("The table file \"x.DAT\" is damaged or is not a table file."); }));
    button.click();
    QCOMPARE(program.messages, QStringList{"The table file \"x.DAT\" is damaged or is not a table file."});
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
