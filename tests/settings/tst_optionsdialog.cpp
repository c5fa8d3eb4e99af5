/*
 * Drives the options dialog through the exam window's Preferences action the way a user would, and
 * checks three things: what the dialog shows, what OK or the close box applies to the exam window,
 * and what ends up in the settings file. Each test builds a ProgramUnderTest, often after a
 * TemporarySettings whose file the checks later read. It then passes openOptions a lambda that
 * acts while the dialog is open, so assertions after the call see the state the dialog left
 * behind. Font and file choosers are answered through DialogSeam callbacks, FileSizeLimit makes
 * saving fail, and messages the program raises are read from program.messages.
 */
#include "exam/TestForm.h"
#include "fixtures/AltLetters.h"
#include "fixtures/FileSizeLimit.h"
#include "fixtures/ProgramUnderTest.h"
#include "fixtures/TypedNumber.h"
#include "platform/ClickLabel.h"
#include "platform/FontColor.h"
#include "platform/FontDialog.h"
#include "settings/OptionValues.h"
#include "settings/OptionsUnit.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSettings>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest>

#include <map>

namespace {

// Removes every '&' so a caption compares as it is displayed, since '&' only marks the Alt letter:
// "St&udy" gives "Study".
QString shownText(QString text)
{
    return text.remove('&');
}

// Uses isHidden rather than isVisible, because isVisible also needs every ancestor window on
// screen. A widget counts as shown here once it has been set visible, even while the exam window
// itself is not shown.
bool shown(QWidget* w)
{
    return !w->isHidden();
}

// Opens the options dialog from the exam window's menu and lets the test act on it as the user.
ModalResult openOptions(ProgramUnderTest& program, const std::function<void()>& actions)
{
    // Stays Cancel if the hook never runs, so a dialog that never opened reads as not accepted.
    ModalResult result = ModalResult::Cancel;
    // The hook receives the dialog window. operate runs the test's actions on it, and its
    // ModalResult is kept for this function's return as well as handed back through the hook.
    program.modal = [&](QDialog* window) {
        result = operate(window, actions);
        return result;
    };
    // The hook must be in place before the menu action fires, because triggering it is what opens
    // the dialog.
    windows().TestForm->Preferences1->trigger();
    // Lets queued events finish before the result is returned, so effects of OK on the exam window
    // have been applied when the caller checks them.
    QApplication::processEvents();
    return result;
}

// Opens the file with QSettings in INI form and lists only the keys under [Options], so values
// kept in [Study] or any other group are not counted.
QStringList storedNames(const TemporarySettings& settings)
{
    QSettings file(settings.path(), QSettings::IniFormat);
    file.beginGroup("Options");
    return file.childKeys();
}

} // namespace

// Each private slot is one QtTest case. A slot with a _data twin runs once for every row the twin
// adds, and reads the row's columns with QFETCH or QTEST.
class TestOptionsDialog : public QObject {
    Q_OBJECT

private slots:
    void dialogAsTheUserSeesIt();
    void opensOnTheCurrentSettings();
    void learnButtonSwitchedOnAndWritten();
    void closeBoxWritesNothing();
    void changeFont_data();
    void changeFont();
    void browseForTheCalculator();
    void timerSwitchedDuringAnExam();
    void unwritableSettingsLoseNothing();
    void okWritesEveryValueAtOnce();
    void fontDialogOffersTheColours();
    void refusedCalculatorPathStillClosesWithOk_data();
    void refusedCalculatorPathStillClosesWithOk();
    void calculatorMissingAtStartSwitchedOn();
    void defaultTimeAsTyped_data();
    void defaultTimeAsTyped();
    void studySettings();
};

