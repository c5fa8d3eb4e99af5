#pragma once

#include <QDialog>
#include <QImage>

class QLabel;

// A window that shows one exhibit picture, its client area exactly the picture's size.
class ExhibitWindow : public QDialog {
    Q_OBJECT

public:
    QLabel* Image1 = nullptr;

    // Shows this picture, the window fitted to it, also when it is smaller than the one before.
    void setPicture(const QImage& picture);

protected:
    ExhibitWindow(const QString& caption, bool resizable, QWidget* parent);

private:
    bool resizable_;
};
