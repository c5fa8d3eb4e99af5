/*
 * Tests importing questions into the user's question set and exporting them from the sampler, at
 * three levels. The lowest is the readers such as readQuestions, categoryChoices, exhibitNamesText
 * and readImportFile. The next is storeImported working on a Table the test opens itself. The top
 * is the whole program through ImportUnderTest, which opens the sampler, answers the file dialog
 * with a prepared file and drives the import, export and CSV column dialogs through lambdas a test
 * can replace. Results are read back from veldrusr.DAT through a separate Table or by SQL through
 * queryRows, and pictures by listing the pictures folder beside the set.
 */
#include "exam/PictUnit1.h"
#include "exam/TestForm.h"
#include "fixtures/AltLetters.h"
#include "fixtures/Fixtures.h"
#include "fixtures/PermissionBits.h"
#include "fixtures/ProgramUnderTest.h"
#include "formats/QuestionFormat.h"
#include "formats/ZipWriter.h"
#include "platform/DBTreeView.h"
#include "platform/ShapeButton.h"
#include "sampler/ExportDialog.h"
#include "sampler/ImportDialog.h"
#include "sampler/CsvColumnsDialog.h"
#include "sampler/ItemChoices.h"
#include "sampler/QuestionImport.h"
#include "store/ExamFile.h"
#include "sampler/Rep1Unit.h"
#include "sampler/SamplerUnit.h"
#include "shell/MainUnit.h"
#include "platform/Folders.h"
#include "store/CurrentExam.h"
#include "store/Error.h"
#include "store/Fields.h"
#include "store/Table.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QStringEncoder>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Two categories, one named after a section and one not, and a record that is no choice question.
const char* const GiftFile = "$CATEGORY: Connectivity\n"
                             "\n"
                             "::a:: Which port does SSH use? {=22 ~23 ~80}\n"
                             "\n"
                             "$CATEGORY: Misc\n"
                             "\n"
                             "[plain]Pick the even numbers & <b>only</b> {~%50%2 ~%50%4 ~%-100%5}\n"
                             "\n"
                             "Write an essay on routing {}\n";

// Encodes a solid image of the given size as PNG. Tests compare stored pictures with these bytes,
// or with the size they decode to.
QByteArray pngBytes(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A Moodle XML export holding one question with two pictures and one without any.
QByteArray moodleWithPictures()
{
    // One base64 PNG is embedded twice, once for each file element. The second name has a space,
    // which the img src writes as %20, so the reader must decode the reference before it can match
    // the file's name.
    const QByteArray png = pngBytes({40, 30}).toBase64();
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n"
           "<question type=\"category\"><category><text>$course$/top/Planning</text></category></question>\n"
           "<question type=\"multichoice\"><name><text>one</text></name>\n"
           "<questiontext format=\"html\"><text><![CDATA[<p>Which cable? <img src=\"@@PLUGINFILE@@/net.png\">"
           "<img src=\"@@PLUGINFILE@@/rack%20view.png\"></p>]]></text>\n"
           "<file name=\"net.png\" path=\"/\" encoding=\"base64\">" +
           png +
           "</file>\n"
           "<file name=\"rack view.png\" path=\"/\" encoding=\"base64\">" +
           png +
           "</file></questiontext>\n"
           "<single>true</single>\n"
           "<answer fraction=\"100\"><text>Cat 6</text></answer><answer fraction=\"0\"><text>Coax</text></answer>\n"
           "</question>\n"
           "<question type=\"truefalse\"><name><text>two</text></name>\n"
           "<questiontext format=\"html\"><text>Fibre is faster.</text></questiontext>\n"
           "<answer fraction=\"100\"><text>true</text></answer><answer fraction=\"0\"><text>false</text></answer>\n"
           "</question>\n</quiz>\n";
}

// Three items of the user set with gaps in their ids, as deleting leaves them.
std::vector<TestQuestion> threeItems()
{
    // Ids 3, 7 and 12 in sections 2, 3 and 4. Because of the gaps, tests can tell that an import
    // continues after the highest id (13) rather than after the count (4).
    std::vector<TestQuestion> qs(3);
    const int ids[] = {3, 7, 12};
    for (int i = 0; i < 3; ++i) {
        qs[i].id = ids[i];
        qs[i].section = 2 + i;
        qs[i].text = QString("mine %1").arg(ids[i]);
        qs[i].answers = QStringList{"one", "two", "three"};
        qs[i].key = "B";
    }
    return qs;
}

// One record of the user set as the tests compare it. The picture fields are empty strings when
// the set has no such fields.
struct Row {
    qint64 id;
    qint64 section;
    QString text;
    QString pict1;
    QString pict2;
};

// What the user set holds, read through a table of its own.
QList<Row> storedRows()
{
    // A Table of its own, opened by name and closed when opened goes out of scope, so each call
    // reads the file afresh rather than through the program's dataset.
    const std::unique_ptr<Table> opened = openTable("veldrusr.DAT");
    Table& t = *opened;
    QList<Row> rows;
    // Q_TEXT and the picture fields are read through findField, which gives an empty string for a
    // set without that field. The id and section are read with fieldByName.
    const auto text = [&](const char* field) {
        const std::optional<Field> f = t.findField(field);
        return f ? f->asString() : QString();
    };
    for (t.first(); !t.eof(); t.next())
        rows << Row{t.fieldByName("Q_ID").asInteger(), t.fieldByName("Q_SECT").asInteger(), text("Q_TEXT"),
                    text("PICT1"), text("PICT2")};
    return rows;
}

QList<qint64> storedIds()
{
    QList<qint64> ids;
    for (const Row& r : storedRows())
        ids << r.id;
    return ids;
}

// Creates or overwrites the file. QVERIFY returns early when it cannot be opened, and the QFile
// closes and flushes when the helper returns.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QStringList listTexts(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// A QTI package whose picture's bytes were hit after it was packed: its directory is sound.
QByteArray damagedPackage()
{
    // Bytes that deflating cannot shrink are stored as they are, where they can be hit.
    QByteArray picture;
    // Each step multiplies the seed and adds a constant, and only its top byte is kept. This gives
    // 300 bytes with no pattern, the same on every run.
    for (quint32 seed = 1; picture.size() < 300; seed = seed * 1103515245 + 12345)
        picture.append(char(seed >> 24));
    QByteArray zip = zipArchive(
        {{"imsmanifest.xml", "<manifest><resources><resource type=\"imsqti_item_xmlv2p1\" href=\"item.xml\"/>"
                             "</resources></manifest>"},
         {"item.xml", "<assessmentItem><responseDeclaration identifier=\"R\"><correctResponse><value>A</value>"
                      "</correctResponse></responseDeclaration><itemBody><p>See <img src=\"net.png\"/></p>"
                      "<choiceInteraction responseIdentifier=\"R\" maxChoices=\"1\"><simpleChoice identifier=\"A\">"
                      "a</simpleChoice><simpleChoice identifier=\"B\">b</simpleChoice></choiceInteraction></itemBody>"
                      "</assessmentItem>"},
         {"net.png", picture}});
    // The bytes can be found in the archive because they were stored as they are. Inverting one
    // byte in their middle leaves every header and the directory intact, so only the CRC check can
    // notice it.
    const qsizetype at = zip.indexOf(picture);
    zip[at + picture.size() / 2] = char(~zip[at + picture.size() / 2]);
    return zip;
}

// The program with the sampler open on the user's set, and a question file beside it; the file
// dialog answers with that file, the import dialog is worked by `inDialog` and confirmed unless it
// says otherwise.
struct ImportUnderTest {
    // An empty list skips writeUserSet, so a test can start from a set with no items. The default
    // gives the three gapped items.
    explicit ImportUnderTest(const std::vector<TestQuestion>& mine = threeItems())
    {
        if (!mine.empty())
            program.folder.writeUserSet(mine);
        // Events are processed after the sampler is opened, shown and activated, so it is on
        // screen before any import is triggered.
        windows().MainForm->show();
        windows().MainForm->SamplerBtn->click();
        windows().SamplerForm->show();
        windows().SamplerForm->activateWindow();
        QApplication::processEvents();
        // Every file dialog gets answerFile as it stands at the time of asking, so a test may
        // change it between commands. The filter each dialog offered is recorded for checks.
        DialogSeam::setFileAnswerer([this](const QString& filter) {
            filters << filter;
            return answerFile;
        });
        // Every modal dialog passes through this hook. The three sampler dialogs go to whatever
        // inDialog, inExport or inColumns holds when the hook runs, and any other dialog goes to
        // confirmStartDialog, so tests may replace the lambdas after construction.
        program.modal = [this](QDialog* window) {
            if (auto* import = qobject_cast<ImportDialog*>(window))
                return operate(window, [&] { inDialog(import); });
            if (auto* exporting = qobject_cast<ExportDialog*>(window))
                return operate(window, [&] { inExport(exporting); });
            if (auto* columns = qobject_cast<CsvColumnsDialog*>(window))
                return operate(window, [&] { inColumns(columns); });
            return confirmStartDialog(window);
        };
    }

    // Writes the file into the program folder, points the file dialog at it and triggers the
    // sampler's import. Tests check the stored result as soon as this returns.
    void importFile(const QString& name, const QByteArray& bytes)
    {
        answerFile = program.folder.file(name);
        writeFile(answerFile, bytes);
        windows().SamplerForm->importAct->trigger();
        QApplication::processEvents();
    }

    // Declared first, so the program and its folder are built before the other members and
    // destroyed after them.
    ProgramUnderTest program;
    QString answerFile;
    QStringList filters;
    // The defaults confirm each dialog at once, so a test that does not care about a dialog still
    // gets a finished import or export.
    std::function<void(ImportDialog*)> inDialog = [](ImportDialog* d) { d->importButton->click(); };
    std::function<void(ExportDialog*)> inExport = [](ExportDialog* d) { d->exportButton->click(); };
    std::function<void(CsvColumnsDialog*)> inColumns = [](CsvColumnsDialog* d) { d->okButton->click(); };
};

// The section box's keys choose the section of the category that is current in the list.
void chooseSectionByKeys(ImportDialog* d, int row, int section)
{
    // The list gets focus before its current item is set, and the section box after. The box then
    // moves one entry per Down key until it reaches the wanted index. Index 0 is the empty choice
    // and index n is section n; a box already past that index is left as it is.
    d->categoryList->setFocus();
    d->categoryList->setCurrentItem(d->categoryList->topLevelItem(row));
    d->sectionBox->setFocus();
    while (d->sectionBox->currentIndex() < section)
        QTest::keyClick(d->sectionBox, Qt::Key_Down);
}

} // namespace