// On the first opening, checks captions, list order, tab order, sizes, the spin range and the
// default button. It then walks all four pages. After that it leaves the list on its last row, so
// the second opening can show that the page and the font row start over.
void TestOptionsDialog::dialogAsTheUserSeesIt()
{
    ProgramUnderTest program;
    openOptions(program, [&] {
        QCOMPARE(windows().OptionsForm->windowTitle(), QString("Options"));
        // Only lower bounds are required for the window and LearnBtnGroup, while Panel1 and
        // BitBtn1 below must have exact sizes.
        QVERIFY(windows().OptionsForm->width() >= 333 && windows().OptionsForm->height() >= 354);
        QCOMPARE(windows().OptionsForm->GroupBox1->title(), QString("Fonts"));
        QCOMPARE(windows().OptionsForm->ListBox1->count(), 3);
        QCOMPARE(windows().OptionsForm->ListBox1->item(0)->text(), QString("Question"));
        QCOMPARE(windows().OptionsForm->ListBox1->item(1)->text(), QString("Answers"));
        QCOMPARE(windows().OptionsForm->ListBox1->item(2)->text(), QString("Explanation"));
        QCOMPARE(windows().OptionsForm->ListBox1->currentRow(), 0);
        QCOMPARE(windows().OptionsForm->Panel1->text(), QString("Question"));
        QCOMPARE(windows().OptionsForm->Panel1->size(), QSize(157, 53));
        // Captions pass through shownText because they carry '&' before their Alt letters.
        QCOMPARE(shownText(windows().OptionsForm->BitBtn3->text()), QString("Change Font"));
        QCOMPARE(windows().OptionsForm->PageControl1->count(), 4);
        QCOMPARE(shownText(windows().OptionsForm->PageControl1->tabText(0)), QString("'Lear Now' button"));
        QCOMPARE(shownText(windows().OptionsForm->PageControl1->tabText(1)), QString("Calculator"));
        QCOMPARE(shownText(windows().OptionsForm->PageControl1->tabText(2)), QString("Timer"));
        QCOMPARE(shownText(windows().OptionsForm->PageControl1->tabText(3)), QString("Study"));
        // The first opening starts on the 'Learn Now' page.
        QCOMPARE(windows().OptionsForm->PageControl1->currentIndex(), 0);
        QCOMPARE(windows().OptionsForm->LearnBtnGroup->title(), QString("Learn Now Button"));
        QCOMPARE(shownText(windows().OptionsForm->LearnBtnItems[0]->text()), QString("Show 'Learn Now' button (not recomended)"));
        QCOMPARE(shownText(windows().OptionsForm->LearnBtnItems[1]->text()), QString("Do not show 'Learn Now' button"));
        QCOMPARE(windows().OptionsForm->CalcBtnGroup->title(), QString("Calculator Button"));
        QCOMPARE(shownText(windows().OptionsForm->CalcBtnItems[0]->text()), QString("Show calculator button"));
        QCOMPARE(shownText(windows().OptionsForm->CalcBtnItems[1]->text()), QString("Do not show calculator button"));
        QCOMPARE(windows().OptionsForm->TimerGroup->title(), QString("Timer"));
        QCOMPARE(shownText(windows().OptionsForm->TimerItems[0]->text()), QString("Timer On"));
        QCOMPARE(shownText(windows().OptionsForm->TimerItems[1]->text()), QString("Timer Off"));
        QVERIFY(windows().OptionsForm->LearnBtnGroup->width() >= 301 && windows().OptionsForm->LearnBtnGroup->height() >= 97);
        QCOMPARE(windows().OptionsForm->SpinEdit1->minimum(), 1);
        QCOMPARE(windows().OptionsForm->SpinEdit1->maximum(), 9000);
        // Being the default button lets Enter press OK, which the Enter rows of
        // refusedCalculatorPathStillClosesWithOk rely on.
        QVERIFY(windows().OptionsForm->BitBtn1->isDefault());
        QCOMPARE(windows().OptionsForm->BitBtn1->text(), QString("OK"));
        QCOMPARE(windows().OptionsForm->BitBtn1->size(), QSize(83, 29));
        QStringList labels;
        // findChildren searches the whole dialog, so labels on pages that are not current are
        // gathered too.
        for (QLabel* l : windows().OptionsForm->findChildren<QLabel*>())
            labels << shownText(l->text());
        QVERIFY(labels.contains("Calculator path:"));
        QVERIFY(labels.contains("Deafault Time (min):"));
        // On every page no Alt letter is held twice.
        for (int page = 0; page < 4; ++page) {
            // Each page is made current first because buttons on a hidden page report isVisible
            // false and would be skipped by the width check.
            windows().OptionsForm->PageControl1->setCurrentIndex(page);
            QApplication::processEvents();
            // No text is cut short.
            for (QAbstractButton* b : windows().OptionsForm->findChildren<QAbstractButton*>())
                if (b->isVisible())
                    QVERIFY2(b->width() >= b->sizeHint().width(), qPrintable(b->text()));
            // Checked per page, since only that page's letters are reachable at one time. A letter
            // found more than once fails, and the failure message is the holder's text.
            const auto letters = altLetters(windows().OptionsForm);
            for (auto it = letters.begin(); it != letters.end(); ++it)
                QVERIFY2(letters.count(it->first) == 1, qPrintable(it->second));
        }
        // Moves away from row 0 so the reopening below can prove the selection was reset, not
        // merely left alone.
        windows().OptionsForm->ListBox1->setCurrentRow(2);
    });
    // Each opening shows the first page and the question font again.
    openOptions(program, [&] {
        QCOMPARE(windows().OptionsForm->PageControl1->currentIndex(), 0);
        QCOMPARE(windows().OptionsForm->ListBox1->currentRow(), 0);
        QCOMPARE(windows().OptionsForm->Panel1->text(), QString("Question"));
    });
}

