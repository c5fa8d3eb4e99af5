#pragma once

#include "platform/Dialogs.h"

#include <QDialog>

class QComboBox;
class QFontDialog;

// The font dialog: Qt's own font chooser with its underline and strike-out, and beside it the
// colour list that Qt's chooser lacks (the sixteen basic colours, and the current one when it is
// none of them).
class FontDialog : public QDialog {
    Q_OBJECT

public:
    FontDialog(const FontChoice& choice, QWidget* parent = nullptr);
    FontChoice choice() const;

private:
    QString family_;      // the face asked for
    QString shownFamily_; // the face the chooser showed for it, where that face is not installed
    QFontDialog* fonts_ = nullptr;
    QComboBox* colors_ = nullptr;
};