// The test slots below run in the order they are declared.
class TestImport : public QObject {
    Q_OBJECT

private slots:
    void categoriesArePresetByName();
    void exhibitNames_data();
    void exhibitNames();

    void dialogShowsWhatTheFileHolds();
    void importAddsAfterTheHighestId();
    void nothingIsStoredWithoutConfirmation();
    void replaceAsksFirst_data();
    void replaceAsksFirst();
    void cancelledImportLeavesTheSet();
    void lateFailureLeavesTheSetAndNoPicture();
    void pictureThatCannotBeWrittenLeavesTheSet();
    void importStoppedLateLeavesTheSet_data();
    void importStoppedLateLeavesTheSet();
    void whatTheDialogShowedIsStored_data();
    void whatTheDialogShowedIsStored();
    void storedRecordHoldsTheQuestionAsRead();
    void sheetReadByTheColumnsChosen();
    void fileReadAgainInTheEncodingChosen();
    void fileThatCannotBeImported_data();
    void fileThatCannotBeImported();
    void importedAsANewExamByKeys();
    void exportedExamOpensAsItWas();
    void importIntoAnEmptySetEnablesItsCommands();

    void picturesGoBesideTheSet();
    void packagedPicturesGoBesideTheSet();
    void pictureSharedByQuestionsIsStoredOnce();
    void linkInThePictureFolderIsNotWrittenThrough();
    void pictureNamedLikeAFolderGetsAName();
    void readingCanBeCancelled();
    void twoCopiesImportingAtOnce();
    void sourceOverTheLimitIsRefused();
    void picturesOfAKilledImportGoAtTheNext();
    void userExamShowsTheImportedExhibits();
    void feedbackIsStoredWithItsAnswers();

    void exportWritesTheChosenItems_data();
    void exportWritesTheChosenItems();
    void failedExportKeepsTheOldFile();
    void newExamNamesPassOtherExamsHistories_data();
    void newExamNamesPassOtherExamsHistories();
    void exportAsksBeforeReplacingAFileItDidNotWrite_data();
    void exportAsksBeforeReplacingAFileItDidNotWrite();
    void exportWritesNoPictureThroughALink();
    void exportAddsTheFormatsExtension();
    void exportAfterEmptyingTheSet();

    void keyboardAndNames();
};

void TestImport::categoriesArePresetByName()
{
    ImportResult result = readQuestions(GiftFile, QuestionFormat::Gift, SourcePictures());
    const std::vector<CategoryChoice> choices = categoryChoices(result);
    // Connectivity matches a section by name and is preset to 4. Misc matches none and keeps 0,
    // the value for no section chosen. The essay record is not a choice question, so Connectivity
    // counts one question.
    QCOMPARE(int(choices.size()), 2);
    QCOMPARE(choices[0].name, QString("Connectivity"));
    QCOMPARE(choices[0].questions, 1);
    QCOMPARE(choices[0].section, 4);
    QCOMPARE(choices[1].name, QString("Misc"));
    QCOMPARE(choices[1].section, 0);
}

void TestImport::exhibitNames_data()
{
    QTest::addColumn<QString>("pict1");
    QTest::addColumn<QString>("pict2");
    QTest::addColumn<QString>("shown");
    QTest::newRow("none") << ""
                          << ""
                          << "";
    QTest::newRow("first") << "pictures/a.png"
                           << ""
                           << "pictures/a.png";
    QTest::newRow("second only") << ""
                                 << "pictures/b.png"
                                 << "pictures/b.png";
    // Two names are joined with "; " and an ampersand stays as it is. A lone second picture is
    // shown without a leading separator.
    QTest::newRow("both") << "pictures/a.png"
                          << "pictures/b & c.png"
                          << "pictures/a.png; pictures/b & c.png";
}

void TestImport::exhibitNames()
{
    QFETCH(QString, pict1);
    QFETCH(QString, pict2);
    QFETCH(QString, shown);
    QCOMPARE(exhibitNamesText(pict1, pict2), shown);
}

void TestImport::dialogShowsWhatTheFileHolds()
{
    ImportUnderTest t;
    QStringList categories, skipped;
    QString file, format, hint;
    bool importEnabled = true;
    // Nothing in this lambda confirms the dialog, so the import ends there and the set keeps ids
    // 3, 7 and 12.
    t.inDialog = [&](ImportDialog* d) {
        QCOMPARE(d->windowTitle(), QString("Import Questions"));
        file = d->fileEdit->text();
        format = d->formatEdit->text();
        for (int i = 0; i < d->categoryList->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = d->categoryList->topLevelItem(i);
            // Each category row reads as name, number of questions and section, joined with " | "
            // as the comparison below spells out.
            categories << item->text(0) + " | " + item->text(1) + " | " + item->text(2);
        }
        skipped = listTexts(d->skippedList);
        hint = d->hintLabel->text();
        importEnabled = d->importButton->isEnabled();
    };
    t.importFile("mine.gift", GiftFile);
    QCOMPARE(file, t.answerFile);
    QCOMPARE(format, QString("GIFT, read as UTF-8"));
    // Connectivity shows its preset section with its number; Misc has none yet.
    QCOMPARE(categories, (QStringList{"Connectivity | 1 | 4 Connectivity", "Misc | 1 | (none chosen)"}));
    QCOMPARE(skipped.size(), 1);
    QCOMPARE(skipped[0], QString("Line 9 skipped (\"Write an essay on routing\"): is an essay question (empty "
                                 "answers): there is nothing to grade"));
    // Until every category has a section, nothing can be imported.
    QVERIFY(!importEnabled);
    QCOMPARE(hint, QString("Choose a section for \"Misc\"."));
    QCOMPARE(storedIds(), (QList<qint64>{3, 7, 12}));
    // One filter for every format and one for all of them.
    QCOMPARE(t.filters.size(), 1);
    // Each format's entry is checked as a substring, so the order of the entries and other
    // patterns in the filter do not matter. Only QTI's patterns are checked in full.
    for (const char* entry : {"Question files|", "GIFT file|", "Aiken file|", "CSV file|", "Moodle XML file|",
                              "QTI file|*.xml;*.zip;*.imscc", "All files|*"})
        QVERIFY2(t.filters[0].contains(entry), entry);
}

void TestImport::importAddsAfterTheHighestId()
{
    ImportUnderTest t;
    t.inDialog = [](ImportDialog* d) {
        // Row 1 is Misc. Six Down keys from index 0 give section 6, Troubleshooting.
        chooseSectionByKeys(d, 1, 6);
        QCOMPARE(d->categoryList->topLevelItem(1)->text(2), QString("6 Troubleshooting"));
        QVERIFY(d->importButton->isEnabled());
        // The hint sets the file's two choice questions against the three already stored.
        QCOMPARE(d->hintLabel->text(), QString("2 questions will be added to your 3."));
        d->importButton->click();
    };
    t.importFile("mine.gift", GiftFile);
    const QList<Row> rows = storedRows();
    QCOMPARE(rows.size(), 5);
    // New ids continue from the highest stored id, 12, whatever gaps lie below it, so they are 13
    // and 14.
    QCOMPARE(rows[3].id, 13);
    // Connectivity kept its preset section 4.
    QCOMPARE(rows[3].section, 4);
    QCOMPARE(rows[3].text, QString("Which port does SSH use?"));
    QCOMPARE(rows[4].id, 14);
    QCOMPARE(rows[4].section, 6);
    // Texts come in as they were written: markup of a [plain] GIFT text stays text.
    QCOMPARE(rows[4].text, QString("Pick the even numbers & <b>only</b>"));
    QCOMPARE(t.program.messages.last(), QString("2 questions were imported."));
    // Questions without feedback leave the set without its fields, as it was.
    QCOMPARE(queryRows(t.program.folder.file("veldrusr.DAT"),
                       "SELECT count(*) FROM pragma_table_info('veldrusr') WHERE name LIKE 'F_'"),
             QStringList{"0"});
    // The sampler shows the new items.
    QCOMPARE(windows().DM->dtUserSet.recordCount(), 5);
    QCOMPARE(windows().SamplerForm->fcDBTreeView1->topLevelItemCount(), 5);
    QVERIFY(windows().SamplerForm->EditAct->isEnabled());
}

void TestImport::nothingIsStoredWithoutConfirmation()
{
    ImportUnderTest t;
    t.inDialog = [](ImportDialog* d) {
        // A section is chosen first, so the import would be possible and the Cancel is the only
        // reason nothing is stored.
        chooseSectionByKeys(d, 1, 2);
        d->cancelButton->click();
    };
    t.importFile("mine.gift", GiftFile);
    QCOMPARE(storedIds(), (QList<qint64>{3, 7, 12}));
    // Cancelling shows no message at all, neither a report nor an error.
    QCOMPARE(t.program.messages, QStringList{});
}

