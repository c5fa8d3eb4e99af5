#include "shell/Startup.h"

#include "exam/NameUnit.h"
#include "exam/PictUnit1.h"
#include "exam/PictUnit2.h"
#include "exam/ProgressUnit.h"
#include "exam/TestForm.h"
#include "grading/NoteUnit.h"
#include "grading/ReviewUnit.h"
#include "grading/ScoreUnit.h"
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

namespace {

// What one window does when another is used, wired here so that neither has to know the other.
void connectWindows()
{
    // Leaving the exam window or the sampler brings the start window back.
    for (QDialog* window : {static_cast<QDialog*>(TestForm), static_cast<QDialog*>(SamplerForm)})
        QObject::connect(window, &QDialog::finished, MainForm, &QWidget::show);
    // Both Help menus show the one about box.
    for (QAction* about : {TestForm->About1, SamplerForm->About1})
        QObject::connect(about, &QAction::triggered, AboutForm, guarded([] { showModal(AboutForm); }));
}

} // namespace

void createWindows()
{
    useMetricCompatibleFaces();
    installMenuItemNames();
    MainForm = new TMainForm;
    TestForm = new TTestForm;
    ProgressForm = new TProgressForm;
    ScoreForm = new TScoreForm;
    NameForm = new TNameForm;
    ReviewForm = new TReviewForm;
    NoteForm = new TNoteForm;
    OptionsForm = new TOptionsForm;
    DM = new TDM(TestForm->DBISAMSession1);
    AboutForm = new TAboutForm;
    SamplerForm = new TSamplerForm;
    Pict1Form = new TPict1Form;
    Pict2Form = new TPict2Form;
    ScoreHistoryForm = new TScoreHistoryForm;
    connectWindows();
}

namespace {

template <class T> void release(T*& window)
{
    delete window;
    window = nullptr;
}

} // namespace

void destroyWindows()
{
    release(ScoreHistoryForm);
    release(Pict2Form);
    release(Pict1Form);
    release(SamplerForm);
    release(AboutForm);
    release(DM);
    release(OptionsForm);
    release(NoteForm);
    release(ReviewForm);
    release(NameForm);
    release(ScoreForm);
    release(ProgressForm);
    release(TestForm);
    release(MainForm);
}