// Sets the exam window's values before the dialog opens and checks that each one reaches its
// control. 9000 is the spin box maximum, so the top of the range must be shown as it is.
void TestOptionsDialog::opensOnTheCurrentSettings()
{
    ProgramUnderTest program;
    windows().TestForm->ShowLearnBtn = true;
    windows().TestForm->TimerOn = false;
    windows().TestForm->ShowCalcBtn = false;
    windows().TestForm->DefaultTime = 9000;
    windows().TestForm->CalcPath = "/opt/calc/Calc.exe";
    openOptions(program, [&] {
        // In every radio group, item 0 is the show or on choice and item 1 the hide or off choice,
        // as the captions in dialogAsTheUserSeesIt read.
        QVERIFY(windows().OptionsForm->LearnBtnItems[0]->isChecked());
        QVERIFY(windows().OptionsForm->TimerItems[1]->isChecked());
        QVERIFY(windows().OptionsForm->CalcBtnItems[1]->isChecked());
        QCOMPARE(windows().OptionsForm->SpinEdit1->value(), 9000);
        QCOMPARE(windows().OptionsForm->Edit1->text(), QString("/opt/calc/Calc.exe"));
        // The working values follow the selections.
        QVERIFY(windows().OptionsForm->ShowLearn);
        QVERIFY(!windows().OptionsForm->TimerOn);
        QVERIFY(!windows().OptionsForm->ShowCalc);
    });
}

// Turns the Learn Now button on, sets the time to 45 and presses OK. It then checks the exam
// window, the written file, and a second program started from that file.
void TestOptionsDialog::learnButtonSwitchedOnAndWritten()
{
    // Declared before the inner scope so it outlives the first program: its file is read after
    // that program ends and is what the second program starts from.
    TemporarySettings settings;
    {
        // The inner scope ends this program before the file is inspected and a new one is built.
        ProgramUnderTest program;
        QVERIFY(!shown(windows().TestForm->LearnButton));
        const ModalResult result = openOptions(program, [&] {
            QTest::mouseClick(windows().OptionsForm->LearnBtnItems[0], Qt::LeftButton);
            windows().OptionsForm->PageControl1->setCurrentIndex(2);
            windows().OptionsForm->SpinEdit1->setValue(45);
            QTest::mouseClick(windows().OptionsForm->BitBtn1, Qt::LeftButton);
        });
        QCOMPARE(result, ModalResult::OK);
        QVERIFY(windows().TestForm->ShowLearnBtn);
        QVERIFY(shown(windows().TestForm->LearnButton));
        QCOMPARE(windows().TestForm->DefaultTime, 45);
        // An empty list shows the save raised no message.
        QVERIFY(program.messages.isEmpty());
    }
    QStringList expected;
    // OK writes all twenty values, not just the changed one. So the names in the file must equal
    // every name storedValues gives for default options, compared sorted because their order is
    // checked elsewhere.
    for (const auto& value : storedValues(StoredOptions{}))
        expected << value.first;
    QStringList names = storedNames(settings);
    names.sort();
    expected.sort();
    QCOMPARE(names, expected);
    QCOMPARE(settings.option("ShowLearnBtn"), QString("1"));
    QCOMPARE(settings.option("DefaultTime"), QString("45"));
    QCOMPARE(settings.option("TimerOn"), QString("1"));
    // Untouched values keep their defaults: 8388608 is navy in the file's colour form (blue 128 in
    // the high byte), and 10 is the default size.
    QCOMPARE(settings.option("EXPFontColor"), QString("8388608"));
    QCOMPARE(settings.option("QFontSize"), QString("10"));

    // The next run starts with the button.
    ProgramUnderTest program;
    // The new program reads the file, so the button shows without the dialog being opened.
    QVERIFY(shown(windows().TestForm->LearnButton));
    QCOMPARE(windows().TestForm->DefaultTime, 45);
}

