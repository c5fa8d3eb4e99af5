/*
 * Opens an exam for play. A file the user picks is taken into the library and checked by
 * addToLibrary, the program's own exam needs no file, and the remembered file is checked again
 * before it is opened. Each route goes through session.openExam, which refuses while an exam runs,
 * and then showCurrentExam puts the exam's title into the window.
 */
#include "exam/TestForm.h"

#include "exam/ExamLibrary.h"
#include "exam/ProductText.h"
#include "platform/Dialogs.h"
#include "platform/ProductName.h"
#include "platform/ShadowLabel.h"
#include "settings/SettingsStore.h"
#include "store/Error.h"

#include <QAction>
#include <QLabel>

namespace {

const char* const ExamFilesFilter = "Exams and question banks|*.vexam;*.DAT|Exams|*.vexam";

} // namespace

void TTestForm::openExamClick()
{
    const QString path = openFileDialog(QString::fromLatin1(ExamFilesFilter), this);
    if (!path.isEmpty())
        openExamFile(path);
}

void TTestForm::openExamFile(const QString& path)
{
    // A file that cannot be copied or checked throws here, before playExam, so the exam in play
    // stays as it was.
    const CurrentExam exam = addToLibrary(path, session.DBISAMSession1);
    playExam(exam, exam.questionsFile);
}

void TTestForm::openProgramExam()
{
    playExam(programExam(), QString());
}

void TTestForm::playExam(const CurrentExam& exam, const QString& examFile)
{
    // A graded exam in review ends; a running one is never ended for this (openExam refuses).
    if (session.ExamMode == Reviewing)
        CloseCurrentExam();
    session.openExam(exam);
    // An empty examFile_ stands for the program's exam, and openRememberedExam then does nothing.
    examFile_ = examFile;
    SettingsStore store(QString::fromLatin1(ProductName));
    saveOptions(store);
    showCurrentExam();
}

void TTestForm::openRememberedExam()
{
    if (examFile_.isEmpty())
        return;
    try {
        session.openExam(checkedExam(examFile_, session.DBISAMSession1));
    } catch (const VeldraError& e) {
        // Whether the check or the opening failed, the remembered file is cleared before the error
        // is thrown again with the added line.
        examFile_.clear();
        throw VeldraError(e.message() + QStringLiteral("\rThe TSA-410 exam is opened instead."));
    }
    showCurrentExam();
}

void TTestForm::showCurrentExam()
{
    const CurrentExam& exam = currentExam();
    const QString product = QString::fromLatin1(ProductName);
    // The shipped exam shows the product's own banner and welcome; any other exam shows its
    // definition's title, so the window reads as the product, a dash and the title.
    setWindowTitle(exam.shipped ? product : product + QStringLiteral(" \u2013 ") + exam.definition.title);
    fcLabel1->setText(exam.shipped ? QString::fromUtf8(ProductText::Banner) : exam.definition.title);
    WelcomeText->setText(exam.shipped ? product + QString::fromUtf8(ProductText::WelcomeLine1) + '\n' +
                                            QString::fromUtf8(ProductText::WelcomeLine2)
                                      : product + QStringLiteral(" prepares you for the exam ") +
                                            exam.definition.title + QStringLiteral("."));
    updateInterface();
}