void TestImport::replaceAsksFirst_data()
{
    QTest::addColumn<bool>("confirmed");
    QTest::newRow("confirmed") << true;
    QTest::newRow("not confirmed") << false;
}

void TestImport::replaceAsksFirst()
{
    QFETCH(bool, confirmed);
    ImportUnderTest t;
    bool stillOpen = false;
    t.inDialog = [&](ImportDialog* d) {
        chooseSectionByKeys(d, 1, 1);
        d->replaceButton->setFocus();
        // Space toggles the focused replace button, as it does for a keyboard user.
        QTest::keyClick(d->replaceButton, Qt::Key_Space);
        QVERIFY(d->replaceButton->isChecked());
        QCOMPARE(d->hintLabel->text(), QString("2 questions will replace your 3."));
        // Queues the answer to the next message box, so the program's confirmation question gets
        // OK or Cancel according to the row.
        t.program.answers.push_back(confirmed ? MsgButton::OK : MsgButton::Cancel);
        d->importButton->click();
        // Read inside the hook: a declined replace must leave the import dialog open for another
        // choice, and a confirmed one must close it.
        stillOpen = d->isVisible();
    };
    t.importFile("mine.gift", GiftFile);
    // The confirmation is the first message shown, and it counts the 3 items to be erased.
    QVERIFY(t.program.messages.first().startsWith("This will erase all 3 items of your question set"));
    QCOMPARE(stillOpen, !confirmed);
    if (confirmed) {
        // Replaced: the new ids start again at 1.
        QCOMPARE(storedIds(), (QList<qint64>{1, 2}));
        // Misc, put in section 1, is the second new row.
        QCOMPARE(storedRows()[1].section, 1);
    } else {
        QCOMPARE(storedIds(), (QList<qint64>{3, 7, 12}));
    }
}

void TestImport::cancelledImportLeavesTheSet()
{
    ImportUnderTest t;
    t.inDialog = [](ImportDialog* d) {
        d->replaceButton->setChecked(true);
        // A zero-delay timer fires the next time events are processed. The checks below rely on
        // that being while the import's progress window is open, so the import is cancelled before
        // it finishes.
        d->importButton->click();
        // The progress window's Cancel, pressed as soon as the import runs.
        QTimer::singleShot(0, windows().SamplerForm, [] {
            for (QProgressDialog* progress : windows().SamplerForm->findChildren<QProgressDialog*>())
                progress->cancel();
        });
    };
    t.importFile("pictures.xml", moodleWithPictures());
    QCOMPARE(storedIds(), (QList<qint64>{3, 7, 12}));
    QCOMPARE(storedRows()[0].text, QString("mine 3"));
    // No picture of the cancelled import is left in the pictures folder.
    QCOMPARE(QDir(t.program.folder.file("pictures")).entryList(QDir::Files), QStringList{});
    QCOMPARE(t.program.messages.last(), QString("The import was cancelled: your questions are as they were."));
    QCOMPARE(windows().DM->dtUserSet.recordCount(), 3);
    // Nor did the set gain the fields for pictures.
    QVERIFY(!windows().DM->dtUserSet.findField("PICT1"));
    // PICT% matches PICT1 and PICT2 alike. The file's own columns are checked as well as the
    // program's dataset.
    QCOMPARE(queryRows(t.program.folder.file("veldrusr.DAT"),
                       "SELECT count(*) FROM pragma_table_info('veldrusr') WHERE name LIKE 'PICT%'"),
             QStringList{"0"});
    // The sampler's commands stay enabled after the cancel.
    QVERIFY(windows().SamplerForm->EditAct->isEnabled());
}

void TestImport::lateFailureLeavesTheSetAndNoPicture()
{
    ProgramFolder folder;
    folder.writeUserSet(threeItems());
    writeFile(folder.file("pictures.xml"), moodleWithPictures());
    const std::optional<ImportSource> read = readImportFile(folder.file("pictures.xml"));
    const ImportSource& source = *read;
    // taken() counts both questions as read, before anything is stored.
    QCOMPARE(source.result.taken(), 2);
    const std::unique_ptr<Table> openSet = openTable(folder.file("veldrusr.DAT"));
    Table& set = *openSet;
    ImportChoice choice;
    // Only Planning needs a section, as it is the file's one category. replace is set, so the
    // set's three items would be erased if anything were kept.
    choice.sections.insert("Planning", 1);
    choice.replace = true;
    // The last step fails: the disk is full, say.
    const auto failLate = [](int done, int total) {
        if (done == total - 1)
            throw VeldraError("the disk is full");
        return true;
    };
    // The error must come out of storeImported, and everything must be undone: no new rows, no
    // PICT fields and no pictures.
    QVERIFY_THROWS_EXCEPTION(VeldraError, storeImported(set, source, choice, folder.file("pictures"), failLate));
    QCOMPARE(set.recordCount(), 3);
    QVERIFY(!set.findField("PICT1"));
    // This table is closed before storedIds opens the file through its own.
    set.close();
    QCOMPARE(storedIds(), (QList<qint64>{3, 7, 12}));
    QCOMPARE(QDir(folder.file("pictures")).entryList(QDir::Files), QStringList{});
}

void TestImport::pictureThatCannotBeWrittenLeavesTheSet()
{
    ProgramFolder folder;
    folder.writeUserSet(threeItems());
    writeFile(folder.file("pictures.xml"), moodleWithPictures());
    const std::optional<ImportSource> read = readImportFile(folder.file("pictures.xml"));
    const ImportSource& source = *read;
    const std::unique_ptr<Table> openSet = openTable(folder.file("veldrusr.DAT"));
    ImportChoice choice;
    choice.sections.insert("Planning", 1);
    const QString pictures = folder.file("pictures");
    QVERIFY(QDir().mkpath(pictures));
    // 0555 makes the pictures folder read-only, so the first picture cannot be written.
    QCOMPARE(chmod(QFile::encodeName(pictures).constData(), 0555), 0);
    QString message;
    {
        const PermissionBitsApply bits;
        QVERIFY(bits.changed());
        try {
            // nullptr runs storeImported with no progress callback.
            storeImported(*openSet, source, choice, pictures, nullptr);
        } catch (const VeldraError& e) {
            message = e.message();
        }
    }
    // Write access is given back whether or not anything was thrown, so the checks below can list
    // the folder and the folder can be removed later.
    chmod(QFile::encodeName(pictures).constData(), 0755);
    QVERIFY2(message.contains("cannot write the picture"), qPrintable(message));
    QCOMPARE(openSet->recordCount(), 3);
    QVERIFY(!openSet->findField("PICT1"));
    // Hidden files are listed too, so a partly written picture kept under a hidden name would also
    // fail the check.
    QCOMPARE(QDir(pictures).entryList(QDir::Files | QDir::Hidden), QStringList{});
}

void TestImport::importStoppedLateLeavesTheSet_data()
{
    QTest::addColumn<QString>("atThird"); // what happens before the third of four questions is stored
    QTest::addColumn<QString>("says");    // the error's text; empty when the import is cancelled
    QTest::newRow("cancelled") << "cancel" << QString();
    QTest::newRow("disk full") << "fail"
                               << "the disk is full";
}

void TestImport::importStoppedLateLeavesTheSet()
{
    QFETCH(QString, atThird);
    QFETCH(QString, says);
    ProgramFolder folder;
    folder.writeUserSet(threeItems());
    QByteArray gift = "$CATEGORY: Planning\n\n";
    // Four questions, each naming its own picture, p1.png to p4.png, which lie beside the file.
    for (int n = 1; n <= 4; ++n) {
        writeFile(folder.file(QString("p%1.png").arg(n)), pngBytes({20, 10}));
        gift += QString("[html]<img src=\"p%1.png\"> Question %1 {=a ~b}\n\n").arg(n).toUtf8();
    }
    writeFile(folder.file("questions.gift"), gift);
    const std::optional<ImportSource> read = readImportFile(folder.file("questions.gift"));
    const ImportSource& source = *read;
    QCOMPARE(source.result.taken(), 4);
    // taken() counts all four, though result.questions holds none of them.
    QVERIFY(source.result.questions.empty());
    const std::unique_ptr<Table> openSet = openTable(folder.file("veldrusr.DAT"));
    Table& set = *openSet;
    ImportChoice choice;
    choice.sections.insert("Planning", 1);
    int written = 0;
    // When done reaches 2, two questions have been stored, and the pictures present are counted.
    // The callback then throws, returns false to cancel, or returns true to go on.
    const auto onThirdStep = [&](int done, int) {
        if (done != 2)
            return true;
        written = int(QDir(folder.file("pictures")).entryList(QDir::Files).size());
        if (atThird == "fail")
            throw VeldraError("the disk is full");
        return atThird != "cancel";
    };
    try {
        // A cancel returns an empty optional, which the next two checks require. A throw skips to
        // the catch, which requires the row's text.
        const std::optional<int> stored = storeImported(set, source, choice, folder.file("pictures"), onThirdStep);
        QVERIFY2(says.isEmpty(), "the import did not fail");
        QVERIFY(!stored);
    } catch (const VeldraError& e) {
        // In the cancel row says is empty, so any error thrown there fails this check.
        QVERIFY2(e.message().contains(says) && !says.isEmpty(), qPrintable(e.message()));
    }
    // The pictures of the questions before were there, and are gone again with the set's records.
    QCOMPARE(written, 2);
    QCOMPARE(set.recordCount(), 3);
    set.close();
    QCOMPARE(storedIds(), (QList<qint64>{3, 7, 12}));
    QCOMPARE(QDir(folder.file("pictures")).entryList(QDir::Files), QStringList{});
}