// Changes a switch, the timer, the time, the path and a font, then ends the actions with no button
// pressed, which must give Cancel. Only the font change survives, because it is applied to the
// exam window's widget directly.
void TestOptionsDialog::closeBoxWritesNothing()
{
    TemporarySettings settings;
    ProgramUnderTest program;
    // Kept so the test can show that the edited path does not reach the window without OK.
    const QString path = windows().TestForm->CalcPath;
    QFont chosen("Courier New", 16);
    // The answerer plays the user's part in the font dialog: it sets the choice and returns true,
    // as if the dialog was accepted.
    DialogSeam::setFontAnswerer([&](FontChoice& choice) {
        choice.font = chosen;
        return true;
    });
    const ModalResult result = openOptions(program, [&] {
        windows().OptionsForm->LearnBtnItems[0]->click();
        windows().OptionsForm->TimerItems[1]->click();
        windows().OptionsForm->SpinEdit1->setValue(30);
        windows().OptionsForm->Edit1->setText("/elsewhere/Calc.exe");
        windows().OptionsForm->BitBtn3->click();
    });
    QCOMPARE(result, ModalResult::Cancel);
    // The file is not even created, since nothing is written unless OK is pressed.
    QVERIFY(!QFile::exists(settings.path()));
    QVERIFY(!windows().TestForm->ShowLearnBtn);
    QVERIFY(!shown(windows().TestForm->LearnButton));
    QVERIFY(windows().TestForm->TimerOn);
    // 90 is the time the program uses when nothing is stored, the same default eachValueRoundTrips
    // lists.
    QCOMPARE(windows().TestForm->DefaultTime, 90);
    QCOMPARE(windows().TestForm->CalcPath, path);
    // A font changed through the dialog is the window's own font, so it stays for the run.
    QCOMPARE(windows().TestForm->QText->font().family(), QString("Courier New"));
}

// kind is the list row: 0 question, 1 answers, 2 explanation. The last row declines the font
// dialog for the answers.
void TestOptionsDialog::changeFont_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("question") << 0 << true;
    QTest::newRow("answers") << 1 << true;
    QTest::newRow("explanation") << 2 << true;
    QTest::newRow("cancelled") << 1 << false;
}

