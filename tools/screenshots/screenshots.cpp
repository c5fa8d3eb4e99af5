// `make screenshots`: walks through the program over a copy of the program folder, with the sample
// bank, and writes a picture of every window into the folder given; printed pages are written as PDF
// beside them for the make step to turn into pictures.
//   veldra_screenshots PROGRAM_FOLDER OUTPUT_FOLDER
#include "BankImport.h"
#include "exam/KindAnswerPanel.h"
#include "exam/NameUnit.h"
#include "exam/TestForm.h"
#include "exam/TimeText.h"
#include "platform/Handlers.h"
#include "grading/ExamGrading.h"
#include "grading/ItemReview.h"
#include "grading/NoteUnit.h"
#include "grading/ReviewUnit.h"
#include "grading/ScoreUnit.h"
#include "history/ExamLibraryUnit.h"
#include "history/ScoreHistoryUnit.h"
#include "platform/Clock.h"
#include "platform/DBCheckBox.h"
#include "platform/DBEdit.h"
#include "platform/DBMemo.h"
#include "platform/Dialogs.h"
#include "platform/Folders.h"
#include "platform/ProductName.h"
#include "settings/OptionsUnit.h"
#include "settings/SettingsStore.h"
#include "shell/AboutUnit.h"
#include "shell/MainUnit.h"
#include "shell/Startup.h"
#include "store/CurrentExam.h"
#include "store/ExamFile.h"
#include "store/Table.h"
#include "sampler/ExportDialog.h"
#include "sampler/CsvColumnsDialog.h"
#include "sampler/ImportDialog.h"
#include "sampler/ItemChoices.h"
#include "sampler/SamplerUnit.h"
#include "exam/PictUnit1.h"
#include "exam/PictUnit2.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>
#include <QRadioButton>
#include <QApplication>
#include <QDir>
#include <QDateEdit>
#include <QEventLoop>
#include <QFile>
#include <QPrinter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>

