#pragma once

#include "exam/ExhibitWindow.h"

// The window of exhibit 1: a dialog border, centred on the screen.
class TPict1Form : public ExhibitWindow {
    Q_OBJECT

public:
    explicit TPict1Form(QWidget* parent = nullptr);
};