void TestOptionsDialog::changeFont()
{
    QFETCH(int, kind);
    QFETCH(bool, confirmed);
    TemporarySettings settings;
    ProgramUnderTest program;
    // Indexed by list row, so owners[kind] is the exam window widget whose font that row edits.
    QWidget* owners[] = {windows().TestForm->QText, windows().TestForm->ScrollBox1, windows().TestForm->ExpText};
    // Kept to check both that the font dialog is offered the current font and that declining
    // leaves it unchanged.
    const QFont before = owners[kind]->font();
    QFont offered;
    QFont chosen("Courier New", 14);
    chosen.setBold(true);
    chosen.setUnderline(true);
    DialogSeam::setFontAnswerer([&](FontChoice& choice) {
        offered = choice.font;
        if (!confirmed)
            return false;
        choice.font = chosen;
        // 0x0000FF is red in the file's colour form, where red is the low byte; it shows on screen
        // as QColor(255, 0, 0).
        choice.color = 0x0000FF;
        return true;
    });
    openOptions(program, [&] {
        windows().OptionsForm->ListBox1->setCurrentRow(kind);
        // Selecting a row puts that row's name on Panel1, the preview.
        QCOMPARE(windows().OptionsForm->Panel1->text(), windows().OptionsForm->ListBox1->item(kind)->text());
        QTest::mouseClick(windows().OptionsForm->BitBtn3, Qt::LeftButton);
        // After the font dialog, the preview holds the same font as its owner, whether the choice
        // was taken or declined.
        QCOMPARE(windows().OptionsForm->Panel1->font(), owners[kind]->font());
        QTest::mouseClick(windows().OptionsForm->BitBtn1, Qt::LeftButton);
    });
    QCOMPARE(offered, before);
    if (!confirmed) {
        QCOMPARE(owners[kind]->font(), before);
        // OK was still pressed, so the file exists and holds the default size 10 for the declined
        // font.
        QCOMPARE(settings.option(kind == 1 ? "AFontSize" : "QFontSize"), QString("10"));
        return;
    }
    QCOMPARE(owners[kind]->font().family(), QString("Courier New"));
    QVERIFY(owners[kind]->font().underline());
    QCOMPARE(owners[kind]->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // Key prefixes follow list order. Each font is stored as Name, Size, Bold, Color and Italic
    // under its prefix.
    const QString prefix = QStringList{"Q", "A", "EXP"}[kind];
    QCOMPARE(settings.option(prefix + "FontName"), QString("Courier New"));
    QCOMPARE(settings.option(prefix + "FontSize"), QString("14"));
    QCOMPARE(settings.option(prefix + "FontBold"), QString("1"));
    // The colour is written in decimal, so 0x0000FF appears as 255.
    QCOMPARE(settings.option(prefix + "FontColor"), QString("255"));
    // Only the answer font has several owners, so only that row checks the other widgets.
    if (kind == 1) {
        // The answer texts and buttons show the answer font; the question keeps its own.
        QCOMPARE(windows().TestForm->ALabel[0]->font().family(), QString("Courier New"));
        QCOMPARE(windows().TestForm->RadioButton[0]->font().family(), QString("Courier New"));
        QCOMPARE(windows().TestForm->ExhBtnA->font().family(), QString("Courier New"));
        QCOMPARE(windows().TestForm->QText->font().family(), QString("MS Sans Serif"));
    }
}

// The browse button asks the file answerer twice. A path is taken into Edit1, and an empty answer
// leaves Edit1 holding the path it already had.
void TestOptionsDialog::browseForTheCalculator()
{
    ProgramUnderTest program;
    QTemporaryDir folder;
    // Made native before use. Edit1, CalcPath and the button's command line must all hold this
    // same text.
    const QString calc = QDir::toNativeSeparators(folder.filePath("Calc.exe"));
    QFile file(calc);
    // The file has to exist, because OK refuses a path to a missing file, as
    // refusedCalculatorPathStillClosesWithOk shows.
    QVERIFY(file.open(QIODevice::WriteOnly));
    QStringList filters;
    QString answer = calc;
    DialogSeam::setFileAnswerer([&](const QString& filter) {
        filters << filter;
        return answer;
    });
    openOptions(program, [&] {
        windows().OptionsForm->PageControl1->setCurrentIndex(1);
        QTest::mouseClick(windows().OptionsForm->SpeedButton1, Qt::LeftButton);
        QCOMPARE(windows().OptionsForm->Edit1->text(), calc);
        // An empty string is what a cancelled file dialog returns.
        answer.clear();
        QTest::mouseClick(windows().OptionsForm->SpeedButton1, Qt::LeftButton);
        QCOMPARE(windows().OptionsForm->Edit1->text(), calc);
        QTest::mouseClick(windows().OptionsForm->BitBtn1, Qt::LeftButton);
    });
    // The dialog passes its filter in the pipe form "text|pattern". qtFileFilter turns each pair
    // into "text (pattern)", turns ';' between patterns into blanks and joins pairs with ";;":
    // "Programs|*.exe;*.com|All|*" gives "Programs (*.exe *.com);;All (*)".
    QCOMPARE(filters, QStringList({"Executable file|*.exe", "Executable file|*.exe"}));
    QCOMPARE(qtFileFilter(filters[0]), QString("Executable file (*.exe)"));
    QCOMPARE(qtFileFilter("Programs|*.exe;*.com|All|*"), QString("Programs (*.exe *.com);;All (*)"));
    QCOMPARE(windows().TestForm->CalcPath, calc);
    // The calculator button takes the new path at once because the file exists.
    QCOMPARE(windows().TestForm->CalcButton->CommandLine(), calc);
}

// Preferences stays enabled during an exam, and the timer choice applies at once: the time label
// and Timer1 stop with Timer Off and start again with Timer On.
void TestOptionsDialog::timerSwitchedDuringAnExam()
{
    ProgramUnderTest program;
    program.showExamWindow();
    // Starting the first action puts an exam under way before the dialog opens.
    program.start(windows().TestForm->Action[0]);
    QVERIFY(windows().TestForm->Preferences1->isEnabled());
    QVERIFY(shown(windows().TestForm->TimeLabel));
    openOptions(program, [&] {
        windows().OptionsForm->TimerItems[1]->click();
        windows().OptionsForm->BitBtn1->click();
    });
    QVERIFY(!shown(windows().TestForm->TimeLabel));
    QVERIFY(!windows().TestForm->Timer1->isActive());
    openOptions(program, [&] {
        windows().OptionsForm->TimerItems[0]->click();
        windows().OptionsForm->BitBtn1->click();
    });
    QVERIFY(shown(windows().TestForm->TimeLabel));
    QVERIFY(windows().TestForm->Timer1->isActive());
}

// Makes the save fail for lack of room, then checks three things: the failure is reported once,
// the file is left as it was, and what OK applied to the window stays.
void TestOptionsDialog::unwritableSettingsLoseNothing()
{
#ifdef Q_OS_UNIX
    TemporarySettings settings;
    // The 200-character path makes the old file large, and the limit below is set to exactly its
    // size.
    const QByteArray before = "[Options]\nDefaultTime=45\nShowLearnBtn=0\nCalcPath=" + QByteArray(200, 'x') + "\n";
    settings.writeFile(before);
    ProgramUnderTest program;
    QCOMPARE(windows().TestForm->DefaultTime, 45);
    // The immediately called lambda confines FileSizeLimit to the dialog, so the checks after it
    // run with no limit.
    const ModalResult result = [&] {
        // A file no larger than the old one can be written: the disk is as good as full.
        const FileSizeLimit full(before.size());
        return openOptions(program, [&] {
            windows().OptionsForm->LearnBtnItems[0]->click();
            windows().OptionsForm->BitBtn1->click();
        });
    }();
    QCOMPARE(result, ModalResult::OK);
    // A single message, naming QFontName, the first name in storedValues' order.
    QCOMPARE(program.messages, QStringList{"Failed to set data for 'QFontName'"});
    // Byte for byte the old file, so a failed save leaves no partial write.
    QCOMPARE(settings.contents(), before);
    // What OK applied to the window stays applied.
    QVERIFY(shown(windows().TestForm->LearnButton));
#else
    QSKIP("needs a file size limit");
#endif
}

// With room for only part of the twenty values, the save must still fail as a whole, leaving the
// old file and reporting the first name.
void TestOptionsDialog::okWritesEveryValueAtOnce()
{
#ifdef Q_OS_UNIX
    TemporarySettings settings;
    const QByteArray before = "[Options]\nDefaultTime=45\n";
    settings.writeFile(before);
    ProgramUnderTest program;
    {
        // Room for a few more values, not for all of them: written one at a time, the first few
        // would be in the file and the rest not.
        const FileSizeLimit roomForAFew(before.size() + 80);
        openOptions(program, [&] {
            windows().OptionsForm->LearnBtnItems[0]->click();
            windows().OptionsForm->BitBtn1->click();
        });
    }
    // The same one message as when nothing fits at all.
    QCOMPARE(program.messages, QStringList{"Failed to set data for 'QFontName'"});
    QCOMPARE(settings.contents(), before);
#else
    QSKIP("needs a file size limit");
#endif
}

// Builds FontDialog on its own to check its colour list and its choice() for a named colour, a
// change of colour and a system colour.
void TestOptionsDialog::fontDialogOffersTheColours()
{
    QFont font("Courier New", 12);
    font.setItalic(true);
    // clNavy, 8388608, is one of the sixteen listed colours, so it is selected by its name.
    FontDialog navy({font, clNavy});
    QCOMPARE(navy.choice().color, clNavy);
    QCOMPARE(navy.choice().font.family(), QString("Courier New"));
    QVERIFY(navy.choice().font.italic());
    auto* colours = navy.findChild<QComboBox*>();
    QCOMPARE(colours->count(), 16);
    QCOMPARE(colours->currentText(), QString("Navy"));
    colours->setCurrentIndex(colours->findText("Red"));
    // Picking Red updates choice() at once, with red in the low byte.
    QCOMPARE(navy.choice().color, 0x0000FF);
    // A colour that is none of the sixteen is offered as it is, and kept.
    FontDialog system({font, clWindowText});
    // clWindowText is a system colour outside the sixteen, so a seventeenth entry holds it and
    // choice() keeps the value unchanged.
    QCOMPARE(system.findChild<QComboBox*>()->count(), 17);
    QCOMPARE(system.choice().color, clWindowText);
}

// Two kinds of refused path: one that does not exist, and one that exists but is refused as not a
// program. The missing one is also confirmed with Enter, which reaches OK as the default button.
void TestOptionsDialog::refusedCalculatorPathStillClosesWithOk_data()
{
    QTest::addColumn<QString>("name"); // in a folder holding Calc.exe and notes.txt
    QTest::addColumn<bool>("byEnter");
    QTest::addColumn<QString>("message");
    QTest::newRow("missing, OK clicked") << "gone.exe" << false << "The file: %1 cannot be found.";
    QTest::newRow("missing, Enter") << "gone.exe" << true << "The file: %1 cannot be found.";
    QTest::newRow("no program, OK clicked") << "notes.txt" << false << "%1 is not an executable file.";
}

// A refused calculator path shows one message, yet OK still accepts. The path and the other change
// are written, while the calculator button keeps the program it started with.
void TestOptionsDialog::refusedCalculatorPathStillClosesWithOk()
{
    QFETCH(QString, name);
    QFETCH(bool, byEnter);
    QFETCH(QString, message);
    QTemporaryDir folder;
    const QString calc = folder.filePath("Calc.exe");
    // Both files are created, so the notes.txt row is refused for what the file is, not because it
    // is missing.
    for (const QString& file : {calc, folder.filePath("notes.txt")}) {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    const QString refused = folder.filePath(name);
    TemporarySettings settings;
    // Stored before the program starts, so the calculator button begins with this existing file.
    settings.setOption("CalcPath", calc);
    ProgramUnderTest program;
    QCOMPARE(windows().TestForm->CalcButton->CommandLine(), calc);
    // One press of OK: the message, then the dialog closes and the refused path is written.
    const ModalResult result = openOptions(program, [&] {
        windows().OptionsForm->LearnBtnItems[0]->click();
        windows().OptionsForm->Edit1->setText(refused);
        if (byEnter)
            QTest::keyClick(windows().OptionsForm, Qt::Key_Return);
        else
            QTest::mouseClick(windows().OptionsForm->BitBtn1, Qt::LeftButton);
    });
    QCOMPARE(result, ModalResult::OK);
    // %1 in the row's message is replaced by the refused path.
    QCOMPARE(program.messages, QStringList{message.arg(refused)});
    QCOMPARE(windows().TestForm->CalcPath, refused);
    // Only CalcPath and the file take the refused path; the button's command line is unchanged.
    QCOMPARE(windows().TestForm->CalcButton->CommandLine(), calc);
    QVERIFY(windows().TestForm->ShowLearnBtn);
    QCOMPARE(settings.option("CalcPath"), refused);
    QCOMPARE(settings.option("ShowLearnBtn"), QString("1"));
}

// A stored path to a file that is missing at start leaves the calculator button off. Switching it
// on shows the button, and clicking it gives a message instead of running anything.
void TestOptionsDialog::calculatorMissingAtStartSwitchedOn()
{
    QTemporaryDir folder;
    // Named but never created, so the file is missing when the program starts.
    const QString missing = folder.filePath("Calc.exe");
    TemporarySettings settings;
    settings.setOption("CalcPath", missing);
    ProgramUnderTest program;
    QVERIFY(!windows().TestForm->ShowCalcBtn);
    openOptions(program, [&] {
        windows().OptionsForm->CalcBtnItems[0]->click();
        windows().OptionsForm->BitBtn1->click();
    });
    QVERIFY(shown(windows().TestForm->CalcButton));
    windows().TestForm->CalcButton->click();
    // Nothing was refused: the file was not there when the program started.
    QCOMPARE(program.messages, QStringList{"This button has no program to run: its file " + missing +
                                           " was missing when the program started."});
}

// Each row types into the spin box and confirms by Enter, by Tab or by clicking OK. Text below 1
// or empty text ends as 1, and 10000 ends as the maximum 9000.
void TestOptionsDialog::defaultTimeAsTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("confirm");
    QTest::addColumn<int>("expected");
    QTest::newRow("0, Enter") << "0"
                              << "enter" << 1;
    QTest::newRow("emptied, Enter") << ""
                                    << "enter" << 1;
    QTest::newRow("45, Enter") << "45"
                               << "enter" << 45;
    QTest::newRow("1000, Enter") << "1000"
                                 << "enter" << 1000;
    QTest::newRow("10000, Enter") << "10000"
                                  << "enter" << 9000;
    QTest::newRow("10000, Tab") << "10000"
                                << "tab" << 9000;
    QTest::newRow("0, Tab") << "0"
                            << "tab" << 1;
    QTest::newRow("0, click") << "0"
                              << "click" << 1;
    QTest::newRow("emptied, click") << ""
                                    << "click" << 1;
    QTest::newRow("600, click") << "600"
                                << "click" << 600;
}

// typeNumberAndConfirm does the typing and the confirming. The test then reads what reached the
// exam window and the file.
void TestOptionsDialog::defaultTimeAsTyped()
{
    QFETCH(QString, typed);
    QFETCH(QString, confirm);
    TemporarySettings settings;
    ProgramUnderTest program;
    const ModalResult result = openOptions(program, [&] {
        // Typed keys only reach an active window, so the test waits for activation before typing.
        windows().OptionsForm->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(windows().OptionsForm));
        windows().OptionsForm->PageControl1->setCurrentIndex(2);
        typeNumberAndConfirm(windows().OptionsForm->SpinEdit1, typed, confirm, windows().OptionsForm->BitBtn1);
    });
    QCOMPARE(result, ModalResult::OK);
    QTEST(windows().TestForm->DefaultTime, "expected");
    // The file must hold exactly what the window ended with, after clamping.
    QCOMPARE(settings.option("DefaultTime"), QString::number(windows().TestForm->DefaultTime));
}