void TestImport::whatTheDialogShowedIsStored_data()
{
    QTest::addColumn<QString>("change"); // what happens to the files while the dialog is open
    QTest::newRow("the same size") << "rewrite";
    QTest::newRow("a question more") << "add";
    QTest::newRow("emptied") << "empty";
    QTest::newRow("its picture gone") << "remove picture";
    QTest::newRow("its picture no picture") << "spoil picture";
}

void TestImport::whatTheDialogShowedIsStored()
{
    QFETCH(QString, change);
    ImportUnderTest t;
    const QByteArray picture = pngBytes({20, 10});
    writeFile(t.program.folder.file("port.png"), picture);
    // Each row changes the file or its picture while the dialog is open; the stored result must
    // still be what the dialog showed.
    t.inDialog = [&](ImportDialog* d) {
        if (change == "rewrite")
            writeFile(t.answerFile,
                      "$CATEGORY: Connectivity\n\n[html]<img src=\"port.png\"> Which port is SSH? {=23 ~22}\n");
        if (change == "add")
            writeFile(t.answerFile, "$CATEGORY: Connectivity\n\nWhich port is SSH? {=22 ~23}\n\nAnd HTTP? {=80 ~22}\n");
        if (change == "empty")
            writeFile(t.answerFile, QByteArray());
        if (change == "remove picture")
            QFile::remove(t.program.folder.file("port.png"));
        if (change == "spoil picture")
            writeFile(t.program.folder.file("port.png"), "no picture");
        d->importButton->click();
    };
    t.importFile("questions.gift",
                 "$CATEGORY: Connectivity\n\n[html]<img src=\"port.png\"> Which port is SSH? {=22 ~23}\n");
    QCOMPARE(t.program.messages, QStringList{"1 question was imported."});
    const QList<Row> rows = storedRows();
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows[3].text, QString("Which port is SSH?"));
    // Q1 is 22 and A1 is 1, the right answer as first read, not the 23 of the rewritten file.
    QCOMPARE(queryRows(t.program.folder.file("veldrusr.DAT"), "SELECT Q1, A1 FROM veldrusr WHERE Q_ID = 13"),
             QStringList{"22|1"});
    // The stored picture must be the one read when the dialog opened, so its bytes match even
    // after port.png was removed or spoiled.
    QFile stored(t.program.folder.file(rows[3].pict1));
    QVERIFY(stored.open(QIODevice::ReadOnly));
    QCOMPARE(stored.readAll(), picture);
}

void TestImport::storedRecordHoldsTheQuestionAsRead()
{
    ImportUnderTest t;
    // Text given as escaped UTF-8 bytes beside an ampersand, which must come back unchanged from
    // the stored record.
    const QString text = QString::fromUtf8("Which \xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d & \xf0\x9f\x98\x80 hold?");
    t.importFile("mine.gift", "$CATEGORY: Connectivity\n\n" + text.toUtf8() +
                                  " {~%50%one ~%50%two ~%-100%three ####Both \\n halves.}\n\n"
                                  "$CATEGORY: Planning\n\nAnd then? {~a ~b ~c ~d ~e =f}\n");
    QCOMPARE(t.program.messages, QStringList{"2 questions were imported."});
    // Absent answers and the note are empty texts, as the sampler writes them, not nulls; nothing of
    // one record is left in the next.
    QCOMPARE(queryRows(t.program.folder.file("veldrusr.DAT"),
                       "SELECT Q_ID, Q_SECT, Q_TEXT, Q_EXPL, Q_TYPE, Q1, Q2, Q3, typeof(Q4), Q4, typeof(Q6), Q6, A1, "
                       "A2, A3, A4, A5, A6, typeof(U_MEMO), U_MEMO FROM veldrusr WHERE Q_ID > 12 ORDER BY Q_ID"),
             (QStringList{"13|4|" + text + "|Both \n halves.|1|one|two|three|text||text||1|1|0|0|0|0|text|",
                          "14|1|And then?||0|a|b|c|text|d|text|f|0|0|0|0|0|1|text|"}));
}

void TestImport::sheetReadByTheColumnsChosen()
{
    ImportUnderTest t;
    int dialogs = 0;
    QStringList firstSkipped, secondCategories;
    bool columnsShown = false, firstImportable = true;
    QString heldTwice;
    t.inColumns = [&](CsvColumnsDialog* d) {
        // The letters held twice are collected before anything is changed, and must come back
        // empty.
        heldTwice = lettersHeldTwice(d).join(", ");
        QVERIFY(!d->okButton->isEnabled());
        // The header's cells as they stand, and one of 5,000 characters does not widen the dialog.
        QCOMPARE(d->columnBoxes[0]->itemText(6), QString("6: R&D <b>x</b>"));
        QVERIFY2(d->sizeHint().width() < 800, qPrintable(QString::number(d->sizeHint().width())));
        // From the keyboard: each box down to its column ("(none)" first, then the sheet's columns).
        const QHash<QString, int> wanted{{"section", 1}, {"question", 2}, {"a", 3}, {"b", 4}, {"correct", 5}};
        for (size_t n = 0; n < d->columnBoxes.size(); ++n) {
            QComboBox* box = d->columnBoxes[n];
            box->setFocus();
            while (box->currentIndex() < wanted.value(csvColumns()[n], 0))
                QTest::keyClick(box, Qt::Key_Down);
        }
        QCOMPARE(d->columnBoxes[1]->accessibleName(), QString("Question"));
        QVERIFY(d->okButton->isEnabled());
        QTest::keyClick(d->okButton, Qt::Key_Space);
    };
    t.inDialog = [&](ImportDialog* d) {
        // On the first showing, the header has no column named question, so nothing can be
        // imported. The Columns button opens the column dialog, after which the import dialog is
        // shown a second time with the sheet read by the chosen columns.
        if (++dialogs == 1) {
            firstSkipped = listTexts(d->skippedList);
            columnsShown = d->columnsButton->isVisible();
            firstImportable = d->importButton->isEnabled();
            QTest::keyClick(d->columnsButton, Qt::Key_Space);
            return;
        }
        for (int i = 0; i < d->categoryList->topLevelItemCount(); ++i)
            secondCategories << d->categoryList->topLevelItem(i)->text(0) + " | " +
                                    d->categoryList->topLevelItem(i)->text(2);
        d->importButton->click();
    };
    // Semicolons separate the cells, and the seventh header cell is 5,000 characters long; it must
    // not widen the column dialog.
    t.importFile("sheet.csv", "Thema;Frage;Antwort 1;Antwort 2;Richtig;R&D <b>x</b>;" + QByteArray(5000, 'w') +
                                  "\n"
                                  "Connectivity;Wer? & wo?;x;y;B\n"
                                  "Troubleshooting;<b>Wo?</b>;p;q;A\n");
    QCOMPARE(dialogs, 2);
    QVERIFY(columnsShown);
    QVERIFY(!firstImportable);
    QCOMPARE(firstSkipped.value(0), QString("Line 1 skipped: the header row has no column \"question\""));
    QVERIFY2(heldTwice.isEmpty(), qPrintable(heldTwice));
    // Once the columns are chosen, each value of the first column is a category, preset to the
    // section of the same name.
    QCOMPARE(secondCategories, (QStringList{"Connectivity | 4 Connectivity", "Troubleshooting | 6 Troubleshooting"}));
    const QList<Row> rows = storedRows();
    QCOMPARE(rows.size(), 5);
    QCOMPARE(rows[3].text, QString("Wer? & wo?"));
    QCOMPARE(rows[3].section, 4);
    // Markup in a CSV cell is kept as text.
    QCOMPARE(rows[4].text, QString("<b>Wo?</b>"));
}

void TestImport::fileReadAgainInTheEncodingChosen()
{
    ImportUnderTest t;
    // Text that must be written as GBK bytes, so a reading in any other encoding does not give it
    // back.
    const QString chinese = QString::fromUtf8("\u4f60\u597d\u5417");
    QStringEncoder gbk("GBK");
    const QByteArray bytes = gbk.encode("section,question,a,b,correct\nConnectivity," + chinese + ",x,y,A\n");
    QStringList formats;
    QList<bool> readAgainEnabled;
    t.inDialog = [&](ImportDialog* d) {
        formats << d->formatEdit->text();
        readAgainEnabled << d->readAgainButton->isEnabled();
        // On the first showing, the encoding box is moved down by keys to GBK and Read Again is
        // pressed. The dialog is then shown again with the file decoded as GBK.
        if (formats.size() == 1) {
            d->encodingBox->setFocus();
            while (d->encodingBox->currentText() != "GBK")
                QTest::keyClick(d->encodingBox, Qt::Key_Down);
            readAgainEnabled << d->readAgainButton->isEnabled();
            QTest::keyClick(d->readAgainButton, Qt::Key_Space);
            return;
        }
        QCOMPARE(d->encodingBox->currentText(), QString("GBK"));
        d->importButton->click();
    };
    t.importFile("gbk.csv", bytes);
    // A CSV file is first read as Windows-1252, and after Read Again as the encoding chosen.
    QCOMPARE(formats, (QStringList{"CSV, read as Windows-1252", "CSV, read as GBK"}));
    // Read Again only once another encoding is chosen.
    QCOMPARE(readAgainEnabled, (QList<bool>{false, true, false}));
    QCOMPARE(storedRows().last().text, chinese);
}

