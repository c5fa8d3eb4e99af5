/*
 * Start-up and window tests run against ProgramUnderTest, which builds the program's windows,
 * answers each modal window through program.modal and collects shown messages in program.messages.
 * They check the working folder after createWindows, the start window's buttons and their Alt
 * keys, that opening the exam or sampler window hides the start window and closing brings it back,
 * and that a handler wrapped by guarded() shows a thrown error's text and returns. Each window
 * must open with its title and a fixed count of visible named controls, the same on a second
 * opening. windows() gives the shared set of windows, some made only on first use, which ifMade()
 * reports as null until then.
 */
#include "exam/NameUnit.h"
#include "exam/PictUnit1.h"
#include "exam/PictUnit2.h"
#include "exam/ProgressUnit.h"
#include "exam/TestForm.h"
#include "fixtures/ProgramUnderTest.h"
#include "grading/NoteUnit.h"
#include "grading/ReviewUnit.h"
#include "grading/ScoreUnit.h"
#include "history/ExamLibraryUnit.h"
#include "history/ScoreHistoryUnit.h"
#include "platform/Handlers.h"
#include "platform/ShapeButton.h"
#include "sampler/Rep1Unit.h"
#include "sampler/SamplerUnit.h"
#include "settings/OptionsUnit.h"
#include "shell/AboutUnit.h"
#include "shell/MainUnit.h"
#include "shell/ProgramIcon.h"
#include "shell/Startup.h"
#include "store/Error.h"
#include "store/Fields.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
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
    void everyWindowOpens_data();
    void everyWindowOpens();
    void windowsMadeOnFirstUseAreWiredOnce();
    void iconOnlyWhereInstalled();
};

void TestStartup::startsInItsOwnFolderFromAnyOther()
{
    // The fixture leaves the current directory at its own folder, as the next check confirms, so
    // createWindows starts from a folder other than the program's.
    ProgramFolder elsewhere;
    TemporarySettings settings;
    QCOMPARE(QDir::currentPath(), elsewhere.path());
    createWindows();
    // Both sides are made canonical so a symbolic link or a differently written path to the same
    // folder still compares equal.
    QCOMPARE(QDir(QDir::currentPath()).canonicalPath(), QDir(QCoreApplication::applicationDirPath()).canonicalPath());
    // Windows are destroyed here so the next test starts without any.
    destroyWindows();
}