namespace {

// Absolute path of the picture folder, set once in main; every picture and PDF name is joined to
// it.
QString output;
// Names of the pictures written and of the PDFs asked for, listed on standard output at the end.
QStringList written;
// Owns every window of the program. It is made in main only after the answerers are set, and reset
// before main returns so that the windows are destroyed while the local QApplication still exists;
// left to the global's own destructor, it would outlive the application.
std::unique_ptr<ProgramWindows> program;

// Dereferences without a check, so it is valid only after main has made the windows; every helper
// and step below calls it at run time, never earlier.
ProgramWindows& windows()
{
    return *program;
}

// A file the walk reads as a user's would be; the walk goes on without it when it cannot be written.
void writeFile(const QString& path, const QByteArray& bytes)
{
    // A file that cannot be opened is skipped in silence; a later step that reads it then finds
    // nothing.
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

void settle()
{
    // A local event loop that quits after 150 ms, so that pending layout, paint and timer events
    // run before a picture is grabbed or the next step reads the window. Each call adds that delay
    // to the walk.
    QEventLoop loop;
    QTimer::singleShot(150, &loop, &QEventLoop::quit);
    loop.exec();
}

// Grabs the window as drawn, after settling, into OUTPUT/name.png. Only a picture that saves is
// recorded in written; a failure is reported on stderr and the walk goes on.
void shot(QWidget* window, const QString& name)
{
    settle();
    const QString file = QDir(output).filePath(name + ".png");
    if (window->grab().save(file))
        written << name;
    else
        std::fprintf(stderr, "screenshots: could not write %s\n", qPrintable(file));
}

// Each page of every tab or stacked page set in the window, else the window alone.
void shotPages(QWidget* window, const QString& name)
{
    // findChildren searches the whole child tree, so nested tab widgets are stepped too, each one
    // on its own. A later tab widget is pictured with the earlier ones left on their last page,
    // and the window stays on those pages afterwards.
    const QList<QTabWidget*> tabs = window->findChildren<QTabWidget*>();
    if (tabs.isEmpty()) {
        shot(window, name);
        return;
    }
    for (QTabWidget* t : tabs)
        for (int i = 0; i < t->count(); ++i) {
            t->setCurrentIndex(i);
            // Mnemonic ampersands are dropped, and the text is lowercased with spaces as
            // underscores. For example, name "15_options" with a second tab "&Exam Date" gives
            // "15_options_2_exam_date".
            QString page = t->tabText(i).remove('&').toLower().replace(' ', '_');
            shot(window, QStringLiteral("%1_%2_%3").arg(name).arg(i + 1).arg(page));
        }
}

// What to do when a window is shown modally: its picture's name and, where it matters, the steps
// to take in it before it closes.
std::map<QDialog*, std::function<ModalResult(QDialog*)>> modalSteps;

// Shows the window modelessly so it can be pictured, then runs inside while it is still shown, so
// the pictures are of the window as it opened. It always returns OK, whatever inside did; callers
// that want Cancel return it themselves.
ModalResult showWindow(QDialog* window, const QString& name, const std::function<void()>& inside = {})
{
    window->show();
    shotPages(window, name);
    if (inside)
        inside();
    window->hide();
    return ModalResult::OK;
}

// Moves the exam to the first item for which want() holds; false when there is none.
bool findItem(const std::function<bool(Table&)>& want)
{
    // Record numbers run from 1 to ItemCount. When nothing matches, the set is left on the last
    // record, and the exam window then shows that item.
    Table& set = windows().TestForm->session.dtCurrentSet;
    for (int r = 1; r <= windows().TestForm->session.ItemCount; ++r) {
        set.setRecNo(r);
        if (want(set))
            return true;
    }
    return false;
}

// Replaces the print answerer, so every later print request goes to OUTPUT/name.pdf until the next
// call. The name is recorded when a print is asked for, not when the PDF is finished, and
// returning true accepts the print.
void printTo(const QString& name)
{
    DialogSeam::setPrintAnswerer([name](QPrinter* printer) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(QDir(output).filePath(name + ".pdf"));
        written << name + " (PDF)";
        return true;
    });
}

// The exam window shown and a User Exam started from it, its start dialog confirmed.
void startUserExam()
{
    // Replaces any earlier NameForm step with one that confirms without a picture. The settle lets
    // the exam's first item show before the caller looks for items.
    windows().TestForm->show();
    modalSteps[windows().NameForm] = [](QDialog* w) {
        w->show();
        windows().NameForm->OKButtonClick();
        w->hide();
        return ModalResult::OK;
    };
    windows().TestForm->UserAct->trigger();
    settle();
}

} // namespace

