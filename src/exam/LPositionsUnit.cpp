#include "exam/LPositionsUnit.h"

#include "exam/KindAnswerPanel.h"
#include "exam/TestForm.h"
#include "platform/AccessibleText.h"
#include "platform/ClickLabel.h"
#include "platform/Look.h"
#include "store/Fields.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolButton>

int answerLabelWidth(int boxWidth)
{
    return boxWidth - AnswerLabelLeft - RightMargin;
}

int feedbackWidth(int boxWidth)
{
    return answerLabelWidth(boxWidth) - FeedbackIndent;
}

int answerWithFeedbackHeight(int answerHeight, int feedbackHeight)
{
    return feedbackHeight > 0 ? answerHeight + FeedbackGap + feedbackHeight : answerHeight;
}

QString answerDescription(bool key, const QString& feedback)
{
    QStringList parts;
    if (key)
        parts << QStringLiteral("correct answer");
    if (!feedback.isEmpty())
        parts << QStringLiteral("feedback: ") + feedback;
    return parts.join(QStringLiteral("; "));
}

int explanationWidth(int boxWidth)
{
    return boxWidth - ExplanationLeft - RightMargin;
}

int referenceLabel(const std::array<bool, 6>& visible)
{
    int reference = 1;
    for (int n = 2; n < 6 && visible[n]; ++n)
        reference = n;
    return reference;
}

ItemStack stackItem(int questionTextHeight, const std::array<int, 6>& answerHeights, const std::array<bool, 6>& visible)
{
    ItemStack s;
    s.questionPanelHeight = questionTextHeight + 2 * QPanelBorder;
    // One pixel row for the blue rule, one empty row, then the exhibit row.
    s.exhibitTop = s.questionPanelHeight + 2;
    s.answerTop[0] = s.exhibitTop + ExhibitButtonHeight + AnswerGap;
    for (int n = 1; n < 6; ++n)
        s.answerTop[n] = s.answerTop[n - 1] + answerHeights[n - 1] + AnswerGap;
    s.reference = referenceLabel(visible);
    s.explanationTop = s.answerTop[s.reference] + answerHeights[s.reference] + ExplanationGap;
    return s;
}

namespace {

// The key of an item of another kind than choice; null for a choice item.
const ItemKey* kindKey(TTestForm& form)
{
    return form.session.currentAnswer().Key.get();
}

// An item of another kind has no answers to choose from, whatever its answer fields hold.
QString answerText(TTestForm& form, int n)
{
    if (kindKey(form))
        return QString();
    return form.session.dtCurrentSet.fieldByName(QStringLiteral("Q%1").arg(n + 1)).asString();
}

// The feedback on an answer, shown in review; an item of a set without the feedback fields has none.
QString shownFeedback(TTestForm& form, int n)
{
    if (form.session.ExamMode != Reviewing || answerText(form, n).isEmpty())
        return QString();
    const std::optional<Field> f = form.session.dtCurrentSet.findField(feedbackFieldName(n));
    return f ? f->asString() : QString();
}

// Where answer n ends: below its feedback when that shows.
int answerBottom(TTestForm& form, int n)
{
    const QWidget* last =
        form.feedbackLabels[n]->isHidden() ? static_cast<QWidget*>(form.ALabel[n]) : form.feedbackLabels[n];
    return last->y() + last->height();
}

// Where the answers end: the last answer's text, or the controls of an item of another kind.
int answersBottom(TTestForm& form)
{
    if (!form.kindPanel->isHidden())
        return form.kindPanel->geometry().bottom() + 1;
    std::array<bool, 6> visible{};
    for (int n = 0; n < 6; ++n)
        visible[n] = !form.ALabel[n]->isHidden();
    return answerBottom(form, referenceLabel(visible));
}

bool multipleResponse(TTestForm& form)
{
    return form.session.dtCurrentSet.fieldByName(QStringLiteral("Q_TYPE")).asBoolean();
}

// The item area is as wide as the centre panel, which is there even while the item area is hidden.
int boxWidth(TTestForm& form)
{
    return form.Panel3->width();
}

int viewportWidth(TTestForm& form, bool scrollBar)
{
    return boxWidth(form) - (scrollBar ? form.ScrollBox1->verticalScrollBar()->sizeHint().width() : 0);
}

int labelHeight(QLabel* label, int width)
{
    return label->text().isEmpty() ? 0 : label->heightForWidth(width);
}

// The width the item area gets in this layout pass: the box less the scroll bar, once one is needed.
int contentWidth = 0;

// The scroll range ends with an empty margin below the last thing shown: the explanation while it
// shows, else the last answer, so that a hidden explanation adds no blank room to scroll through.
void fitItemArea(TTestForm& form)
{
    // Review always shows it, also while the first item is laid out before the key is shown.
    const bool explanation = form.session.ExamMode == Reviewing || !form.ExpText->isHidden();
    const int bottom = explanation ? form.ExpText->geometry().bottom() + 1 : answersBottom(form);
    form.ItemArea->resize(contentWidth, bottom + BottomSpacer);
}

// The controls of an item of another kind take the answers' width from the choice buttons' left
// edge, and the height they need; the explanation stays under them.
void placeKindPanel(TTestForm& form)
{
    if (form.kindPanel->isHidden())
        return;
    const int width = boxWidth(form) - AnswerControlLeft - RightMargin;
    form.kindPanel->resize(width, form.kindPanel->heightAt(width));
    form.ExpText->move(ExplanationLeft, answersBottom(form) + ExplanationGap);
}

// The key answers on aqua with a tick that a screen reader names, or every answer plain; for an item
// of another kind, the key in words (and in review the answer in words) under its controls.
void markKey(TTestForm& form, bool shown)
{
    if (!form.kindPanel->isHidden()) {
        form.kindPanel->showKey(shown, shown && form.session.ExamMode == Reviewing);
        placeKindPanel(form);
    }
    for (int n = 0; n < 6; ++n) {
        const bool key = shown && form.session.dtCurrentSet.fieldByName(QStringLiteral("A%1").arg(n + 1)).asBoolean();
        fillBackground(form.ALabel[n], key ? QColor(0, 255, 255) : QColor(Qt::white));
        form.keyMarks[n]->setVisible(key && !form.ALabel[n]->isHidden());
        const QString feedback = form.feedbackLabels[n]->isHidden() ? QString() : form.feedbackLabels[n]->text();
        const QString description = answerDescription(key, accessibleText(feedback));
        form.ALabel[n]->setAccessibleDescription(description);
        form.RadioButton[n]->setAccessibleDescription(description);
        form.CheckBox[n]->setAccessibleDescription(description);
    }
}

void placeQuestion(TTestForm& form, int width)
{
    const int textWidth = width - 2 * QPanelBorder;
    const int h = labelHeight(form.QText, textWidth);
    form.QText->setGeometry(QPanelBorder, QPanelBorder, textWidth, h);
    form.QPanel->setGeometry(0, 0, width, h + 2 * QPanelBorder);
    form.Shape1->setGeometry(0, form.QPanel->height(), width, 1);
}

} // namespace

