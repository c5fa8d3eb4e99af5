#pragma once

#include <QString>

#include <array>

class TTestForm;

// Where the parts of an item stand, in pixels of the item area.
inline constexpr int KeyMarkLeft = 24;
inline constexpr int AnswerControlLeft = 40;
inline constexpr int AnswerLabelLeft = 80;
inline constexpr int ExplanationLeft = 8;
inline constexpr int QPanelBorder = 8;
inline constexpr int RightMargin = 30;
inline constexpr int ExhibitButtonHeight = 25;
inline constexpr int AnswerGap = 15;
inline constexpr int ExplanationGap = 40;
inline constexpr int BottomSpacer = 17;
// An answer's feedback in review: under its text, indented, this far below it.
inline constexpr int FeedbackIndent = 16;
inline constexpr int FeedbackGap = 4;

// The vertical stack of one item, worked out from the measured heights of its texts.
struct ItemStack {
    int questionPanelHeight = 0;
    int exhibitTop = 0;
    std::array<int, 6> answerTop{};
    int reference = 1; // index of the answer label the explanation is placed under
    int explanationTop = 0;
};

int answerLabelWidth(int boxWidth);
int feedbackWidth(int boxWidth);
int explanationWidth(int boxWidth);

// The last visible label of the chain c, d, e, f, stopping at the first hidden one; b when c is hidden.
int referenceLabel(const std::array<bool, 6>& visible);

// answerHeights are the heights each answer takes: its text's, and in review its feedback's below it.
ItemStack stackItem(int questionTextHeight, const std::array<int, 6>& answerHeights,
                    const std::array<bool, 6>& visible);
// The height an answer with its feedback under it takes; feedbackHeight is 0 when none shows.
int answerWithFeedbackHeight(int answerHeight, int feedbackHeight);

// What a screen reader says of an answer beside its text: whether it is a key answer, and its feedback.
QString answerDescription(bool key, const QString& feedback);

// Lays out the current item of the exam window, in the seven steps below, in this order.
void LayoutItem(TTestForm& form);
void LayoutQuestion(TTestForm& form);
void ShowAnswerTexts(TTestForm& form);
void ShowAnswerControls(TTestForm& form);
void PositionAnswers(TTestForm& form);
void AlignAnswerControls(TTestForm& form);
void PositionExplanation(TTestForm& form);
void RestoreAnswers(TTestForm& form);

// Sets the six radio buttons' checks from code; no handler runs, so the sheet is not written.
void setRadioButtons(TTestForm& form, const std::array<bool, 6>& checked);

// Shows the explanation and the key answers on aqua, each with a tick: in review, and when the
// candidate asks to learn.
void showKey(TTestForm& form);

// Puts the keyboard focus on the item's first answer, so that Tab and the arrows start there.
void focusFirstAnswer(TTestForm& form);

// Decorates the item for the exam mode: key and explanation in review, plain while answering.
void ShowItemState(TTestForm& form);
