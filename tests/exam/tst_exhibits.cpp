/*
 * Checks how the exam window shows question pictures in its two exhibit windows. Each test builds
 * a practice exam whose question names picture files, writes those files into the program folder,
 * starts the exam and clicks the exhibit buttons. The `program.modal` hook receives each dialog
 * before it would run: exhibit windows are measured or recorded and cancelled, and all other
 * dialogs go to `confirmStartDialog`. The tests require three things: each window takes the size
 * of its picture, a missing or unreadable picture gives exactly one message and no window while
 * the exam keeps running, and a picture name that reaches outside the program folder is refused.
 */
#include "exam/PictUnit1.h"
#include "exam/PictUnit2.h"
#include "exam/TestForm.h"
#include "fixtures/ProgramUnderTest.h"

#include <QFile>
#include <QBuffer>
#include <QTemporaryDir>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {

// Practice exam n holds one question, so that each start shows a known item.
TestQuestion exhibitQuestion(int exam, const QString& pict1, const QString& pict2 = QString())
{
    TestQuestion q;
    q.exam = exam;
    q.text = QStringLiteral("Look at the exhibit.");
    q.pict1 = pict1;
    q.pict2 = pict2;
    return q;
}

// Fills a picture of the given size with one colour and saves it in the named format. A failed
// save is recorded as a test failure, and QVERIFY then returns from this helper only.
void writePicture(const QString& path, QSize size, const char* format)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QVERIFY(picture.save(path, format));
}

// Writes the bytes exactly as given, so an empty array still leaves an empty file behind.
void writeText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// One exhibit as it was measured: the dialog that opened, its client size once shown, and the size
// of the pixmap in its `Image1`.
struct Shown {
    QDialog* window = nullptr;
    QSize size;
    QSize picture;
};

} // namespace

// Each slot builds its own `ProgramUnderTest`, so no folder, question bank or message list carries
// over between tests.
class TestExhibits : public QObject {
    Q_OBJECT

private slots:
    void windowFitsEachPicture();
    void badPicture_data();
    void badPicture();
    void pictureOutsideTheFolder_data();
    void pictureOutsideTheFolder();
};

// Each exam's question names a first picture and sometimes a second. Exam 2's pictures are smaller
// than exam 1's, so the same two windows must shrink, not only grow.
void TestExhibits::windowFitsEachPicture()
{
    ProgramUnderTest program({exhibitQuestion(1, "large.bmp", "wide.png"), exhibitQuestion(2, "small.bmp", "icon.ico"),
                              exhibitQuestion(3, "photo.jpg")});
    writePicture(program.folder.file("large.bmp"), {320, 240}, "BMP");
    writePicture(program.folder.file("small.bmp"), {90, 60}, "BMP");
    writePicture(program.folder.file("wide.png"), {400, 100}, "PNG");
    writePicture(program.folder.file("icon.ico"), {48, 48}, "ICO");
    writePicture(program.folder.file("photo.jpg"), {150, 110}, "JPG");
    QList<Shown> shown;
    // The hook shows each exhibit only long enough to read its geometry, then hides it and returns
    // Cancel so the click returns without waiting. Every other dialog, such as the start
    // confirmation, is answered by `confirmStartDialog`.
    program.modal = [&](QDialog* window) {
        if (auto* exhibit = qobject_cast<ExhibitWindow*>(window)) {
            // The window as it shows on the screen.
            exhibit->show();
            shown << Shown{window, exhibit->geometry().size(), exhibit->Image1->pixmap().size()};
            exhibit->hide();
            return ModalResult::Cancel;
        }
        return confirmStartDialog(window);
    };
    program.showExamWindow();
    // Each exhibit after a larger one in the same window: the window shrinks to the new picture.
    for (int exam : {0, 1, 2}) {
        program.start(windows().TestForm->Action[exam]);
        QCOMPARE(windows().TestForm->session.ExamMode, ExamRunning);
        windows().TestForm->ExhBtnA->click();
        // `ExhBtnB` is hidden for exam 3, whose question has no second picture. That is why five
        // windows are expected rather than six.
        if (!windows().TestForm->ExhBtnB->isHidden())
            windows().TestForm->ExhBtnB->click();
        // The running exam is closed before the next `Action` starts another one.
        windows().TestForm->CloseCurrentExam();
    }
    // An empty message list shows that every picture loaded, including the ICO and JPG files.
    QCOMPARE(program.messages, QStringList{});
    const QList<QPair<QDialog*, QSize>> expected{{windows().Pict1Form, {320, 240}},
                                                 {windows().Pict2Form, {400, 100}},
                                                 {windows().Pict1Form, {90, 60}},
                                                 {windows().Pict2Form, {48, 48}},
                                                 {windows().Pict1Form, {150, 110}}};
    QCOMPARE(shown.size(), expected.size());
    for (int i = 0; i < shown.size(); ++i) {
        QCOMPARE(shown[i].window, expected[i].first);
        QCOMPARE(shown[i].size, expected[i].second);
        // The window and its pixmap must both equal the picture's pixel size, so the window adds
        // no space around the picture and never scales it.
        QCOMPARE(shown[i].picture, expected[i].second);
    }
    QCOMPARE(windows().Pict1Form->windowTitle(), QString("Exhibit 1"));
    QCOMPARE(windows().Pict2Form->windowTitle(), QString("Exhibit 2"));
}

