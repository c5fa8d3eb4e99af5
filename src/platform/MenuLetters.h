#pragma once

#include <QObject>

class QMenuBar;
class QWidget;

// Gives a window's menu titles their Alt letters only where nothing else holds them. A control that
// shows and is enabled wins over a menu title (Qt would otherwise find the letter ambiguous and only
// move the focus), and a disabled menu holds no letter. The titles are brought up to date just
// before any Alt key of the window is looked up, so they follow every change of the window. F10
// opens the first menu that can open, and Alt alone or the arrow keys reach the others from there.
class MenuLetters : public QObject {
    Q_OBJECT

public:
    MenuLetters(QMenuBar* bar, QWidget* window);

    void update();
    void openFirstMenu();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMenuBar* bar_;
    QWidget* window_;
    bool pending_ = false;
};
