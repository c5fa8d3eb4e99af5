#pragma once

class QWidget;

// Keeps a window's title bar without buttons: no close box, no system menu, as the window flags
// Qt::CustomizeWindowHint | Qt::WindowTitleHint ask. Qt passes those on to X window managers as
// "move and resize only" and leaves the frame to them, and some then draw a close box anyway; here
// the frame is named as well (border and title), every time the window is shown.
void keepTitleBarBare(QWidget* window);