void TestImport::fileThatCannotBeImported_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("says");
    QTest::newRow("plain text") << QByteArray("Dear diary,\ntoday nothing.\n") << "is not a question file";
    // Eight bytes, a zip local header signature followed by four more: recognized as a zip archive
    // but not usable as one.
    QTest::newRow("zip") << QByteArray("PK\x03\x04rest", 8) << "a zip archive";
    QTest::newRow("other XML") << QByteArray("<?xml version=\"1.0\"?><html><p>x</p></html>") << "XML holding <html>";
    QTest::newRow("zip without a manifest")
        << zipArchive({{"a.xml", "<assessmentItem/>"}}) << "a zip archive without an imsmanifest.xml";
    // An entry path with .. would lead out of the folder the archive is unpacked into, and the
    // whole archive is refused for it.
    QTest::newRow("zip with an entry that climbs out")
        << zipArchive({{"imsmanifest.xml", "<manifest/>"}, {"../x.png", "x"}})
        << "the entry \"../x.png\" climbs out of the archive";
    QTest::newRow("package with damaged data")
        << damagedPackage()
        << "The package is refused: the entry \"net.png\" is damaged: its data does not match its CRC.";
}

void TestImport::fileThatCannotBeImported()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, says);
    ImportUnderTest t;
    bool shown = false;
    // The hook only notes that the dialog appeared: every one of these files must be refused
    // before that point.
    t.inDialog = [&](ImportDialog*) { shown = true; };
    t.importFile("notes.txt", content);
    QVERIFY(!shown);
    QCOMPARE(t.program.messages.size(), 1);
    // The single message must give the row's reason and name the file.
    QVERIFY2(t.program.messages[0].contains(says), qPrintable(t.program.messages[0]));
    QVERIFY(t.program.messages[0].contains("notes.txt"));
    QCOMPARE(storedIds(), (QList<qint64>{3, 7, 12}));
}

void TestImport::importIntoAnEmptySetEnablesItsCommands()
{
    // With no items, the sampler's Edit command starts disabled.
    ImportUnderTest t(std::vector<TestQuestion>{});
    QVERIFY(!windows().SamplerForm->EditAct->isEnabled());
    t.inDialog = [](ImportDialog* d) {
        // QTI 3.0 is named and refused: nothing to import.
        QCOMPARE(d->importButton->isEnabled(), false);
        QVERIFY(listTexts(d->skippedList).join('\n').contains("QTI 3.0"));
        d->cancelButton->click();
    };
    // A QTI 3.0 item is recognized but refused, so the cancelled dialog leaves the set empty and
    // Edit still off.
    t.importFile("new.xml", "<?xml version=\"1.0\"?><qti-assessment-item identifier=\"x\"/>");
    QVERIFY(!windows().SamplerForm->EditAct->isEnabled());

    t.inDialog = [](ImportDialog* d) { d->importButton->click(); };
    t.importFile("pictures.xml", moodleWithPictures());
    // Into an empty set the ids start at 1.
    QCOMPARE(storedIds(), (QList<qint64>{1, 2}));
    QVERIFY(windows().SamplerForm->EditAct->isEnabled());
    QVERIFY(windows().SamplerForm->DelAct->isEnabled());
}

void TestImport::picturesGoBesideTheSet()
{
    ImportUnderTest t;
    // A file of the same name is there already, and stays as it was.
    QDir().mkpath(t.program.folder.file("pictures"));
    writeFile(t.program.folder.file("pictures/net.png"), "not mine");
    t.importFile("pictures.xml", moodleWithPictures());
    const QList<Row> rows = storedRows();
    QCOMPARE(rows.size(), 5);
    // net.png is taken by the user's own file, so the picture is stored as net-2.png. The stored
    // path is relative to the program folder.
    QCOMPARE(rows[3].pict1, QString("pictures/net-2.png"));
    // The %20 of the reference is decoded, so the file keeps its space.
    QCOMPARE(rows[3].pict2, QString("pictures/rack view.png"));
    // The true/false question has no picture, so its PICT1 is empty.
    QCOMPARE(rows[4].pict1, QString());
    QFile old(t.program.folder.file("pictures/net.png"));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("not mine"));
    QCOMPARE(QImage(t.program.folder.file("pictures/net-2.png")).size(), QSize(40, 30));

    // The sampler names them, read-only, for the item that has them.
    windows().DM->dtUserSet.findKey(13);
    QVERIFY(windows().SamplerForm->exhibitRow->isVisibleTo(windows().SamplerForm));
    QCOMPARE(windows().SamplerForm->exhibitNames->text(), QString("pictures/net-2.png; pictures/rack view.png"));
    QVERIFY(windows().SamplerForm->exhibitNames->isReadOnly());
    windows().DM->dtUserSet.findKey(3);
    QVERIFY(!windows().SamplerForm->exhibitRow->isVisibleTo(windows().SamplerForm));

    // Editing such an item keeps its pictures.
    windows().DM->dtUserSet.findKey(13);
    windows().SamplerForm->EditAct->trigger();
    // After the edit is ended through BitBtn1, PICT2 must be unchanged.
    windows().SamplerForm->BitBtn1->click();
    QCOMPARE(storedRows()[3].pict2, QString("pictures/rack view.png"));
}

void TestImport::packagedPicturesGoBesideTheSet()
{
    ImportUnderTest t;
    const QByteArray picture = pngBytes({20, 10});
    // Cleared so that at(0) below is the filter of this import's file dialog.
    t.filters.clear();
    // The picture reference climbs from items/ to media/, which stays inside the archive, and the
    // test file puts the item in an assessment section titled Planning.
    t.importFile(
        "package.zip",
        zipArchive({{"imsmanifest.xml",
                     "<manifest><resources><resource type=\"imsqti_test_xmlv2p1\" href=\"test.xml\"/>"
                     "<resource type=\"imsqti_item_xmlv2p1\" href=\"items/one.xml\"/></resources></manifest>"},
                    {"test.xml", "<assessmentTest><testPart><assessmentSection title=\"Planning\"><assessmentItemRef "
                                 "href=\"items/one.xml\"/></assessmentSection></testPart></assessmentTest>"},
                    {"items/one.xml",
                     "<assessmentItem><responseDeclaration identifier=\"R\"><correctResponse><value>A</value>"
                     "</correctResponse></responseDeclaration><itemBody><p>Which rack? <img src=\"../media/rack.png\"/>"
                     "</p><choiceInteraction responseIdentifier=\"R\" maxChoices=\"1\"><simpleChoice identifier=\"A\">"
                     "a</simpleChoice><simpleChoice identifier=\"B\">b</simpleChoice></choiceInteraction></itemBody>"
                     "</assessmentItem>"},
                    {"media/rack.png", picture}}));
    QVERIFY(t.filters.at(0).contains("*.zip"));
    const QList<Row> rows = storedRows();
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows[3].text, QString("Which rack?"));
    // The section title Planning is preset to section 1, so the default dialog imports at once.
    QCOMPARE(rows[3].section, qint64(1));
    QCOMPARE(rows[3].pict1, QString("pictures/rack.png"));
    QFile stored(t.program.folder.file("pictures/rack.png"));
    QVERIFY(stored.open(QIODevice::ReadOnly));
    QCOMPARE(stored.readAll(), picture);
}

// A GIFT file whose questions all show the picture beside it.
QByteArray giftNaming(const QString& picture, int questions)
{
    // Every question is marked [html], so its img tag is read as a picture and not as text.
    QByteArray gift = "$CATEGORY: Planning\n\n";
    for (int n = 1; n <= questions; ++n)
        gift += QString("[html]Q%1 <img src=\"%2\"> {=a ~b}\n\n").arg(n).arg(picture).toUtf8();
    return gift;
}

void TestImport::pictureSharedByQuestionsIsStoredOnce()
{
    ImportUnderTest t;
    writeFile(t.program.folder.file("map.png"), pngBytes({30, 20}));
    // Five questions name the same map.png. It is stored once, and every new row points at that
    // one file.
    t.importFile("shared.gift", giftNaming("map.png", 5));
    const QList<Row> rows = storedRows();
    QCOMPARE(rows.size(), 8);
    for (int i = 3; i < 8; ++i)
        QCOMPARE(rows[i].pict1, QString("pictures/map.png"));
    QCOMPARE(QDir(t.program.folder.file("pictures")).entryList(QDir::Files), QStringList{"map.png"});
}

void TestImport::linkInThePictureFolderIsNotWrittenThrough()
{
    ImportUnderTest t;
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath("planted.png");
    QDir().mkpath(t.program.folder.file("pictures"));
    // A link that leads nowhere yet: writing through it would make a file outside the program's folders.
    QVERIFY(QFile::link(target, t.program.folder.file("pictures/map.png")));
    writeFile(t.program.folder.file("map.png"), pngBytes({30, 20}));
    // The name map.png is taken by the link, so the picture goes to map-2.png and the link is left
    // as it was.
    t.importFile("linked.gift", giftNaming("map.png", 1));
    QVERIFY(!QFileInfo::exists(target));
    QCOMPARE(storedRows()[3].pict1, QString("pictures/map-2.png"));
    QVERIFY(QFileInfo(t.program.folder.file("pictures/map.png")).isSymLink());
    QCOMPARE(QImage(t.program.folder.file("pictures/map-2.png")).size(), QSize(30, 20));
}

