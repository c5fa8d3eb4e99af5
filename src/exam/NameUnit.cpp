/*
 * Builds the fixed 305 x 204 start dialog that asks for the candidate's name, the minutes allowed
 * and the number of questions. The constructor places each box in a row that ends at the right
 * margin and gives it a caption that runs from the left margin. It starts with the count box
 * greyed. Each time the dialog is shown, the date line at the top is set from the local clock. OK
 * bounds what was typed, writes the name and time limit into the session, and accepts; Cancel
 * rejects and writes nothing.
 */
#include "exam/NameUnit.h"

#include "exam/ExamSession.h"
#include "platform/Clock.h"
#include "platform/Handlers.h"
#include "platform/Look.h"
#include "platform/SpinEdit.h"
#include "platform/SpinValue.h"

#include <QDate>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>

#include <limits>

QString dateLine(const QDate& date)
{
    // The default QLocale gives the system's short date format.
    return QStringLiteral("Date: ") + QLocale().toString(date, QLocale::ShortFormat);
}

namespace {

// The dialog's fixed places, in pixels of its 305 x 204 client area.
constexpr int Margin = 8;
// placeBox counts each box's width leftwards from here, so every box ends at x 297.
constexpr int BoxRight = 305 - Margin;
constexpr int RowHeight = 24;
constexpr int FirstRowTop = 34;
constexpr int RowStep = 32;
constexpr int NameBoxWidth = 193;
constexpr int SpinBoxWidth = 80;
constexpr int ButtonWidth = 75;
constexpr int ButtonHeight = 29;

// The caption of a row, from the left margin up to its box.
QLabel* rowLabel(const QString& caption, QWidget* box, QWidget* parent)
{
    auto* label = new QLabel(caption, parent);
    // The buddy lets the caption's & mnemonic put the focus into the box.
    label->setBuddy(box);
    // The caption ends 4 pixels short of its box: a box at x 217 gives a caption from 8 to 213.
    label->setGeometry(Margin, box->y(), box->x() - Margin - 4, RowHeight);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return label;
}

void placeBox(QWidget* box, int width, int row)
{
    // Row r stands at 34 + 32 * r, so rows 0, 1 and 2 start at 34, 66 and 98; a box 80 wide starts
    // at 297 - 80 = 217.
    box->setGeometry(BoxRight - width, FirstRowTop + row * RowStep, width, RowHeight);
}

} // namespace

TNameForm::TNameForm(ExamSession& session, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), session_(session)
{
    setFont(pixelFont(QStringLiteral("MS Sans Serif"), 13));
    setFixedSize(305, 204);

    Label1 = new QLabel(this);
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label1->setGeometry(Margin, Margin, BoxRight - Margin, 18);

    NameEdit = new QLineEdit(QStringLiteral("Your Name"), this);
    placeBox(NameEdit, NameBoxWidth, 0);
    SpinEdit1 = new SpinEdit(this);
    SpinEdit1->setRange(1, 600);
    SpinEdit1->setValue(90);
    placeBox(SpinEdit1, SpinBoxWidth, 1);
    SpinEdit2 = new SpinEdit(this);
    // The count allows only 1 until its maximum is raised elsewhere.
    SpinEdit2->setRange(1, 1);
    placeBox(SpinEdit2, SpinBoxWidth, 2);
    rowLabel(QStringLiteral("Your &Name: "), NameEdit, this);
    rowLabel(QStringLiteral("&Time (min):"), SpinEdit1, this);
    Label4 = rowLabel(QStringLiteral("N&umber of questions:"), SpinEdit2, this);

    // 204 - 8 - 29 puts the buttons' top at 167, and the rule 10 pixels above it at 157.
    const int buttonTop = height() - Margin - ButtonHeight;
    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    rule->setGeometry(Margin, buttonTop - Margin - 2, BoxRight - Margin, 2);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setGeometry(BoxRight - 2 * ButtonWidth - 6, buttonTop, ButtonWidth, ButtonHeight);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setGeometry(BoxRight - ButtonWidth, buttonTop, ButtonWidth, ButtonHeight);
    connect(ok, &QPushButton::clicked, this, guarded([this] { OKButtonClick(); }));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    setCountEnabled(false);
}

void TNameForm::setCountEnabled(bool enabled)
{
    Label4->setEnabled(enabled);
    SpinEdit2->setEnabled(enabled);
    QPalette pal = SpinEdit2->palette();
    const QPalette standard = SpinEdit2->style()->standardPalette();
    // Setting all three groups keeps the grey or the standard colours whether the dialog is active
    // or not.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        pal.setColor(g, QPalette::Base,
                     enabled ? standard.color(QPalette::Active, QPalette::Base) : QColor(192, 192, 192));
        pal.setColor(g, QPalette::Text,
                     enabled ? standard.color(QPalette::Active, QPalette::Text) : QColor(128, 128, 128));
    }
    SpinEdit2->setPalette(pal);
}

void TNameForm::FormActivate()
{
    // This runs on every show, so the date is the day the dialog opens, not the day it was built.
    Label1->setText(dateLine(localNow().date()));
}

void TNameForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TNameForm::OKButtonClick()
{
    // The boxes hold what was typed: leaving a box (Tab, a click on OK) has brought it into its
    // bounds, Enter has not. The count is bounded all the same, as it can draw no more questions
    // than there are; minutes confirmed with Enter count as typed.
    SpinEdit2->setValue(boundedSpinValue(SpinEdit2->cleanText(), SpinEdit2->minimum(), SpinEdit2->maximum()));
    session_.CandidateName = NameEdit->text();
    // The time limit is stored as a fraction of a day: 90 minutes / 1440 gives 0.0625.
    session_.TimeLimit =
        boundedSpinValue(SpinEdit1->cleanText(), SpinEdit1->minimum(), std::numeric_limits<int>::max()) / 1440.0;
    accept();
}
