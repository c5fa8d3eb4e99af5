/*
 * Window of exhibit 2, titled "Exhibit 2", moved to 457, 101 once built.
 */
#include "exam/PictUnit2.h"

TPict2Form::TPict2Form(QWidget* parent) : ExhibitWindow(QStringLiteral("Exhibit 2"), true, parent)
{
    move(457, 101);
}