void TestImport::pictureNamedLikeAFolderGetsAName()
{
    ImportUnderTest t;
    const QByteArray png = pngBytes({40, 30}).toBase64();
    // The picture names .. and .hidden.png cannot serve as file names as they stand: the first is
    // stored as picture and the second as picture.png.
    t.importFile("dots.xml",
                 "<?xml version=\"1.0\"?>\n<quiz><question type=\"category\"><category><text>$course$/top/Planning"
                 "</text></category></question>\n<question type=\"multichoice\"><questiontext format=\"html\"><text>"
                 "<![CDATA[<p>Q <img src=\"@@PLUGINFILE@@/..\"><img src=\"@@PLUGINFILE@@/.hidden.png\"></p>]]></text>"
                 "<file name=\"..\" path=\"/\" encoding=\"base64\">" +
                     png + "</file><file name=\".hidden.png\" path=\"/\" encoding=\"base64\">" + png +
                     "</file></questiontext><single>true</single><answer fraction=\"100\"><text>a</text></answer>"
                     "<answer fraction=\"0\"><text>b</text></answer></question></quiz>");
    const QList<Row> rows = storedRows();
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows[3].pict1, QString("pictures/picture"));
    QCOMPARE(rows[3].pict2, QString("pictures/picture.png"));
    QCOMPARE(QImage(t.program.folder.file("pictures/picture")).size(), QSize(40, 30));
}

void TestImport::picturesOfAKilledImportGoAtTheNext()
{
    ProgramFolder folder;
    folder.writeUserSet(threeItems());
    writeFile(folder.file("pictures.xml"), moodleWithPictures());
    QDir().mkpath(folder.file("pictures"));
    writeFile(folder.file("pictures/mine.png"), "the user's own");
    ImportChoice choice;
    choice.sections.insert("Planning", 1);
    // Sections for the categories of both files, so the same choice serves the killed import and
    // the next one.
    choice.sections.insert("Connectivity", 4);
    choice.sections.insert("Misc", 2);
    // A copy of the program killed on the last step: the first question's pictures are written, its
    // record is not.
    const pid_t child = fork();
    if (child == 0) {
        const std::optional<ImportSource> read = readImportFile(folder.file("pictures.xml"));
        const std::unique_ptr<Table> set = openTable(folder.file("veldrusr.DAT"));
        storeImported(*set, *read, choice, folder.file("pictures"), [](int done, int total) {
            if (done == total - 1)
                ::_exit(0);
            return true;
        });
        ::_exit(1);
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Both pictures of the first question stay behind, beside the user's own file.
    QCOMPARE(QDir(folder.file("pictures")).entryList(QDir::Files),
             (QStringList{"mine.png", "net.png", "rack view.png"}));

    // The next import takes away what the killed one wrote, and nothing else.
    writeFile(folder.file("mine.gift"), GiftFile);
    const std::optional<ImportSource> read = readImportFile(folder.file("mine.gift"));
    const std::unique_ptr<Table> set = openTable(folder.file("veldrusr.DAT"));
    // GiftFile brings no pictures, so afterwards only mine.png is left.
    QVERIFY(storeImported(*set, *read, choice, folder.file("pictures"), nullptr));
    QCOMPARE(QDir(folder.file("pictures")).entryList(QDir::Files), QStringList{"mine.png"});
}

void TestImport::sourceOverTheLimitIsRefused()
{
    ProgramFolder folder;
    QFile big(folder.file("big.gift"));
    QVERIFY(big.open(QIODevice::WriteOnly));
    // qint64(300) << 20 is 300 × 1,048,576 bytes, which the message reports as 300.0 MB, so an MB
    // here means 2^20 bytes.
    QVERIFY(big.resize(qint64(300) << 20)); // sparse: no room taken on the disk
    big.close();
    try {
        readImportFile(folder.file("big.gift"));
        QFAIL("the file was read");
    } catch (const VeldraError& e) {
        QCOMPARE(e.message(), "The file \"" + folder.file("big.gift") +
                                  "\" is not read: it is 300.0 MB, over the 256 MB a question file may have.");
    }
}

void TestImport::twoCopiesImportingAtOnce()
{
    ProgramFolder folder;
    folder.writeUserSet(threeItems());
    writeFile(folder.file("mine.gift"), GiftFile);
    const std::optional<ImportSource> read = readImportFile(folder.file("mine.gift"));
    ImportChoice choice;
    choice.sections.insert("Connectivity", 4);
    choice.sections.insert("Misc", 2);
    // Both copies opened the set before either imported.
    std::unique_ptr<Table> first = openTable(folder.file("veldrusr.DAT"));
    std::unique_ptr<Table> second = openTable(folder.file("veldrusr.DAT"));
    // The second table imports first and takes 13 and 14. The first, opened before that, must
    // still continue after them with 15 and 16 rather than reuse 13.
    QCOMPARE(storeImported(*second, *read, choice, folder.file("pictures"), nullptr), std::optional<int>(2));
    QCOMPARE(storeImported(*first, *read, choice, folder.file("pictures"), nullptr), std::optional<int>(2));
    first.reset();
    second.reset();
    QCOMPARE(storedIds(), (QList<qint64>{3, 7, 12, 13, 14, 15, 16}));
}

void TestImport::readingCanBeCancelled()
{
    ProgramFolder folder;
    writeFile(folder.file("map.png"), pngBytes({30, 20}));
    writeFile(folder.file("many.gift"), giftNaming("map.png", 50));
    int asked = 0;
    const std::optional<ImportSource> cancelled =
        readImportFile(folder.file("many.gift"), [&asked](int taken) { return ++asked, taken < 10; });
    QVERIFY(!cancelled);
    QCOMPARE(asked, 11);
    const std::optional<ImportSource> read = readImportFile(folder.file("many.gift"), [](int) { return true; });
    QVERIFY(read);
    QCOMPARE(read->result.taken(), 50);
}

void TestImport::userExamShowsTheImportedExhibits()
{
    ImportUnderTest t(std::vector<TestQuestion>{});
    t.importFile("pictures.xml", moodleWithPictures());
    // The sampler is closed before the exam window is used.
    windows().SamplerForm->reject();
    t.program.messages.clear();
    QSize shown;
    // Pict1Form is shown, measured and hidden inside the hook, in place of its modal showing, and
    // the hook answers Cancel.
    t.program.modal = [&](QDialog* window) {
        if (window == windows().Pict1Form) {
            windows().Pict1Form->show();
            shown = windows().Pict1Form->Image1->pixmap().size();
            windows().Pict1Form->hide();
            return ModalResult::Cancel;
        }
        return confirmStartDialog(window);
    };
    t.program.showExamWindow();
    t.program.start(windows().TestForm->UserAct);
    QCOMPARE(windows().TestForm->session.ItemCount, 2);
    int withPictures = 0;
    for (int i = 0; i < 2; ++i) {
        const QString text = windows().TestForm->session.dtCurrentSet.fieldByName("Q_TEXT").asString();
        // Each question is identified by its text, so the order in which the exam presents them
        // does not matter. Only the one with pictures shows the exhibit buttons.
        const bool pictures = text.startsWith("Which cable?");
        QCOMPARE(windows().TestForm->ExhBtnA->isVisible(), pictures);
        QCOMPARE(windows().TestForm->ExhBtnB->isVisible(), pictures);
        if (pictures) {
            ++withPictures;
            windows().TestForm->ExhBtnA->click();
            QCOMPARE(shown, QSize(40, 30));
        }
        windows().TestForm->NextButton->click();
    }
    QCOMPARE(withPictures, 1);
    QCOMPARE(t.program.messages, QStringList{});
}

void TestImport::exportWritesTheChosenItems_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("selectedOnly");
    // Every format is exported twice: once with all items and once with only the selected one.
    for (const char* format : {"gift", "aiken", "csv", "moodlexml", "qti", "json"}) {
        QTest::addRow("%s, all", format) << QString(format) << false;
        QTest::addRow("%s, selected", format) << QString(format) << true;
    }
}

