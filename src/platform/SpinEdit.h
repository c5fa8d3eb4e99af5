#pragma once

#include <QSpinBox>

// A spin box that takes any whole number typed, as a spin edit does: a number beyond the bounds may
// be typed and stays as typed until the box is left, which brings it into the bounds (text that is
// no number becomes 1 there). Enter leaves the text alone and goes on to the dialog's default
// button, so that the dialog reads what was typed.
class SpinEdit : public QSpinBox {
    Q_OBJECT

public:
    using QSpinBox::QSpinBox;

protected:
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
    void keyPressEvent(QKeyEvent* event) override;
};
