/*
 * Window of exhibit 1, titled "Exhibit 1", passing false where exhibit 2 passes true.
 */
#include "exam/PictUnit1.h"

TPict1Form::TPict1Form(QWidget* parent) : ExhibitWindow(QStringLiteral("Exhibit 1"), false, parent) {}