void TestImport::exportWritesTheChosenItems()
{
    QFETCH(QString, format);
    QFETCH(bool, selectedOnly);
    ImportUnderTest t(std::vector<TestQuestion>{});
    t.importFile("pictures.xml", moodleWithPictures());
    // Item 1 is made current, so a selected-only export writes just the first question, Which
    // cable?.
    windows().DM->dtUserSet.findKey(1);
    QString caption;
    t.inExport = [&](ExportDialog* d) {
        QCOMPARE(d->windowTitle(), QString("Export Questions"));
        // The All button counts the whole set, whichever item is selected.
        QCOMPARE(d->allButton->text(), QString("&All items (2)"));
        d->formatBox->setCurrentIndex(d->formatBox->findData(format));
        d->selectedButton->setChecked(selectedOnly);
        d->exportButton->click();
    };
    // QTI is written as a zip package, and every other format uses its own name as its extension.
    const QString output = t.program.folder.file("out/questions." + QString(format == "qti" ? "zip" : format));
    QDir().mkpath(t.program.folder.file("out"));
    t.answerFile = output;
    t.program.messages.clear();
    windows().SamplerForm->exportAct->trigger();
    QCOMPARE(t.program.messages.size(), 1);
    const QString report = t.program.messages[0];
    QVERIFY2(QFile::exists(output), qPrintable(report));
    const int count = selectedOnly ? 1 : 2;
    // "%1 of %1" requires as many questions written as were chosen.
    QVERIFY2(report.startsWith(QString("%1 of %1 questions written to %2").arg(count).arg(output)), qPrintable(report));
    // Aiken carries no pictures: the report says so.
    if (format == "aiken")
        QVERIFY2(report.contains("Not carried: "), qPrintable(report));
    if (format == "json")
        return; // bankc's source: read by bankc, not by the import
    QFile file(output);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QString why;
    // The written file goes back through format detection and the importer, with pictures looked
    // up beside it.
    const std::optional<QuestionFormat> detected = detectFormat(bytes, &why);
    QVERIFY2(detected, qPrintable(why));
    const ImportResult back = readQuestions(bytes, *detected, SourcePictures(QFileInfo(output).absolutePath()));
    QCOMPARE(int(back.questions.size()), selectedOnly ? 1 : 2);
    QCOMPARE(back.questions[0].text, QString("Which cable?"));
    if (format != "aiken")
        QCOMPARE(int(back.questions[0].pictures.size()), 2);
    // The package holds its pictures; nothing goes beside it.
    if (format == "qti")
        QCOMPARE(QDir(t.program.folder.file("out")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList{"questions.zip"});
}

void TestImport::exportAddsTheFormatsExtension()
{
    ImportUnderTest t(std::vector<TestQuestion>{});
    t.importFile("pictures.xml", moodleWithPictures());
    t.inExport = [&](ExportDialog* d) {
        d->formatBox->setCurrentIndex(d->formatBox->findData("moodlexml"));
        d->exportButton->click();
    };
    QDir().mkpath(t.program.folder.file("out"));
    // No extension is given, so mine becomes mine.xml for this format.
    t.answerFile = t.program.folder.file("out/mine");
    windows().SamplerForm->exportAct->trigger();
    QCOMPARE(QDir(t.program.folder.file("out")).entryList(QDir::Files), QStringList{"mine.xml"});
}

void TestImport::failedExportKeepsTheOldFile()
{
    ImportUnderTest t;
    const QString folder = t.program.folder.file("locked");
    QDir().mkpath(folder);
    const QString output = folder + "/questions.gift";
    writeFile(output, "old contents");
    // With the folder read-only, no file can be made or renamed in it, though the old file itself
    // could still be rewritten in place. The export must fail and leave the old contents.
    QCOMPARE(chmod(QFile::encodeName(folder).constData(), 0555), 0);
    {
        const PermissionBitsApply bits;
        QVERIFY(bits.changed());
        t.answerFile = output;
        windows().SamplerForm->exportAct->trigger();
    }
    chmod(QFile::encodeName(folder).constData(), 0755);
    QCOMPARE(t.program.messages.size(), 1);
    QVERIFY2(t.program.messages[0].startsWith("The questions were not exported: "), qPrintable(t.program.messages[0]));
    QVERIFY2(t.program.messages[0].contains("questions.gift"), qPrintable(t.program.messages[0]));
    QFile file(output);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("old contents"));
}

void TestImport::exportAsksBeforeReplacingAFileItDidNotWrite_data()
{
    QTest::addColumn<bool>("replace");
    QTest::newRow("kept") << false;
    QTest::newRow("replaced") << true;
}

void TestImport::exportAsksBeforeReplacingAFileItDidNotWrite()
{
    QFETCH(bool, replace);
    ImportUnderTest t;
    writeFile(t.program.folder.file("map.png"), pngBytes({30, 20}));
    t.importFile("shared.gift", giftNaming("map.png", 2));
    const QString out = t.program.folder.file("out");
    QDir().mkpath(out + "/pictures");
    // A file the export did not write sits where the picture would go.
    writeFile(out + "/pictures/map.png", "the user's own file");
    t.program.messages.clear();
    // One answer is queued for the replace question, Yes or No according to the row.
    t.program.answers = {replace ? MsgButton::Yes : MsgButton::No};
    t.answerFile = out + "/questions.gift";
    t.inExport = [](ExportDialog* d) {
        d->formatBox->setCurrentIndex(d->formatBox->findData("gift"));
        d->exportButton->click();
    };
    windows().SamplerForm->exportAct->trigger();
    QCOMPARE(t.program.messages.size(), 2);
    QCOMPARE(t.program.messages[0], "The file \"" + out +
                                        "/pictures/map.png\" is there already, and this export did "
                                        "not write it.\rReplace it?");
    QFile file(out + "/pictures/map.png");
    QVERIFY(file.open(QIODevice::ReadOnly));
    if (replace) {
        // 5 is the user's 3 items plus the 2 imported.
        QVERIFY2(t.program.messages[1].startsWith("5 of 5 questions written to "), qPrintable(t.program.messages[1]));
        QCOMPARE(QImage::fromData(file.readAll()).size(), QSize(30, 20));
        // The two questions share the picture: it is written once.
        QCOMPARE(QDir(out + "/pictures").entryList(QDir::Files), QStringList{"map.png"});
    } else {
        QVERIFY2(t.program.messages[1].startsWith("The questions were not exported: "),
                 qPrintable(t.program.messages[1]));
        QCOMPARE(file.readAll(), QByteArray("the user's own file"));
        // Declining stops the whole export, so the question file is not written either.
        QVERIFY(!QFile::exists(out + "/questions.gift"));
    }
}

void TestImport::exportWritesNoPictureThroughALink()
{
    ImportUnderTest t;
    writeFile(t.program.folder.file("map.png"), pngBytes({30, 20}));
    t.importFile("one.gift", giftNaming("map.png", 1));
    QTemporaryDir elsewhere;
    const QString out = t.program.folder.file("out");
    QDir().mkpath(out + "/pictures");
    // A link that leads nowhere, placed where the picture would go.
    QVERIFY(QFile::link(elsewhere.filePath("planted.png"), out + "/pictures/map.png"));
    t.program.messages.clear();
    t.answerFile = out + "/questions.gift";
    t.inExport = [](ExportDialog* d) {
        d->formatBox->setCurrentIndex(d->formatBox->findData("gift"));
        d->exportButton->click();
    };
    windows().SamplerForm->exportAct->trigger();
    // Refused without asking: a link is never written through.
    QCOMPARE(t.program.messages.size(), 1);
    QVERIFY2(t.program.messages[0].contains(out + "/pictures/map.png is a link"), qPrintable(t.program.messages[0]));
    QVERIFY(!QFileInfo::exists(elsewhere.filePath("planted.png")));
    // The refusal stops the whole export, so the question file is not written either.
    QVERIFY(!QFile::exists(out + "/questions.gift"));
}

void TestImport::exportAfterEmptyingTheSet()
{
    ImportUnderTest t;
    // Emptying holds the set for exclusive use; an export reads it all the same.
    windows().SamplerForm->Emptyquestionset1->trigger();
    QVERIFY(windows().DM->dtUserSet.exclusive());
    const QString output = t.program.folder.file("questions.csv");
    t.answerFile = output;
    t.inExport = [](ExportDialog* d) {
        d->formatBox->setCurrentIndex(d->formatBox->findData("csv"));
        d->exportButton->click();
    };
    t.inDialog = [](ImportDialog* d) {
        // The set was emptied, so the import adds to nothing: the ids start at 1, and Misc is put
        // in section 3.
        chooseSectionByKeys(d, 1, 3);
        d->importButton->click();
    };
    t.importFile("mine.gift", GiftFile);
    t.program.messages.clear();
    // Item 1 is made current, so that after the export the test can check that the cursor stayed
    // there.
    windows().DM->dtUserSet.findKey(1);
    t.answerFile = output;
    windows().SamplerForm->exportAct->trigger();
    QCOMPARE(t.program.messages.size(), 1);
    QVERIFY2(t.program.messages[0].startsWith("2 of 2 questions written to "), qPrintable(t.program.messages[0]));
    QVERIFY(QFile::exists(output));
    // Still on the item shown.
    QCOMPARE(windows().DM->dtUserSet.fieldByName("Q_ID").asInteger(), 1);
}

void TestImport::keyboardAndNames()
{
    ImportUnderTest t;
    // The File menu: the two commands before Exit, each letter once.
    QMenu* file = windows().SamplerForm->MainMenu->actions().first()->menu();
    QStringList captions, letters;
    for (QAction* a : file->actions())
        if (!a->isSeparator()) {
            captions << a->text();
            letters << QKeySequence::mnemonic(a->text()).toString();
        }
    QCOMPARE(captions, (QStringList{"&Import Questions...", "Ex&port Questions...", "E&xit"}));
    // Building a set drops duplicates, so equal sizes mean that no letter repeats.
    QCOMPARE(QSet<QString>(letters.begin(), letters.end()).size(), letters.size());
    // Both are off while an item is edited, as the other commands are.
    windows().SamplerForm->EditAct->trigger();
    QVERIFY(!windows().SamplerForm->importAct->isEnabled());
    QVERIFY(!windows().SamplerForm->exportAct->isEnabled());
    // After BitBtn2 is clicked, import must be enabled again.
    windows().SamplerForm->BitBtn2->click();
    QVERIFY(windows().SamplerForm->importAct->isEnabled());

    // Used for both dialogs. Label mnemonics and button shortcuts must not repeat, and each label
    // with a mnemonic needs a buddy to take focus. Every visible widget that takes Tab needs an
    // accessible name, except buttons, scroll bars and the children of item views.
    const auto checkDialog = [](QDialog* d) {
        QStringList keys;
        for (QLabel* label : d->findChildren<QLabel*>())
            if (!QKeySequence::mnemonic(label->text()).isEmpty()) {
                keys << QKeySequence::mnemonic(label->text()).toString();
                QVERIFY2(label->buddy(), qPrintable(label->text()));
            }
        for (QAbstractButton* b : d->findChildren<QAbstractButton*>())
            if (!b->shortcut().isEmpty())
                keys << b->shortcut().toString();
        QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());
        for (QWidget* w : d->findChildren<QWidget*>())
            if (w->focusPolicy() & Qt::TabFocus && !qobject_cast<QAbstractButton*>(w) && w->isVisibleTo(d) &&
                !w->inherits("QScrollBar") && w->parentWidget() && !w->parentWidget()->inherits("QAbstractItemView"))
                QVERIFY2(!w->accessibleName().isEmpty(), w->metaObject()->className());
    };
    bool importChecked = false;
    t.inDialog = [&](ImportDialog* d) {
        checkDialog(d);
        // Tab reaches every control that takes input.
        QList<QWidget*> order;
        // Walks the focus chain from the file edit round to itself, collecting the widgets that
        // take Tab. The chain is circular, so the loop ends back at the file edit.
        QWidget* w = d->fileEdit;
        do {
            if (w->focusPolicy() & Qt::TabFocus)
                order << w;
            w = w->nextInFocusChain();
        } while (w != d->fileEdit);
        for (QWidget* needed :
             std::initializer_list<QWidget*>{d->categoryList, d->sectionBox, d->skippedList, d->addButton})
            QVERIFY2(order.contains(needed), needed->accessibleName().toUtf8());
        importChecked = true;
        d->cancelButton->click();
    };
    t.importFile("mine.gift", GiftFile);
    QVERIFY(importChecked);
    bool exportChecked = false;
    t.inExport = [&](ExportDialog* d) {
        checkDialog(d);
        exportChecked = true;
        d->cancelButton->click();
    };
    windows().SamplerForm->exportAct->trigger();
    QVERIFY(exportChecked);
}