int main(int argc, char** argv)
{
    // The application must exist before any widget or QDir use; a short command line exits with
    // code 2.
    QApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: veldra_screenshots PROGRAM_FOLDER OUTPUT_FOLDER\n");
        return 2;
    }
    QApplication::setApplicationName(QString::fromLatin1(ProductName));
    // Made absolute so that the names joined to it do not depend on the working folder. mkpath
    // makes parent folders too; a failure here shows up as each picture's own failure.
    output = QDir(argv[2]).absolutePath();
    QDir().mkpath(output);

    // A copy of the program folder, so that the walk leaves the real one and the user's settings alone.
    QTemporaryDir folder;
    // Only the data and picture files are copied, leaving out ces.DAT and veldrusr.DAT, so the
    // copy starts without them. The temporary folder, and everything written into it below, is
    // removed when main returns.
    for (const QFileInfo& f : QDir(argv[1]).entryInfoList({"*.DAT", "*.png", "*.bmp"}, QDir::Files))
        if (f.fileName() != "ces.DAT" && f.fileName() != "veldrusr.DAT")
            QFile::copy(f.filePath(), folder.filePath(f.fileName()));
    // Settings go to the temporary folder before any window is made, so nothing the walk sets
    // reaches the user's settings.
    SettingsStore::redirect(folder.filePath("settings.ini"));
    setProgramFolder(folder.path());

    // Every message is kept for the report at the end. Yes is pressed where Yes/No is offered and
    // OK everywhere else, so every confirmation is accepted. The lambda holds messages by
    // reference, which lives until main returns.
    QStringList messages;
    DialogSeam::setMessageAnswerer([&](MsgKind, const QString& text, MsgButtons buttons) {
        messages << text;
        return buttons == MsgButtons::YesNo ? MsgButton::Yes : MsgButton::OK;
    });
    // Made after the message answerer, so a message raised while the windows are made is answered
    // too.
    program = std::make_unique<ProgramWindows>();
    // Each modal window is checked in this order: an import dialog showing its columns button, the
    // columns dialog, any other import dialog, the export dialog, then the steps registered in
    // modalSteps, and last a plain picture. The first two import cases must come before the
    // general one, which would otherwise catch every import dialog.
    DialogSeam::setModalAnswerer([](QDialog* window) {
        // A sheet of a header of its own: first read by its names, then by the columns chosen.
        if (auto* import = qobject_cast<ImportDialog*>(window); import && !import->columnsButton->isHidden()) {
            // With no categories read from the sheet, it is pictured as 19a and then its columns
            // button is clicked; any modal window that opens from that click comes back through
            // this same answerer. A sheet that already shows categories is pictured as 19c and
            // cancelled.
            if (import->categoryList->topLevelItemCount() == 0)
                return showWindow(window, "19a_import_sheet", [import] { import->columnsButton->click(); });
            showWindow(window, "19c_import_sheet_by_its_columns");
            return ModalResult::Cancel;
        }
        if (auto* columns = qobject_cast<CsvColumnsDialog*>(window))
            return showWindow(window, "19b_csv_columns", [columns] {
                // Thirteen combo indexes, one for each column box in turn; the loop relies on
                // there being no more boxes than that.
                const int chosen[] = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 0, 0, 0};
                for (size_t n = 0; n < columns->columnBoxes.size(); ++n)
                    columns->columnBoxes[n]->setCurrentIndex(chosen[n]);
                columns->okButton->click();
            });
        // Picks the second top-level category and the section at index 4, then imports. Because
        // setCurrentIndex does not emit activated, the signal is emitted by hand so that handlers
        // waiting for a user's choice run.
        if (auto* import = qobject_cast<ImportDialog*>(window))
            return showWindow(window, "19_import_questions", [import] {
                import->categoryList->setCurrentItem(import->categoryList->topLevelItem(1));
                import->sectionBox->setCurrentIndex(4);
                emit import->sectionBox->activated(4);
                import->importButton->click();
            });
        // Pictured only; returning Cancel means nothing is exported.
        if (qobject_cast<ExportDialog*>(window)) {
            showWindow(window, "20_export_questions");
            return ModalResult::Cancel;
        }
        // Steps are looked up by the dialog's address, so re-registering a window replaces its
        // earlier step.
        const auto it = modalSteps.find(window);
        if (it != modalSteps.end())
            return it->second(window);
        // Unregistered windows are named by their object name, or by their class name when that is
        // empty.
        return showWindow(window, window->objectName().isEmpty() ? QString(window->metaObject()->className())
                                                                 : window->objectName());
    });

    windows().MainForm->show();
    shot(windows().MainForm, "01_start_window");

    // Leaving maximised state and fixing the size to 1024×740 gives the same picture size on every
    // screen.
    windows().TestForm->setWindowState(Qt::WindowNoState);
    windows().TestForm->resize(1024, 740);
    windows().TestForm->show();
    shot(windows().TestForm, "03_exam_window_welcome");
    // Each step is registered before the action that opens its window, because the answerer reads
    // modalSteps at the moment the window is shown modally.
    modalSteps[windows().AboutForm] = [](QDialog* w) { return showWindow(w, "02_about_box"); };
    windows().TestForm->About1->trigger();

    // The start dialog is pictured, then confirmed, so that the exam starts.
    modalSteps[windows().NameForm] = [](QDialog* w) {
        return showWindow(w, "04_start_dialog", [] { windows().NameForm->OKButtonClick(); });
    };
    windows().TestForm->AllQAct->trigger();
    settle();

    // An item whose Q_TYPE is false is pictured as a single response item.
    if (findItem([](Table& t) { return !t.fieldByName("Q_TYPE").asBoolean(); }))
        shot(windows().TestForm, "05_single_response_item");
    // An item that has Q_TYPE set and a first exhibit is preferred. Only if none exists, because
    // of the short-circuit, is any item with a first exhibit taken.
    const bool exhibits =
        findItem([](Table& t) {
            return t.fieldByName("Q_TYPE").asBoolean() && !t.fieldByName("PICT1").asString().isEmpty();
        }) ||
        findItem([](Table& t) { return !t.fieldByName("PICT1").asString().isEmpty(); });
    if (exhibits) {
        shot(windows().TestForm, "06_multiple_response_item_with_exhibits");
        // The button acts on the item left current by the search above.
        modalSteps[windows().Pict1Form] = [](QDialog* w) { return showWindow(w, "07_exhibit_1"); };
        windows().TestForm->ExhBtnA->click();
    }
    // This search may move to another item, so the second exhibit is opened for whichever item has
    // one.
    if (findItem([](Table& t) { return !t.fieldByName("PICT2").asString().isEmpty(); })) {
        modalSteps[windows().Pict2Form] = [](QDialog* w) { return showWindow(w, "08_exhibit_2"); };
        windows().TestForm->ExhBtnB->click();
    }
    // Answer and mark a few items, so that the lists and the score show something of each kind.
    for (int r = 1; r <= std::min(8, int(windows().TestForm->session.ItemCount)); ++r) {
        windows().TestForm->session.dtCurrentSet.setRecNo(r);
        QAbstractButton* answer = windows().TestForm->RadioButton[r % 2]->isVisible()
                                      ? static_cast<QAbstractButton*>(windows().TestForm->RadioButton[r % 2])
                                      : windows().TestForm->CheckBox[r % 2];
        answer->click();
        if (r % 3 == 0)
            windows().TestForm->MarkBox->click();
    }
    // Back on the first item, learn mode is turned on for the picture and toggled off again.
    windows().TestForm->session.dtCurrentSet.setRecNo(1);
    windows().TestForm->LearnButtonClick();
    shot(windows().TestForm, "09_learn_mode");
    windows().TestForm->LearnButtonClick();

    // Ten minutes left: the warning beside the clock, and the pace; then the pause.
    windows().TestForm->session.TimeLimit = timeFromText(windows().TestForm->Timer1->Elapsed()) + 10.0 / (24 * 60);
    windows().TestForm->Timer1Timer();
    shot(windows().TestForm, "21_time_warning_and_pace");
    // Called twice: the first call pauses for the picture and the second resumes.
    windows().TestForm->pauseOrResume();
    shot(windows().TestForm, "22_paused");
    windows().TestForm->pauseOrResume();

    // The review window while the exam is still running, before grading.
    modalSteps[windows().ReviewForm] = [](QDialog* w) { return showWindow(w, "10_item_review_exam"); };
    windows().itemReview->Button1Click();
    modalSteps[windows().NoteForm] = [](QDialog* w) { return showWindow(w, "11_note_window"); };
    windows().TestForm->NoteButton->click();
    // Set before PrintItem1 so that its print request lands in this PDF.
    printTo("16_printed_item");
    windows().TestForm->PrintItem1->trigger();

    // Grading opens the score window modally: it is pictured, its report is printed to PDF, then
    // View Answers is pressed.
    modalSteps[windows().ScoreForm] = [](QDialog* w) {
        return showWindow(w, "12_score_window", [] {
            printTo("17_printed_score_report");
            windows().ScoreForm->BitBtn2Click();
            windows().ScoreForm->BitBtn1Click(); // View Answers
        });
    };
    windows().grading->GradeButtonClick();
    settle();
    // After the score window closes, the exam window is in review.
    shot(windows().TestForm, "13_review");
    // The same review window is registered again, now under a graded name, and its study sheet is
    // printed.
    modalSteps[windows().ReviewForm] = [](QDialog* w) {
        return showWindow(w, "14_item_review_graded", [] {
            printTo("25_printed_study_sheet");
            windows().ReviewForm->studySheetButton->click();
        });
    };
    windows().itemReview->Button1Click();
    // Pictured at its own size, then every page again at its minimum size, and then the size is
    // restored.
    modalSteps[windows().ScoreHistoryForm] = [](QDialog* w) {
        return showWindow(w, "23_score_history", [w] {
            const QSize size = w->size();
            w->resize(w->minimumSize());
            shotPages(w, "23_score_history_minimum");
            w->resize(size);
        });
    };
    windows().TestForm->ScoreHistory1->trigger();
    // The plan up to an exam date ten days ahead.
    modalSteps[windows().OptionsForm] = [](QDialog* w) {
        w->show();
        windows().OptionsForm->examDateBox->setChecked(true);
        windows().OptionsForm->examDateEdit->setDate(localNow().date().addDays(10));
        windows().OptionsForm->BitBtn1->click();
        w->hide();
        return ModalResult::OK;
    };
    windows().TestForm->Preferences1->trigger();
    modalSteps[windows().ScoreHistoryForm] = [](QDialog* w) {
        w->show();
        // Only pages 3 and 4 of studyTabs are pictured here, using shot rather than shotPages.
        windows().ScoreHistoryForm->studyTabs->setCurrentIndex(3);
        shot(w, "24_score_history_due_list_to_exam_date");
        windows().ScoreHistoryForm->studyTabs->setCurrentIndex(4);
        shot(w, "24_score_history_plan_to_exam_date");
        w->hide();
        return ModalResult::OK;
    };
    windows().TestForm->ScoreHistory1->trigger();

    // The options window is pictured later, after the exam date has been set, so its pages show
    // that date.
    modalSteps[windows().OptionsForm] = [](QDialog* w) { return showWindow(w, "15_options"); };
    windows().TestForm->Preferences1->trigger();
    // The exam is closed before the sampler opens.
    windows().TestForm->CloseCurrentExam();
    windows().TestForm->hide();

    // The sampler with one item written through its own controls, so that every page shows something.
    modalSteps[windows().SamplerForm] = [](QDialog* w) {
        w->show();
        TSamplerForm* f = windows().SamplerForm;
        f->AddAct->trigger();
        f->DBMemo1->insertPlainText(
            QStringLiteral("Which command shows the addresses that a network interface has been given? (Choose two.)"));
        const QStringList answers{"ip address show", "ping -c 1 localhost", "ifconfig", "route -n"};
        for (int n = 0; n < answers.size(); ++n)
            f->DBEdits[n]->insert(answers[n]);
        f->DBCheckBoxes[0]->click();
        f->DBCheckBoxes[2]->click();
        f->DBMemo2->insertPlainText(QStringLiteral("Both list each interface with its addresses; "
                                                   "ifconfig is the older tool."));
        f->selectType(1);
        f->selectSection(3);
        f->BitBtn1->click();
        // showWindow hides the window, so it is shown again before the next item is typed into it.
        showWindow(w, "18_sampler");
        w->show();
        // An item of each other kind: its key as lines in place of the answers.
        const struct {
            ItemKind kind;
            const char* question;
            const char* lines;
            const char* name;
        } kinds[] = {{ItemKind::ShortAnswer, "Which command lists the files of a folder?", "ls\nls -*",
                      "40_sampler_short_answer_key"},
                     {ItemKind::Numerical, "How many bits has an IPv4 address?", "32", "41_sampler_numerical_key"},
                     {ItemKind::Matching, "Match each protocol with the port it listens on.",
                      "SSH -> 22\nHTTPS -> 443\nDNS -> 53\n-> 25", "42_sampler_matching_key"},
                     {ItemKind::Ordering, "Put the steps of a boot in order.",
                      "Firmware\nBoot loader\nKernel\nInit system", "43_sampler_ordering_key"}};
        for (const auto& k : kinds) {
            f->AddAct->trigger();
            f->DBMemo1->insertPlainText(QString::fromUtf8(k.question));
            // typeChoiceFor maps the item kind to an index in the type combo box.
            f->ComboBox1->setCurrentIndex(typeChoiceFor(k.kind, false));
            f->keyEdit->setPlainText(QString::fromUtf8(k.lines));
            f->PageControl1->setCurrentWidget(f->TabSheet3);
            f->BitBtn1->click();
            showWindow(w, k.name);
            w->show();
        }
        // Two imports then an export, each answered by the modal answerer. The first import gets
        // the question file and the second gets the sheet, as the file answerer below hands them
        // out.
        f->importAct->trigger();
        f->importAct->trigger();
        f->exportAct->trigger();
        return ModalResult::OK;
    };
    // A question file with a category named after a section, one that is not, and a record that is
    // no choice question: the import dialog shows each kind.
    const QString giftPath = folder.filePath("network-quiz.gift");
    writeFile(giftPath, "$CATEGORY: Connectivity\n\n"
                        "::ssh:: Which port does SSH listen on by default? {=22#Right: sshd listens on TCP 22 unless "
                        "its Port line says otherwise. ~23#That is Telnet's port: it sends everything in clear text. "
                        "~80#HTTP's port. ~443}\n\n"
                        "::dns:: Which record maps a name to an IPv6 address? {~A =AAAA ~MX ~PTR}\n\n"
                        "$CATEGORY: Study group/Week 3\n\n"
                        "Pick the private address ranges {~%50%10.0.0.0/8 ~%50%192.168.0.0/16 ~%-100%8.8.8.0/24}\n\n"
                        "Explain in your own words what a default gateway is. {}\n");
    const QString sheetPath = folder.filePath("teachers-sheet.csv");
    writeFile(sheetPath, "Topic;Question;Option 1;Option 2;Option 3;Option 4;Right;Why\n"
                         "Connectivity;Which port does HTTPS use?;80;443;22;25;B;TLS over TCP 443.\n"
                         "Planning;Which RAID level mirrors two disks?;0;1;5;10;B;RAID 1 mirrors.\n");
    // The first file request gets the question file and every later one gets the sheet, because
    // one path is always left in files. files is captured by reference and lives until main
    // returns.
    QStringList files{giftPath, sheetPath};
    DialogSeam::setFileAnswerer(
        [&files](const QString&) { return files.size() > 1 ? files.takeFirst() : files.first(); });
    windows().MainForm->SamplerBtnClick();

    // A User Exam of the imported questions, reviewed: the feedback on each answer under it.
    startUserExam();
    // No picture of the score this time; View Answers puts the exam into review.
    modalSteps[windows().ScoreForm] = [](QDialog*) {
        windows().ScoreForm->BitBtn1Click(); // View Answers
        return ModalResult::OK;
    };
    windows().grading->GradeButtonClick();
    settle();
    // The SSH question is found by the start of its text, and the extra settle lets its feedback
    // show.
    if (findItem([](Table& t) { return t.fieldByName("Q_TEXT").asString().startsWith("Which port does SSH"); })) {
        settle();
        shot(windows().TestForm, "26_review_with_feedback");
    }
    windows().TestForm->CloseCurrentExam();
    windows().TestForm->hide();

    // Items of the other kinds, stored in the user's set as an import stores them: answered, graded,
    // reviewed, listed and printed on the study sheet.
    {
        // Opens the user's set on the exam's session and gives it the Q_KIND and Q_KEY text fields
        // that these items need.
        Table users;
        users.setSession(&windows().TestForm->session.DBISAMSession1);
        users.setTableName(tableFile(QStringLiteral("veldrusr.DAT")));
        users.open();
        users.addTextFields({QStringLiteral("Q_KIND"), QStringLiteral("Q_KEY")});
        struct KindItem {
            const char* kind;
            const char* question;
            const char* key;
            const char* explanation;
        };
        const KindItem items[] = {
            {"shortanswer", "Which file lists the file systems mounted at boot?",
             R"({"accepted":["/etc/fstab","fstab"]})", "systemd reads /etc/fstab and makes a mount unit of each line."},
            {"numerical", "How many usable host addresses does a /26 network have?",
             R"({"values":[{"value":62,"tolerance":0}]})", "2^6 addresses less the network and broadcast addresses."},
            {"matching", "Match each port with its service.",
             R"({"pairs":[{"left":"22","right":"SSH"},{"left":"53","right":"DNS"},{"left":"443","right":"HTTPS"}],)"
             R"("extraRights":["SMTP"]})",
             "SMTP uses 25, and 587 for submission."},
            {"ordering", "Put the steps of a boot in order, the first at the top.",
             R"k({"order":["Firmware (UEFI or BIOS)","Boot loader","Kernel","Init system (systemd)","Login prompt"]})k",
             "Each stage loads the next."}};
        // New ids continue from the last key value, or start at 1 when the set is empty. For
        // example, if the last key is 57, the four items get 58 to 61.
        qint64 id = users.keyValues().empty() ? 0 : users.keyValues().back();
        // The four appends are committed together after the loop.
        Transaction tx(users);
        for (const KindItem& item : items) {
            users.append();
            users.fieldByName(QStringLiteral("Q_ID")).setAsInteger(++id);
            users.fieldByName(QStringLiteral("Q_SECT")).setAsInteger(4);
            users.fieldByName(QStringLiteral("Q_TEXT")).setAsString(QString::fromUtf8(item.question));
            users.fieldByName(QStringLiteral("Q_EXPL")).setAsString(QString::fromUtf8(item.explanation));
            users.fieldByName(QStringLiteral("Q_TYPE")).setAsBoolean(false);
            users.fieldByName(QStringLiteral("Q_KIND")).setAsString(QString::fromLatin1(item.kind));
            users.fieldByName(QStringLiteral("Q_KEY")).setAsString(QString::fromUtf8(item.key));
            users.post();
        }
        tx.commit();
        users.close();
    }
    startUserExam();
    // A set without a Q_KIND field gives an empty optional, so the search returns false instead of
    // failing.
    const auto findKind = [](const char* kind) {
        return findItem([kind](Table& t) {
            const std::optional<Field> f = t.findField(QStringLiteral("Q_KIND"));
            return f && f->asString() == QLatin1String(kind);
        });
    };
    KindAnswerPanel* kinds = windows().TestForm->kindPanel;
    if (findKind("shortanswer")) {
        kinds->answerEdit->setText(QStringLiteral("/etc/fstab"));
        shot(windows().TestForm, "30_short_answer_item");
    }
    if (findKind("numerical")) {
        // 64 against a key of 62 with tolerance 0, so the answer is graded wrong.
        kinds->answerEdit->setText(QStringLiteral("64"));
        shot(windows().TestForm, "31_numerical_item");
    }
    if (findKind("matching")) {
        // Box 0 is set to SSH and box 1 to SMTP. findText returns -1 when the text is absent,
        // which leaves that box with nothing chosen.
        for (const auto& [left, right] : {std::pair{0, "SSH"}, std::pair{1, "SMTP"}})
            kinds->matchBoxes[left]->setCurrentIndex(kinds->matchBoxes[left]->findText(QString::fromLatin1(right)));
        shot(windows().TestForm, "32_matching_item");
    }
    if (findKind("ordering")) {
        // The last row is selected and moved up one place, so the order differs from the key.
        kinds->orderList->setCurrentRow(kinds->orderList->count() - 1);
        kinds->moveSelected(-1);
        shot(windows().TestForm, "33_ordering_item");
        printTo("33c_printed_ordering_item");
        windows().TestForm->PrintItem1->trigger();
        windows().TestForm->LearnButtonClick();
        shot(windows().TestForm, "33b_ordering_learn_mode");
    }
    // View Answers only, so that the items of each kind can be pictured in review.
    modalSteps[windows().ScoreForm] = [](QDialog*) {
        windows().ScoreForm->BitBtn1Click(); // View Answers
        return ModalResult::OK;
    };
    windows().grading->GradeButtonClick();
    settle();
    // A kind that is not found is skipped without a picture.
    for (const auto& [kind, name] :
         {std::pair{"shortanswer", "34_review_short_answer"}, std::pair{"numerical", "35_review_numerical"},
          std::pair{"matching", "36_review_matching"}, std::pair{"ordering", "37_review_ordering"}})
        if (findKind(kind))
            shot(windows().TestForm, QString::fromLatin1(name));
    modalSteps[windows().ReviewForm] = [](QDialog* w) {
        return showWindow(w, "38_item_review_kinds", [] {
            printTo("39_printed_study_sheet_kinds");
            windows().ReviewForm->studySheetButton->click();
        });
    };
    windows().itemReview->Button1Click();
    windows().TestForm->CloseCurrentExam();
    windows().TestForm->hide();

    // An exam of the user's own, made by bankc from a course export of three categories and opened as
    // a file: its title, its scale and pass mark, a bar per category.
    const QString coursePath = folder.filePath("networking-course.gift");
    writeFile(coursePath, "$CATEGORY: $course$/Networking/Routing\n\n"
                          "Which protocol exchanges routes between autonomous systems? {=BGP ~OSPF ~RIP}\n\n"
                          "What does a default route match? {=Every destination ~Only the local subnet}\n\n"
                          "$CATEGORY: $course$/Networking/Switching\n\n"
                          "Which table does a switch learn from source addresses? {=MAC address table ~ARP cache}\n\n"
                          "$CATEGORY: $course$/Networking/Wireless\n\n"
                          "Which band reaches farther through walls? {=2.4 GHz ~5 GHz}\n");
    // The course export is written into the temporary folder as networking.vexam with the given
    // title and code.
    BankImportOptions examOptions;
    examOptions.source = coursePath;
    examOptions.output = folder.filePath("networking.vexam");
    examOptions.examFile =
        ExamFileOptions{QStringLiteral("Networking Fundamentals"), QStringLiteral("NET-101"), 70, 100, 20, {}};
    const BankImportOutcome made = importBank(examOptions, windows().TestForm->session.DBISAMSession1);
    if (made.written) {
        windows().TestForm->show();
        runGuarded([&] { windows().TestForm->openExamFile(examOptions.output); });
        settle();
        shot(windows().TestForm, "27_exam_file_welcome");
        windows().TestForm->AllQAct->trigger();
        settle();
        // Each item gets its first radio button before Next; items are not checked for visible
        // radio buttons here.
        for (int i = 0; i < windows().TestForm->session.ItemCount; ++i) {
            windows().TestForm->RadioButton[0]->click();
            windows().TestForm->NextButton->click();
        }
        // The score window is pictured, then View Answers is pressed inside it.
        modalSteps[windows().ScoreForm] = [](QDialog* w) {
            return showWindow(w, "28_exam_file_score", [] { windows().ScoreForm->BitBtn1Click(); });
        };
        windows().grading->GradeButtonClick();
        settle();
        windows().TestForm->CloseCurrentExam();
        windows().TestForm->hide();
    } else {
        // If the exam file was not written, its problems are reported with the messages at the
        // end, and the exam file pictures are left out.
        messages << made.problems;
    }

    // The exam library: the program's own exam, the exam of the user's own just played with its score
    // and questions due, two more and a file that is no exam, chosen so that its problem shows.
    QDir().mkpath(examsFolder());
    const std::pair<const char*, const char*> ownExams[] = {{"Server Basics Review", "SBR-100"},
                                                            {"Storage and Backup", "STB-220"}};
    for (const auto& [title, code] : ownExams) {
        const QString file = QDir(examsFolder()).filePath(QString::fromLatin1(code).toLower() + ".vexam");
        QFile::copy(tableFile("veldra.DAT"), file);
        ExamDefinition definition = programExamDefinition();
        definition.title = QString::fromLatin1(title);
        definition.code = QString::fromLatin1(code);
        definition.requiredScore = 700;
        writeExamExtras(file, definition, {});
    }
    // Plain text with the exam extension, for the library to show as a problem.
    QFile notAnExam(QDir(examsFolder()).filePath("notes.vexam"));
    if (notAnExam.open(QIODevice::WriteOnly))
        notAnExam.write("Revise chapters 3 and 4.\n");
    notAnExam.close();
    // notes.vexam is looked up by exact match in the last column and selected when found; the
    // library is then pictured and cancelled.
    modalSteps[windows().ExamLibraryForm] = [](QDialog* w) {
        w->show();
        TExamLibraryForm* library = windows().ExamLibraryForm;
        const QList<QTreeWidgetItem*> notes = library->examList->findItems(
            QStringLiteral("notes.vexam"), Qt::MatchExactly, library->examList->columnCount() - 1);
        if (!notes.isEmpty())
            library->examList->setCurrentItem(notes.front());
        shot(w, "29_exam_library");
        w->hide();
        return ModalResult::Cancel;
    };
    windows().TestForm->examLibraryAction->trigger();

    // Carriage returns become spaces in the report; line feeds are kept.
    for (const QString& m : messages)
        std::printf("message shown on the way: %s\n", qPrintable(QString(m).replace('\r', ' ')));
    std::printf("written into %s:\n  %s\n", qPrintable(output), qPrintable(written.join("\n  ")));
    // Windows are destroyed here, before the local QApplication.
    program.reset();
    return 0;
}