void TestStartup::examWindowSessionServesTheDataModule()
{
    ProgramUnderTest program;
    QVERIFY(windows().TestForm && windows().DM && windows().MainForm && windows().AboutForm && windows().SamplerForm);
    // The data module's table opens through the exam window's session, password and all.
    windows().DM->dtUserSet.open();
    QVERIFY(windows().DM->dtUserSet.active());
    // The table opens but holds no rows in a fresh test setup.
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
    // Each row gives a button's caption with its Alt mark, its color and its top edge; all three
    // share left 47, width 138 and height 34.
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
    // The button is picked by its caption, so each data row pairs a caption with the key its
    // marked letter must give.
    for (ShapeButton* b :
         {windows().MainForm->StartTestBtn, windows().MainForm->SamplerBtn, windows().MainForm->fcShapeBtn3})
        if (b->text() == caption)
            button = b;
    QVERIFY(button);
    // For "E&xit" the shortcut must be Alt+X; the focus policy is masked so that any policy
    // including TabFocus passes, letting keyboard users also reach the button with Tab.
    QCOMPARE(button->shortcut(), QKeySequence(Qt::ALT | Qt::Key(key)));
    QCOMPARE(button->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
}

void TestStartup::startTestingHidesStartWindowWhileExamWindowIsUp()
{
    ProgramUnderTest program;
    windows().MainForm->show();
    bool startWindowHidden = false;
    // The hook runs while the exam window is shown modally, the only moment the start window's
    // visibility during the exam can be seen; returning Cancel closes the exam window at once.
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
    // Three openings in a row: after each the start window is back and the table is closed, and
    // the list checked afterwards must still hold each section once, not three times.
    for (int i = 0; i < 3; ++i) {
        windows().MainForm->SamplerBtn->click();
        QVERIFY(startWindowHidden);
        QVERIFY(windows().MainForm->isVisible());
        QVERIFY(!windows().DM->dtUserSet.active());
    }
    QStringList items;
    for (int i = 0; i < windows().SamplerForm->ListBox1->count(); ++i)
        items << windows().SamplerForm->ListBox1->item(i)->text();
    // SectionNames() gives the expected names and their order.
    QCOMPARE(items, SectionNames());
}

void TestStartup::exitEndsWithoutAQuestion()
{
    ProgramUnderTest program;
    windows().MainForm->show();
    // The spy counts finished signals: exactly one means the start window closed once, and no
    // message means no confirmation was asked.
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
    // With openExternalLinks set, clicking the link hands it to the desktop rather than to the
    // program.
    QVERIFY(windows().AboutForm->URLLabel1->openExternalLinks());
    QVERIFY(windows().AboutForm->URLLabel1->text().contains(MakerAddress));
    bool shown = false;
    program.modal = [&](QDialog* window) {
        shown = window == windows().AboutForm;
        return ModalResult::OK;
    };
    // The exam window's Help About command must open AboutForm modally, which the hook records.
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

namespace {

// The controls a window shows, as a user meets them: each visible control's kind and its name.
QStringList shownControls(QWidget* window)
{
    QStringList controls;
    // findChildren searches all descendants, so nested controls count; hidden ones are skipped, so
    // the counts change if a window shows or hides a control when it opens.
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible())
            continue;
        QString name = w->accessibleName();
        // A button or label with no accessible name is named by its text, so a QLabel showing
        // "Score" becomes "QLabel Score"; any other control without an accessible name is not
        // counted.
        if (const auto* button = qobject_cast<QAbstractButton*>(w); button && name.isEmpty())
            name = button->text();
        if (const auto* label = qobject_cast<QLabel*>(w); label && name.isEmpty())
            name = label->text();
        if (!name.isEmpty())
            controls << QString("%1 %2").arg(QString::fromLatin1(w->metaObject()->className()), name);
    }
    // Sorted so the comparison after a second opening does not depend on the order of the
    // children.
    controls.sort();
    return controls;
}

QWidget* windowNamed(const QString& name)
{
    const ProgramWindows& w = windows();
    // Maps the data rows' window names to the windows; an unknown name gives null, which
    // everyWindowOpens fails on.
    const QHash<QString, QWidget*> byName{
        {"MainForm", w.MainForm},       {"TestForm", w.TestForm},       {"ProgressForm", w.ProgressForm},
        {"ScoreForm", w.ScoreForm},     {"NameForm", w.NameForm},       {"ReviewForm", w.ReviewForm},
        {"NoteForm", w.NoteForm},       {"OptionsForm", w.OptionsForm}, {"AboutForm", w.AboutForm},
        {"SamplerForm", w.SamplerForm}, {"Pict1Form", w.Pict1Form},     {"Pict2Form", w.Pict2Form},
        {"ScoreHistoryForm", w.ScoreHistoryForm}, {"ExamLibraryForm", w.ExamLibraryForm}};
    return byName.value(name);
}

} // namespace

void TestStartup::everyWindowOpens_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("controls");
    // In the start-up order, each with the controls it shows when it opens.
    QTest::newRow("MainForm") << "MainForm" << QString("Veldra 4") << 4;
    QTest::newRow("TestForm") << "TestForm" << QString("Veldra 4") << 14;
    QTest::newRow("ProgressForm") << "ProgressForm" << QString("Randomizing queastion set...") << 1;
    QTest::newRow("ScoreForm") << "ScoreForm" << QString("Tessarin") << 7;
    // This window has an empty title.
    QTest::newRow("NameForm") << "NameForm" << QString("") << 6;
    QTest::newRow("ReviewForm") << "ReviewForm" << QString("Items Review") << 11;
    QTest::newRow("NoteForm") << "NoteForm" << QString("Tessarin") << 5;
    QTest::newRow("OptionsForm") << "OptionsForm" << QString("Options") << 6;
    QTest::newRow("AboutForm") << "AboutForm" << QString("About Tessarin") << 4;
    QTest::newRow("SamplerForm") << "SamplerForm" << QString("Tessarin Test Sampler") << 15;
    QTest::newRow("Pict1Form") << "Pict1Form" << QString("Exhibit 1") << 1;
    QTest::newRow("Pict2Form") << "Pict2Form" << QString("Exhibit 2") << 1;
    QTest::newRow("ScoreHistoryForm") << "ScoreHistoryForm" << QString("Score History") << 10;
    QTest::newRow("ExamLibraryForm") << "ExamLibraryForm" << QString("Exam Library") << 7;
}

void TestStartup::everyWindowOpens()
{
    QFETCH(QString, window);
    QFETCH(QString, title);
    QFETCH(int, controls);
    ProgramUnderTest program;
    QWidget* w = windowNamed(window);
    QVERIFY(w);
    w->show();
    QApplication::processEvents();
    QVERIFY(w->isVisible());
    QCOMPARE(w->windowTitle(), title);
    // The shown window must not come out smaller than its own minimum size.
    QVERIFY(w->width() >= w->minimumWidth() && w->height() >= w->minimumHeight());
    const QStringList shown = shownControls(w);
    // On a mismatch the message gives the count found and every control, such as "6: QLabel ... |
    // QPushButton ...", so the test output shows what changed.
    QVERIFY2(shown.size() == controls, qPrintable(QString::number(shown.size()) + ": " + shown.join(" | ")));
    // The second opening shows the same.
    w->hide();
    w->show();
    QApplication::processEvents();
    // Hiding and showing again must give the same sorted list, so opening must not add or reveal
    // controls a second time.
    QCOMPARE(shownControls(w), shown);
    w->hide();
}