void TestImport::importedAsANewExamByKeys()
{
    ImportUnderTest t;
    QStringList sections;
    QString hint, merged;
    t.inDialog = [&](ImportDialog* d) {
        d->newExamButton->setFocus();
        QTest::keyClick(d->newExamButton, Qt::Key_Space);
        QVERIFY(d->newExamButton->isChecked());
        // Each category becomes a section of its own, named after it: none of the six is chosen.
        for (int i = 0; i < d->categoryList->topLevelItemCount(); ++i)
            sections << d->categoryList->topLevelItem(i)->text(2);
        QVERIFY(d->sectionBox->isHidden());
        // A section named as another's merges with it, whatever the case; renamed, it is its own again.
        d->categoryList->setFocus();
        d->categoryList->setCurrentItem(d->categoryList->topLevelItem(1));
        QCOMPARE(d->sectionNameEdit->text(), QString("Misc"));
        d->sectionNameEdit->setFocus();
        // Ctrl+A selects all, so the typed text replaces the old name.
        QTest::keyClick(d->sectionNameEdit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(d->sectionNameEdit, "connectivity");
        // Typed in lower case, the name still merges with Connectivity and takes that spelling.
        QCOMPARE(d->categoryList->topLevelItem(1)->text(2), QString("Connectivity"));
        merged = d->hintLabel->text();
        QTest::keyClick(d->sectionNameEdit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(d->sectionNameEdit, "Odds & ends");
        d->titleEdit->setFocus();
        QTest::keyClick(d->titleEdit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(d->titleEdit, Qt::Key_Delete);
        // An empty title keeps Import disabled.
        QVERIFY(!d->importButton->isEnabled());
        QTest::keyClicks(d->titleEdit, "Routing & <b>Basics</b>");
        d->passBox->setFocus();
        QTest::keyClick(d->passBox, Qt::Key_A, Qt::ControlModifier);
        // A pass mark of 80 is stored as 800, on a scale whose top is 1000.
        QTest::keyClicks(d->passBox, "80");
        hint = d->hintLabel->text();
        QTest::keyClick(d->importButton, Qt::Key_Space);
    };
    t.importFile("mine.gift", GiftFile);
    QCOMPARE(sections, (QStringList{"Connectivity", "Misc"}));
    QCOMPARE(merged, QString("2 questions will be a new exam of 1 section, played from now on."));
    QCOMPARE(hint, QString("2 questions will be a new exam of 2 sections, played from now on."));
    QCOMPARE(t.program.messages, QStringList{"2 questions were imported as the exam \"Routing & <b>Basics</b>\"."});
    // Played from now on, kept among the user's exams; the user's own questions are as they were.
    const CurrentExam& exam = currentExam();
    QVERIFY(!exam.shipped);
    QCOMPARE(exam.definition.title, QString("Routing & <b>Basics</b>"));
    QCOMPARE(exam.definition.sections, (QStringList{"Connectivity", "Odds & ends"}));
    QCOMPARE(exam.definition.requiredScore, 800);
    QCOMPARE(exam.definition.scaleTop, 1000);
    QCOMPARE(exam.definition.minutes, 2);
    QCOMPARE(QFileInfo(exam.questionsFile).absolutePath(), examsFolder());
    QCOMPARE(windows().TestForm->windowTitle(), QString("Veldra 4 \u2013 Routing & <b>Basics</b>"));
    QCOMPARE(storedIds(), (QList<qint64>{3, 7, 12}));
    // filter keeps the names that contain .new-exam, so any entry of that kind left behind fails
    // the check.
    QCOMPARE(QDir(examsFolder())
                 .entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)
                 .filter(".new-exam"),
             QStringList());
}

void TestImport::exportedExamOpensAsItWas()
{
    ImportUnderTest t(std::vector<TestQuestion>{});
    t.importFile("pictures.xml", moodleWithPictures());
    t.inExport = [](ExportDialog* d) {
        // vexam writes a single file that holds the questions and their pictures.
        d->formatBox->setCurrentIndex(d->formatBox->findData("vexam"));
        d->exportButton->click();
    };
    const QString output = t.program.folder.file("out/My questions.vexam");
    QDir().mkpath(t.program.folder.file("out"));
    t.answerFile = output;
    t.program.messages.clear();
    windows().SamplerForm->exportAct->trigger();
    QCOMPARE(t.program.messages.size(), 1);
    QVERIFY2(t.program.messages[0].startsWith(QString("2 of 2 questions written to %1").arg(output)),
             qPrintable(t.program.messages[0]));
    // One file, its pictures inside.
    QCOMPARE(QDir(t.program.folder.file("out")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
             QStringList{"My questions.vexam"});
    // Both pictures of Which cable? are inside the file.
    QCOMPARE(queryRows(output, "SELECT COUNT(*) FROM exam_pictures"), QStringList{"2"});

    windows().TestForm->openExamFile(output);
    // Opening the file adds no message.
    QCOMPARE(t.program.messages.size(), 1);
    const CurrentExam& exam = currentExam();
    QCOMPARE(exam.definition.title, QString("My questions"));
    // The sections equal a default-constructed SectionNames.
    QCOMPARE(exam.definition.sections, SectionNames());
    QCOMPARE(exam.definition.requiredScore, 850);
    QCOMPARE(exam.definition.scaleTop, 1000);
    // Both questions are in section 1, in id order.
    QCOMPARE(queryRows(exam.questionsFile, "SELECT Q_SECT, Q_TEXT FROM veldra ORDER BY Q_ID"),
             (QStringList{"1|Which cable?", "1|Fibre is faster."}));
}

// Expands to main, which runs the private slots of TestImport in the order they are declared,
// including the slot defined below it.
QTEST_MAIN(TestImport)
// A set made before feedback was kept gains its fields with the first import that brings some.
void TestImport::feedbackIsStoredWithItsAnswers()
{
    ImportUnderTest t;
    t.importFile("feedback.gift", "$CATEGORY: $course$/top/Planning\n\n"
                                  "Which port does SSH use? {=22#Right.\\nIt is 22. ~23 ~21#FTP's.}\n");
    QCOMPARE(t.program.messages.last(), QString("1 question was imported."));
    // Each answer's feedback is stored in the F field of the same number. The wrong 23 has none
    // and is stored as empty, while the user's own rows hold NULL, shown as -.
    QCOMPARE(queryRows(t.program.folder.file("veldrusr.DAT"),
                       "SELECT Q_ID, IFNULL(F1, '-'), IFNULL(F2, '-'), IFNULL(F3, '-'), IFNULL(F4, '-') FROM veldrusr "
                       "ORDER BY Q_ID"),
             (QStringList{"3|-|-|-|-", "7|-|-|-|-", "12|-|-|-|-", "13|Right.\nIt is 22.||FTP's.|"}));
}

void TestImport::newExamNamesPassOtherExamsHistories_data()
{
    QTest::addColumn<QString>("owner"); // of a history kept under "Net": "-" none kept, "" none noted
    QTest::addColumn<QString>("name");
    QTest::newRow("no history there") << "-" << "Net.vexam";
    QTest::newRow("a history of no owner noted") << "" << "Net.vexam";
    QTest::newRow("this exam's history") << "Net" << "Net.vexam";
    // Only a history noted as another exam's pushes the name on to Net 2.
    QTest::newRow("another exam's history") << "Radio" << "Net 2.vexam";
}

void TestImport::newExamNamesPassOtherExamsHistories()
{
    QFETCH(QString, owner);
    QFETCH(QString, name);
    QTemporaryDir folder;
    const QDir dir(folder.path());
    if (owner != "-") {
        QFile history(dir.filePath("Net.vhist"));
        QVERIFY(history.open(QIODevice::WriteOnly));
    }
    if (!owner.isEmpty() && owner != "-") {
        ExamDefinition exam;
        exam.title = owner;
        noteHistoryOwner(dir.filePath("Net.vhist"), exam);
    }
    // The spaces around Net are trimmed before the file name is made.
    QCOMPARE(QFileInfo(newExamFile(folder.path(), " Net ")).fileName(), name);
}

#include "tst_import.moc"