// A null content means no file is written at all. `QByteArray("")` is empty but not null, so the
// "empty" row still writes a zero-byte file.
void TestExhibits::badPicture_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content"); // null: no file at all
    QTest::addColumn<QString>("says");
    QTest::newRow("missing") << "gone.bmp" << QByteArray() << "cannot be found";
    QTest::newRow("damaged bitmap") << "damaged.bmp" << QByteArray("BM not really a bitmap") << "cannot be read";
    QTest::newRow("not a picture") << "notes.txt" << QByteArray("some notes") << "cannot be read";
    QTest::newRow("empty") << "empty.png" << QByteArray("") << "cannot be read";
    // A valid 200 by 200 PNG is encoded in memory, and only its first half is written for the "cut
    // short" row.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImage(200, 200, QImage::Format_RGB32).save(&buffer, "PNG");
    QTest::newRow("cut short") << "cut.png" << png.left(png.size() / 2) << "cannot be read";
    // A header that asks for 60000 by 60000 pixels, some ten gigabytes.
    QByteArray huge("BM\0\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0", 18);
    // Each value is appended as its four raw bytes, in the machine's own byte order.
    for (qint32 value : {60000, 60000})
        huge.append(reinterpret_cast<const char*>(&value), 4);
    huge.append("\x01\0\x18\0", 4).append(QByteArray(24, '\0')).append(QByteArray(64, '\x7f'));
    QTest::newRow("claims a giant size") << "giant.bmp" << huge << "cannot be read";
}

void TestExhibits::badPicture()
{
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(QString, says);
    ProgramUnderTest program({exhibitQuestion(1, file)});
    if (!content.isNull())
        writeText(program.folder.file(file), content);
    QList<QDialog*> opened;
    program.modal = [&](QDialog* window) {
        opened << window;
        return confirmStartDialog(window);
    };
    program.showExamWindow();
    program.start(windows().TestForm->Action[0]);
    // Dialogs opened while the exam started are dropped, so only what the exhibit click opens is
    // checked.
    opened.clear();
    windows().TestForm->ExhBtnA->click();
    QCOMPARE(program.messages.size(), 1);
    // The message must name both the file and the reason. On failure, the whole message is
    // printed.
    QVERIFY2(program.messages[0].contains(file) && program.messages[0].contains(says), qPrintable(program.messages[0]));
    QVERIFY(opened.isEmpty());
    QVERIFY(!windows().Pict1Form->isVisible());
    // The exam goes on.
    QCOMPARE(windows().TestForm->session.ExamMode, ExamRunning);
}

// The first two rows are refused by their name alone when the question bank is opened. The last
// two are ordinary names that only resolve outside the folder through a symbolic link, so they are
// refused when the exhibit is asked for.
void TestExhibits::pictureOutsideTheFolder_data()
{
    QTest::addColumn<QString>("name"); // OUTSIDE stands for the picture's folder outside the program folder
    QTest::addColumn<QString>("link"); // made in the program folder, pointing to OUTSIDE/secret.png
    QTest::addColumn<QString>("says");
    QTest::addColumn<bool>("bankRefused"); // the name alone gives it away when the bank is opened
    QTest::newRow("absolute") << "OUTSIDE/secret.png" << "" << "absolute" << true;
    QTest::newRow("climbing") << "../OUTSIDE_NAME/secret.png" << "" << "climbs" << true;
    QTest::newRow("link out") << "secret.png" << "secret.png" << "link" << false;
    QTest::newRow("folder linked out") << "away/secret.png" << "away" << "link" << false;
}

void TestExhibits::pictureOutsideTheFolder()
{
    QFETCH(QString, name);
    QFETCH(QString, link);
    QFETCH(QString, says);
    QFETCH(bool, bankRefused);
    // The secret picture lives in its own temporary folder. It is 30 by 20 pixels, a size that no
    // other picture here has.
    QTemporaryDir outside;
    writePicture(outside.filePath("secret.png"), {30, 20}, "PNG");
    // `OUTSIDE_NAME` must be replaced first, because "OUTSIDE" is a prefix of it and would
    // otherwise be substituted inside it. For a temporary folder whose last part is X,
    // "../OUTSIDE_NAME/secret.png" becomes "../X/secret.png".
    name.replace("OUTSIDE_NAME", QFileInfo(outside.path()).fileName()).replace("OUTSIDE", outside.path());
    ProgramUnderTest program({exhibitQuestion(1, name)});
    // The "away" row links a whole folder outside; the other link row links the picture file
    // itself.
    if (!link.isEmpty())
        QVERIFY(QFile::link(link == "away" ? outside.path() : outside.filePath("secret.png"),
                            program.folder.file(link)));
    QList<QDialog*> opened;
    program.modal = [&](QDialog* window) {
        opened << window;
        return confirmStartDialog(window);
    };
    program.showExamWindow();
    program.start(windows().TestForm->Action[0]);
    // A refused bank gives one message naming question 1, field PICT1, the name and the reason,
    // and no exam starts.
    if (bankRefused) {
        QCOMPARE(program.messages.size(), 1);
        const QString& message = program.messages[0];
        QVERIFY2(message.contains("question 1, field PICT1") && message.contains(name) && message.contains(says),
                 qPrintable(message));
        QCOMPARE(windows().TestForm->session.ExamMode, NoExam);
        return;
    }
    opened.clear();
    windows().TestForm->ExhBtnA->click();
    QCOMPARE(program.messages.size(), 1);
    const QString& message = program.messages[0];
    QVERIFY2(message.contains("Exhibit 1 of item ID 1") && message.contains(name) && message.contains(says),
             qPrintable(message));
    QVERIFY(opened.isEmpty());
    // `Image1` may hold nothing, or a picture left from before, but never the 30 by 20 secret.
    QVERIFY(windows().Pict1Form->Image1->pixmap().isNull() ||
            windows().Pict1Form->Image1->pixmap().size() != QSize(30, 20));
    QCOMPARE(windows().TestForm->session.ExamMode, ExamRunning);
}

QTEST_MAIN(TestExhibits)
#include "tst_exhibits.moc"
