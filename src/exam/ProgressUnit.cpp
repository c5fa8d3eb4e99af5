/*
 * Builds a small tool window with a title bar that holds one progress bar, with a range of 0 to
 * 100 and no text.
 */
#include "exam/ProgressUnit.h"

#include <QProgressBar>
#include <QVBoxLayout>

TProgressForm::TProgressForm(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("Randomizing queastion set..."));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setAccessibleName(QStringLiteral("Preparing the exam"));
    layout->addWidget(ProgressBar1);
    // With no margins, the bar fills the fixed 231 x 15 client area.
    setFixedSize(231, 15);
}
