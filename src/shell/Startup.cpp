/*
 * Makes and wires every window of the program. The initializer list gives each window made on
 * demand the lambda that makes it; those lambdas read session, TestForm and DM only when called,
 * after the body has set them. The body makes the other windows in the order they rely on and
 * hands each the windows it works with. It then builds the grading, review and history helpers and
 * connects the signals that pass control between them. The destructor deletes the windows it made,
 * the eagerly made ones in reverse order of making.
 */
#include "shell/Startup.h"

#include "exam/ExamSession.h"
#include "exam/NameUnit.h"
#include "exam/PictUnit1.h"
#include "exam/PictUnit2.h"
#include "exam/ProgressUnit.h"
#include "exam/TestForm.h"
#include "grading/ExamGrading.h"
#include "grading/ItemReview.h"
#include "grading/NoteUnit.h"
#include "grading/ReviewUnit.h"
#include "grading/ScoreUnit.h"
#include "history/ExamLibraryUnit.h"
#include "history/ScoreHistory.h"
#include "history/ScoreHistoryUnit.h"
#include "platform/Dialogs.h"
#include "platform/Handlers.h"
#include "platform/Look.h"
#include "platform/MenuItemNames.h"
#include "sampler/Rep1Unit.h"
#include "sampler/SamplerUnit.h"
#include "settings/OptionsUnit.h"
#include "shell/AboutUnit.h"
#include "shell/MainUnit.h"

#include <QAction>

ProgramWindows::ProgramWindows()
    : ScoreForm([this] { return new TScoreForm(*TestForm); }), NameForm([this] { return new TNameForm(*session); }),
      ReviewForm([this] {
          auto* review = new TReviewForm(*session);
          // The review window is registered with the item review as it is made; itemReview exists
          // by then because this lambda runs only on first use.
          itemReview->watch(*review);
          return review;
      }),
      NoteForm([this] { return new TNoteForm(*session); }), OptionsForm([] { return new TOptionsForm; }),
      SamplerForm([this] { return makeSampler(); }),
      ScoreHistoryForm([this] { return new TScoreHistoryForm(session->DBISAMSession1); }),
      ExamLibraryForm([this] { return new TExamLibraryForm(session->DBISAMSession1); })
{
    useMetricCompatibleFaces();
    installMenuItemNames();
    MainForm = new TMainForm;
    // The session comes after the start window, which chooses the table folder, and before the
    // exam window and data module, which take the session and its table session.
    session = std::make_unique<ExamSession>();
    TestForm = new TTestForm(*session);
    ProgressForm = new TProgressForm;
    DM = new TDM(session->DBISAMSession1);
    AboutForm = new TAboutForm;
    Pict1Form = new TPict1Form;
    Pict2Form = new TPict2Form;

    MainForm->TestForm = TestForm;
    MainForm->SamplerForm = &SamplerForm;
    TestForm->NameForm = &NameForm;
    TestForm->ProgressForm = ProgressForm;
    TestForm->Pict1Form = Pict1Form;
    TestForm->Pict2Form = Pict2Form;
    TestForm->OptionsForm = &OptionsForm;
    grading = std::make_unique<ExamGrading>(
        *session, ExamGrading::Windows{TestForm, ScoreForm, NoteForm, ReviewForm, Pict1Form, Pict2Form});
    itemReview = std::make_unique<ItemReview>(*session, *TestForm, ReviewForm, NoteForm);
    scoreHistory = std::make_unique<ScoreHistory>(*session, *TestForm, ScoreHistoryForm);
    // Wiring comes last because the connections capture raw pointers to the helpers made just
    // above.
    connectWindows();
}

void ProgramWindows::openExamAtStart(const QString& commandLineExam)
{
    // Run one after the other and guarded separately, so a refused command-line file still leaves
    // the remembered exam open, while one that opens replaces it.
    runGuarded([&] { TestForm->openRememberedExam(); });
    if (!commandLineExam.isEmpty())
        runGuarded([&] { TestForm->openExamFile(commandLineExam); });
}

// The sampler, made when the start window first opens it (or a test reaches for it), and wired as
// the exam window is at start-up.
TSamplerForm* ProgramWindows::makeSampler()
{
    auto* sampler = new TSamplerForm(*DM);
    DM->SamplerForm = sampler;
    // The start window hid itself before showing the sampler, so it comes back when the sampler
    // closes.
    QObject::connect(sampler, &QDialog::finished, MainForm, &QWidget::show);
    connectAbout(sampler->About1);
    // A file imported as a new exam is played from now on.
    TTestForm* exam = TestForm;
    QObject::connect(sampler, &TSamplerForm::examImported, exam,
                     guarded([exam](const QString& path) { exam->openExamFile(path); }));
    return sampler;
}

// What one window does when another is used, wired here so that neither has to know the other.
void ProgramWindows::connectWindows()
{
    // Leaving the exam window (or the sampler, see makeSampler) brings the start window back.
    QObject::connect(TestForm, &QDialog::finished, MainForm, &QWidget::show);
    connectAbout(TestForm->About1);

    // The exam window's commands that work above it.
    ExamGrading* g = grading.get();
    ItemReview* r = itemReview.get();
    ScoreHistory* h = scoreHistory.get();
    // Each helper is the context object, so its connection ends when that helper is destroyed.
    QObject::connect(TestForm, &TTestForm::gradeRequested, g, guarded([g] { g->GradeButtonClick(); }));
    QObject::connect(TestForm, &TTestForm::reviewRequested, r, guarded([r] { r->Button1Click(); }));
    QObject::connect(TestForm, &TTestForm::noteRequested, r, guarded([r] { r->NoteButtonClick(); }));
    QObject::connect(TestForm, &TTestForm::printRequested, r, guarded([r] { r->Print1Click(); }));
    QObject::connect(TestForm, &TTestForm::scoreHistoryRequested, h, guarded([h] { h->ScoreHistory1Click(); }));
    QObject::connect(TestForm, &TTestForm::dueReviewRequested, h, guarded([h] { h->dueForReview(); }));
    QObject::connect(TestForm, &TTestForm::answersToBeShown, h, guarded([h] { h->fillAnswerRecords(); }));
    QObject::connect(g, &ExamGrading::examGraded, h, guarded([h] { h->recordScoreHistory(); }));
    // Dereferencing ExamLibraryForm makes the library window on its first request.
    QObject::connect(TestForm, &TTestForm::examLibraryRequested, TestForm,
                     guarded([this] { showExamLibrary(*ExamLibraryForm, *TestForm); }));
}

// Both Help menus show the one about box.
void ProgramWindows::connectAbout(QAction* about)
{
    QObject::connect(about, &QAction::triggered, AboutForm, guarded([this] { showModal(AboutForm); }));
}

namespace {

template <class T> void release(T*& window)
{
    delete window;
    window = nullptr;
}

} // namespace

ProgramWindows::~ProgramWindows()
{
    // Members are destroyed after this body in reverse declaration order, so the session, declared
    // first, outlives every window.
    ExamLibraryForm.release();
    ScoreHistoryForm.release();
    release(Pict2Form);
    release(Pict1Form);
    SamplerForm.release();
    release(AboutForm);
    release(DM);
    OptionsForm.release();
    NoteForm.release();
    ReviewForm.release();
    NameForm.release();
    ScoreForm.release();
    release(ProgressForm);
    release(TestForm);
    release(MainForm);
}