void LayoutItem(TTestForm& form)
{
    form.layout()->activate();
    form.ScrollBox1->setUpdatesEnabled(false);
    form.ScrollBox1->verticalScrollBar()->setValue(0);
    // A second pass only when the first shows that the item needs the vertical scroll bar.
    for (bool scrollBar : {false, true}) {
        contentWidth = viewportWidth(form, scrollBar);
        LayoutQuestion(form);
        ShowAnswerTexts(form);
        ShowAnswerControls(form);
        PositionAnswers(form);
        AlignAnswerControls(form);
        PositionExplanation(form);
        if (form.ItemArea->height() <= form.Panel3->height())
            break;
    }
    RestoreAnswers(form);
    form.ScrollBox1->setUpdatesEnabled(true);
}

void LayoutQuestion(TTestForm& form)
{
    const QString text = form.session.dtCurrentSet.fieldByName(QStringLiteral("Q_TEXT")).asString();
    form.QText->setText(text);
    form.QText->setAccessibleName(accessibleText(text));
    placeQuestion(form, contentWidth);
}

void ShowAnswerTexts(TTestForm& form)
{
    for (int n = 0; n < 6; ++n) {
        const QString text = answerText(form, n);
        // An empty slot's label is cleared as well as hidden, so that no earlier item's text
        // takes up room in this item's stack.
        form.ALabel[n]->setText(text);
        form.ALabel[n]->setAccessibleName(accessibleText(text));
        form.ALabel[n]->setVisible(!text.isEmpty());
        const QString name = QStringLiteral("%1. %2").arg(QChar('a' + n), accessibleText(text));
        form.RadioButton[n]->setAccessibleName(name);
        form.CheckBox[n]->setAccessibleName(name);
        const QString feedback = shownFeedback(form, n);
        form.feedbackLabels[n]->setText(feedback);
        form.feedbackLabels[n]->setAccessibleName(
            QStringLiteral("Feedback on answer %1: %2").arg(QChar('a' + n), accessibleText(feedback)));
        form.feedbackLabels[n]->setVisible(!feedback.isEmpty());
    }
}

void ShowAnswerControls(TTestForm& form)
{
    const bool multiple = multipleResponse(form);
    for (int n = 0; n < 6; ++n) {
        const bool present = !answerText(form, n).isEmpty();
        form.RadioButton[n]->setVisible(present && !multiple);
        form.CheckBox[n]->setVisible(present && multiple);
    }
    const ItemKey* key = kindKey(form);
    if (key)
        form.kindPanel->setItem(*key, form.session.itemShuffle(form.session.dtCurrentSet.recNo()));
    form.kindPanel->setVisible(key != nullptr);
}

