/*
 * A dialog holding one centred label whose fixed size is the picture's, so the layout sizes the
 * window around it; setPicture swaps in each new picture.
 */
#include "exam/ExhibitWindow.h"

#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

ExhibitWindow::ExhibitWindow(const QString& caption, bool resizable, QWidget* parent)
    : QDialog(parent), resizable_(resizable)
{
    setWindowTitle(caption);
    Image1 = new QLabel(this);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setAccessibleName(caption);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Image1, 0, Qt::AlignCenter);
    // A fixed window takes exactly the picture's size; a resizable one may grow around it.
    layout->setSizeConstraint(resizable ? QLayout::SetMinimumSize : QLayout::SetFixedSize);
    // A placeholder size until setPicture gives the label the picture's size.
    Image1->setFixedSize(105, 105);
}

void ExhibitWindow::setPicture(const QImage& picture)
{
    Image1->setPixmap(QPixmap::fromImage(picture));
    Image1->setFixedSize(picture.size());
    // Applies the label's new size to the window now, so it shrinks as well as grows.
    layout()->activate();
    if (resizable_)
        resize(picture.size());
}
