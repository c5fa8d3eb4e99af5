#pragma once

#include <QLabel>

#include <functional>

class QAccessibleEvent;

// A label that a screen reader announces when it appears: its accessible role is an alert, and
// Orca speaks an alert's name when it becomes showing (a plain label's text change is read only
// when it has the focus). Shown with say(), hidden by the caller when its time is up.
class AlertLabel : public QLabel {
    Q_OBJECT

public:
    explicit AlertLabel(QWidget* parent = nullptr);

    // Shows the text, plain, and announces it, also when the same text is already up.
    void say(const QString& text);
};

namespace AlertSeam {
// Where the announcements go: to Qt's accessibility, which hands them on only while a screen
// reader's bridge is there, or to a test. Empty: back to Qt.
void setListener(std::function<void(QAccessibleEvent*)> listener);
} // namespace AlertSeam