void TestStartup::windowsMadeOnFirstUseAreWiredOnce()
{
    ProgramUnderTest program;
    ProgramWindows& w = windows();
    // What a run may never open is not made at start-up.
    QVERIFY(!w.ScoreForm.ifMade());
    QVERIFY(!w.NameForm.ifMade());
    QVERIFY(!w.ReviewForm.ifMade());
    QVERIFY(!w.NoteForm.ifMade());
    QVERIFY(!w.OptionsForm.ifMade());
    QVERIFY(!w.SamplerForm.ifMade());
    QVERIFY(!w.ScoreHistoryForm.ifMade());
    QVERIFY(!w.ExamLibraryForm.ifMade());

    QList<QDialog*> shown;
    program.modal = [&](QDialog* window) {
        shown << window;
        // ifMade() is used so the hook itself never makes the sampler; the About command opens
        // AboutForm through this same hook, so each round records the sampler and then AboutForm.
        if (window == w.SamplerForm.ifMade()) {
            w.SamplerForm->About1->trigger();
            w.SamplerForm->reject();
        }
        return ModalResult::Cancel;
    };
    w.MainForm->show();
    for (int i = 0; i < 2; ++i) {
        w.MainForm->SamplerBtn->click();
        // Made at the first opening, the same window at the second, its Help > About shown once
        // each time and its closing bringing the start window back.
        QVERIFY(w.SamplerForm.ifMade());
        // Exactly two entries each round: if the sampler's commands were connected again at the
        // second opening, About would show twice.
        QCOMPARE(shown, (QList<QDialog*>{w.SamplerForm, w.AboutForm}));
        QVERIFY(w.MainForm->isVisible());
        QCOMPARE(w.SamplerForm->ListBox1->count(), 6);
        shown.clear();
    }
    // Kept so the end of the test can check that no second sampler was made.
    TSamplerForm* const sampler = w.SamplerForm;

    w.MainForm->hide();
    for (QAction* command :
         {w.TestForm->Preferences1, w.TestForm->ScoreHistory1, w.TestForm->examLibraryAction, w.TestForm->About1}) {
        // Each command is triggered twice, and shown must list its window twice in a row, once per
        // trigger.
        for (int i = 0; i < 2; ++i)
            command->trigger();
    }
    QCOMPARE(shown, (QList<QDialog*>{w.OptionsForm, w.OptionsForm, w.ScoreHistoryForm, w.ScoreHistoryForm,
                                     w.ExamLibraryForm, w.ExamLibraryForm, w.AboutForm, w.AboutForm}));
    QCOMPARE(w.OptionsForm->windowTitle(), QString("Options"));
    QCOMPARE(w.ScoreHistoryForm->windowTitle(), QString("Score History"));
    // With no graded exam the history's first item is a placeholder line.
    QCOMPARE(w.ScoreHistoryForm->weakList->item(0)->text(), QString("No graded exams yet"));
    QCOMPARE(w.SamplerForm.ifMade(), sampler);
    QVERIFY(!w.ScoreForm.ifMade()); // nothing graded
}

void TestStartup::iconOnlyWhereInstalled()
{
    // A prefix as installing lays it out: the program folder in lib/veldra4, the icon in the hicolor theme.
    QTemporaryDir prefix;
    const QDir root(prefix.path());
    // mkpath creates the missing parent folders; the picture goes where the 48x48 hicolor
    // application icons are looked up.
    QVERIFY(root.mkpath("lib/veldra4") && root.mkpath("share/icons/hicolor/48x48/apps"));
    QImage picture(48, 48, QImage::Format_ARGB32);
    picture.fill(Qt::darkBlue);
    QVERIFY(picture.save(root.filePath("share/icons/hicolor/48x48/apps/veldra.png")));
    const QString programFolder = root.filePath("lib/veldra4");
    // Not installed (no INSTALLED there): no icon is looked up.
    QVERIFY(programIcon(programFolder).isNull());
    QFile installed(QDir(programFolder).filePath("INSTALLED"));
    QVERIFY(installed.open(QIODevice::WriteOnly));
    installed.close();
    const QIcon icon = programIcon(programFolder);
    QVERIFY(!icon.isNull());
    // The pixel color shows the icon was read from the file written above.
    QCOMPARE(icon.pixmap(48, 48).toImage().pixelColor(10, 10), QColor(Qt::darkBlue));
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