// Covers the Study page. It is reached by Alt letters, holds a ticked exam date and an extra-time
// percentage, and is saved under [Study]. The test also checks that these are read at the next
// start, that unticking clears the date, and that the close box leaves the values alone.
void TestOptionsDialog::studySettings()
{
    TemporarySettings settings;
    // The day set in the dialog, expected later in the window and the file.
    const QDate day(2027, 3, 15);
    {
        ProgramUnderTest program;
        // With nothing stored, the exam date is invalid and the extra time is 0.
        QVERIFY(!windows().TestForm->examDate().isValid());
        QCOMPARE(windows().TestForm->extraTime(), 0);
        const ModalResult result = openOptions(program, [&] {
            windows().OptionsForm->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(windows().OptionsForm));
            QVERIFY(!windows().OptionsForm->examDateBox->isChecked());
            // The date editor is enabled only while the box is ticked.
            QVERIFY(!windows().OptionsForm->examDateEdit->isEnabled());
            QCOMPARE(windows().OptionsForm->examDateEdit->accessibleName(), QString("Exam date"));
            QStringList extras;
            for (int i = 0; i < windows().OptionsForm->extraTimeBox->count(); ++i)
                extras << windows().OptionsForm->extraTimeBox->itemText(i);
            QCOMPARE(extras, QStringList({"None", "+25 %", "+50 %", "+100 %"}));
            QCOMPARE(windows().OptionsForm->extraTimeBox->currentText(), QString("None"));
            QCOMPARE(windows().OptionsForm->extraTimeBox->accessibleName(), QString("Extra time"));
            // Both on a page of their own. By keyboard: Alt+U opens it, Alt+E ticks the exam date and
            // lets it be set; Alt+X goes to the extra time.
            QCOMPARE(windows().OptionsForm->PageControl1->tabText(3), QString("St&udy"));
            // The Study page is not current yet, so its controls are not visible.
            QVERIFY(!windows().OptionsForm->examDateBox->isVisible());
            QTest::keyClick(windows().OptionsForm, Qt::Key_U, Qt::AltModifier);
            QTRY_COMPARE(windows().OptionsForm->PageControl1->currentIndex(), 3);
            QVERIFY(windows().OptionsForm->examDateBox->isVisible() && windows().OptionsForm->extraTimeBox->isVisible());
            QTest::keyClick(windows().OptionsForm, Qt::Key_E, Qt::AltModifier);
            QTRY_VERIFY(windows().OptionsForm->examDateBox->isChecked());
            QVERIFY(windows().OptionsForm->examDateEdit->isEnabled());
            windows().OptionsForm->examDateEdit->setDate(day);
            QTest::keyClick(windows().OptionsForm, Qt::Key_X, Qt::AltModifier);
            QTRY_COMPARE(QApplication::focusWidget(), windows().OptionsForm->extraTimeBox);
            // Two Down presses from None step through +25 % to +50 %.
            QTest::keyClick(windows().OptionsForm->extraTimeBox, Qt::Key_Down);
            QTest::keyClick(windows().OptionsForm->extraTimeBox, Qt::Key_Down);
            QCOMPARE(windows().OptionsForm->extraTimeBox->currentText(), QString("+50 %"));
            QTest::mouseClick(windows().OptionsForm->BitBtn1, Qt::LeftButton);
        });
        QCOMPARE(result, ModalResult::OK);
        QCOMPARE(windows().TestForm->examDate(), day);
        // "+50 %" becomes the integer 50.
        QCOMPARE(windows().TestForm->extraTime(), 50);
    }
    // The date is written year-month-day, the form dateTexts reads.
    QCOMPARE(settings.option("ExamDate", "Study"), QString("2027-03-15"));
    QCOMPARE(settings.option("ExtraTime", "Study"), QString("50"));
    // The options keep their twenty values and nothing else.
    QCOMPARE(storedNames(settings).size(), 20);
    // The date went to [Study], so [Options] does not gain it.
    QVERIFY(!storedNames(settings).contains("ExamDate"));

    // Read at the next start and shown when the dialog opens; unticked, the date is none again.
    ProgramUnderTest program;
    QCOMPARE(windows().TestForm->examDate(), day);
    QCOMPARE(windows().TestForm->extraTime(), 50);
    openOptions(program, [&] {
        QVERIFY(windows().OptionsForm->examDateBox->isChecked());
        QCOMPARE(windows().OptionsForm->examDateEdit->date(), day);
        QCOMPARE(windows().OptionsForm->extraTimeBox->currentText(), QString("+50 %"));
        // Unticking disables the editor, and OK then stores no date.
        windows().OptionsForm->examDateBox->click();
        QVERIFY(!windows().OptionsForm->examDateEdit->isEnabled());
        windows().OptionsForm->BitBtn1->click();
    });
    QVERIFY(!windows().TestForm->examDate().isValid());
    // An empty text means no date, which dateTexts reads back as an invalid date.
    QCOMPARE(settings.option("ExamDate", "Study"), QString(""));
    // The close box changes nothing here either.
    const ModalResult closed = openOptions(program, [&] {
        windows().OptionsForm->examDateBox->click();
        windows().OptionsForm->extraTimeBox->setCurrentIndex(3);
        // close() acts as the close box. With no button pressed, both the ticked date and the +100
        // % choice are dropped.
        windows().OptionsForm->close();
    });
    QVERIFY(closed != ModalResult::OK);
    QVERIFY(!windows().TestForm->examDate().isValid());
    QCOMPARE(windows().TestForm->extraTime(), 50);
}

// QTEST_MAIN provides main, creating the QApplication that the widgets need before any test runs.
QTEST_MAIN(TestOptionsDialog)
#include "tst_optionsdialog.moc"
