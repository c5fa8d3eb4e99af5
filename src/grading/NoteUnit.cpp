/*
 * TNoteForm edits U_MEMO in the session's current set record through a data-aware memo. On Save it
 * posts that record and copies the note into the bank record dtQSet, which it finds by
 * Q_OR_NUMBER. Save and Cancel are enabled by an edit and disabled again after a save, a cancel, a
 * close or at start. Every close passes reject, which runs FormClose and drops an unposted edit.
 * postOrDrop and sameQuestion guard the write into the bank.
 */
#include "grading/NoteUnit.h"

#include "exam/ExamSession.h"
#include "platform/DBMemo.h"
#include "platform/Handlers.h"
#include "platform/Look.h"
#include "platform/ShadowLabel.h"
#include "store/Error.h"
#include "store/Table.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A bank record whose post failed does not stay in edit mode, where closing the exam would try it
// again behind the user's back; the note is still in the current set for the next Save.
void postOrDrop(Table& table)
{
    try {
        // If post throws, the record leaves edit mode and the same exception goes on to the
        // caller.
        table.post();
    } catch (...) {
        table.cancel();
        throw;
    }
}

// The bank record still holds the question the item was copied from: another program may have
// replaced the bank's contents during the exam, and a note must never land on another question.
bool sameQuestion(Table& bank, Table& item)
{
    // The question text and the six answer fields Q1 to Q6 must all match as strings.
    QStringList fields{QStringLiteral("Q_TEXT")};
    for (int n = 1; n <= 6; ++n)
        fields << QString("Q%1").arg(n);
    for (const QString& name : fields)
        if (bank.fieldByName(name).asString() != item.fieldByName(name).asString())
            return false;
    return true;
}

} // namespace

QString noteItemLine(const QString& examTitle, qint64 questionNumber)
{
    // Title "Unit 3" and number 42 give "Unit 3,  Item ID: 42".
    return examTitle + QStringLiteral(",  ") + QStringLiteral("Item ID: ") + QString::number(questionNumber);
}

TNoteForm::TNoteForm(ExamSession& session, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      session_(session)
{
    setWindowTitle(QStringLiteral("Tessarin"));
    setFixedSize(286, 222);
    setFont(pixelFont(QStringLiteral("MS Sans Serif"), 13));

    buildHeader();
    DBMemo1 = new DBMemo(this);
    DBMemo1->setAccessibleName(QStringLiteral("User Note"));
    DBMemo1->setDataField(QStringLiteral("U_MEMO"));
    // The memo edits the exam's current item.
    DBMemo1->setDataSource(&session_.dsCurrentSet);
    buildButtons();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1);
    layout->addWidget(DBMemo1, 1);
    layout->addWidget(Panel2);

    // Only a user's edit enables Save and Cancel.
    connect(DBMemo1, &DBMemo::textEdited, this, guarded([this] { DBMemo1Change(); }));
    connect(Button1, &QPushButton::clicked, this, guarded([this] { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, guarded([this] { Button2Click(); }));
    connect(Button3, &QPushButton::clicked, this, guarded([this] { Button3Click(); }));
    // A fresh window has nothing to save or cancel.
    DisableNoteButtons();
}

void TNoteForm::buildHeader()
{
    Panel1 = new QWidget(this);
    Panel1->setFixedHeight(41);
    fillBackground(Panel1, QColor(128, 128, 128));
    fcLabel1 = new ShadowLabel(QStringLiteral("User Note"), Panel1);
    fcLabel1->setFont(pixelFont(QStringLiteral("Verdana"), 13, true));
    fcLabel1->setTextColor(Qt::white);
    fcLabel1->setShadow(1, Qt::black);
    fcLabel1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label2 = new QLabel(Panel1);
    Label2->setTextFormat(Qt::PlainText);
    Label2->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label2->setFont(pixelFont(QStringLiteral("MS Sans Serif"), 13));
    setTextColor(Label2, Qt::black);
    auto* column = new QVBoxLayout(Panel1);
    column->setContentsMargins(3, 3, 3, 3);
    column->setSpacing(0);
    column->addWidget(fcLabel1);
    column->addWidget(Label2);
}

void TNoteForm::buildButtons()
{
    Panel2 = new QWidget(this);
    Panel2->setFixedHeight(41);
    Button1 = new QPushButton(QStringLiteral("Save Note"), Panel2);
    Button1->setFixedSize(85, 29);
    Button2 = new QPushButton(QStringLiteral("Cancel"), Panel2);
    Button2->setFixedSize(84, 29);
    Button3 = new QPushButton(QStringLiteral("Exit"), Panel2);
    Button3->setFixedSize(83, 29);
    auto* row = new QHBoxLayout(Panel2);
    row->setContentsMargins(6, 6, 6, 6);
    row->addWidget(Button1);
    row->addWidget(Button2);
    row->addStretch();
    row->addWidget(Button3);
    // Return belongs to the memo (a new line), never to a button.
    for (QPushButton* b : {Button1, Button2, Button3})
        b->setAutoDefault(false);
}

void TNoteForm::DBMemo1Change()
{
    Button1->setEnabled(true);
    Button2->setEnabled(true);
}

void TNoteForm::Button1Click()
{
    Table& currentSet = session_.dtCurrentSet;
    Table& bank = session_.dtQSet;
    // The current set is posted first, so the note stays with the exam's item even when the bank
    // step below fails.
    currentSet.post();
    const qint64 questionNumber = currentSet.fieldByName(QStringLiteral("Q_OR_NUMBER")).asInteger();
    // The bank's record number is taken to equal the question number. sameQuestion checks the
    // record found before anything is written.
    bank.setRecNo(int(questionNumber));
    // Edit comes before the check, so both the mismatch path and postOrDrop end with the bank out
    // of edit mode.
    bank.edit();
    if (!sameQuestion(bank, currentSet)) {
        bank.cancel();
        throw VeldraError(QString("The note was not saved in the question bank \"%1\": another program changed the "
                                  "bank during this exam, and its question %2 is no longer the question on screen. "
                                  "The note stays only with this exam's item.")
                              .arg(bank.tableName())
                              .arg(questionNumber));
    }
    // The note is copied from the record just posted.
    bank.fieldByName(QStringLiteral("U_MEMO")).setAsString(currentSet.fieldByName(QStringLiteral("U_MEMO")).asString());
    postOrDrop(bank);
    // Reached only after a successful post; if anything throws, Save stays enabled so the user can
    // try again.
    DisableNoteButtons();
}

void TNoteForm::Button2Click()
{
    // Cancel drops the memo's unposted edit of the current item.
    session_.dtCurrentSet.cancel();
    DisableNoteButtons();
}

void TNoteForm::Button3Click()
{
    // QDialog's close handling goes through reject, so Exit runs the same FormClose as Esc and the
    // close box.
    close();
}

void TNoteForm::FormClose()
{
    // An unsaved change is dropped without a question.
    if (session_.dtCurrentSet.active())
        session_.dtCurrentSet.cancel();
    DisableNoteButtons();
}

void TNoteForm::DisableNoteButtons()
{
    Button1->setEnabled(false);
    Button2->setEnabled(false);
}

void TNoteForm::reject()
{
    // FormClose runs before the dialog hides, so a pending edit is dropped first.
    runGuarded([this] { FormClose(); });
    QDialog::reject();
}