void PositionAnswers(TTestForm& form)
{
    form.ExhBtnA->setVisible(!form.session.dtCurrentSet.fieldByName(QStringLiteral("PICT1")).asString().isEmpty());
    form.ExhBtnB->setVisible(!form.session.dtCurrentSet.fieldByName(QStringLiteral("PICT2")).asString().isEmpty());

    std::array<int, 6> heights{};
    std::array<int, 6> feedbackHeights{};
    std::array<int, 6> withFeedback{};
    std::array<bool, 6> visible{};
    const int width = answerLabelWidth(boxWidth(form));
    for (int n = 0; n < 6; ++n) {
        heights[n] = labelHeight(form.ALabel[n], width);
        feedbackHeights[n] = labelHeight(form.feedbackLabels[n], feedbackWidth(boxWidth(form)));
        withFeedback[n] = answerWithFeedbackHeight(heights[n], feedbackHeights[n]);
        visible[n] = !form.ALabel[n]->isHidden();
    }
    const ItemStack s = stackItem(form.QText->height(), withFeedback, visible);
    form.ExhBtnA->move(form.ExhBtnA->x(), s.exhibitTop);
    form.ExhBtnB->move(form.ExhBtnB->x(), s.exhibitTop);
    // The calculator keeps its distance to the right edge of the box.
    form.CalcButton->move(boxWidth(form) - 732 + 684, s.exhibitTop);
    for (int n = 0; n < 6; ++n) {
        form.ALabel[n]->setGeometry(AnswerLabelLeft, s.answerTop[n], width, heights[n]);
        form.feedbackLabels[n]->setGeometry(AnswerLabelLeft + FeedbackIndent, s.answerTop[n] + heights[n] + FeedbackGap,
                                            feedbackWidth(boxWidth(form)), feedbackHeights[n]);
    }
    // Where answer a would start.
    form.kindPanel->move(AnswerControlLeft, s.answerTop[0]);
    placeKindPanel(form);
}

void AlignAnswerControls(TTestForm& form)
{
    const bool multiple = multipleResponse(form);
    for (int n = 0; n < 6; ++n) {
        QWidget* control = multiple ? static_cast<QWidget*>(form.CheckBox[n]) : form.RadioButton[n];
        control->move(AnswerControlLeft, form.ALabel[n]->y());
        form.keyMarks[n]->move(KeyMarkLeft, form.ALabel[n]->y());
    }
}

void PositionExplanation(TTestForm& form)
{
    const QString explanation = form.session.dtCurrentSet.fieldByName(QStringLiteral("Q_EXPL")).asString();
    form.ExpText->setText(explanation);
    form.ExpText->setAccessibleName(accessibleText(explanation));
    const int width = explanationWidth(boxWidth(form));
    const int top = answersBottom(form) + ExplanationGap;
    form.ExpText->setGeometry(ExplanationLeft, top, width, labelHeight(form.ExpText, width));
    fitItemArea(form);
}

void RestoreAnswers(TTestForm& form)
{
    // The controls show the sheet; their handlers, which write the sheet, do not run meanwhile.
    const AnswerRecord& answer = form.session.currentAnswer();
    if (!multipleResponse(form))
        setRadioButtons(form, answer.Chosen);
    else
        for (int n = 0; n < 6; ++n) {
            const QSignalBlocker quiet(form.CheckBox[n]);
            form.CheckBox[n]->setChecked(answer.Chosen[n]);
        }
    if (answer.Key) {
        form.kindPanel->setReviewing(form.session.ExamMode == Reviewing);
        form.kindPanel->setResponse(answer.Response);
    }
    const QSignalBlocker quiet(form.MarkBox);
    form.MarkBox->setChecked(answer.Marked);
}

void setRadioButtons(TTestForm& form, const std::array<bool, 6>& checked)
{
    for (int n = 0; n < 6; ++n) {
        const QSignalBlocker quiet(form.RadioButton[n]);
        // A checked radio button can only be unchecked from code outside its exclusive group.
        form.RadioButton[n]->setAutoExclusive(false);
        form.RadioButton[n]->setChecked(checked[n]);
        form.RadioButton[n]->setAutoExclusive(true);
    }
}

void showKey(TTestForm& form)
{
    form.ExpText->show();
    markKey(form, true);
    fitItemArea(form);
}

void focusFirstAnswer(TTestForm& form)
{
    QWidget* first = !form.kindPanel->isHidden() ? form.kindPanel->firstControl()
                     : multipleResponse(form)    ? static_cast<QWidget*>(form.CheckBox[0])
                                                 : form.RadioButton[0];
    first->setFocus(Qt::OtherFocusReason);
}

void ShowItemState(TTestForm& form)
{
    if (form.session.ExamMode == Reviewing) {
        showKey(form);
    } else if (form.session.ExamMode == ExamRunning) {
        form.ExpText->hide();
        markKey(form, false);
        fitItemArea(form);
    }
    const bool correct = form.session.currentAnswer().Correct;
    form.CorrectLabel->setText(correct ? QStringLiteral("Correct") : QStringLiteral("Incorrect"));
    setTextColor(form.CorrectLabel, correct ? QColor(0, 0, 255) : QColor(255, 0, 0));
}
