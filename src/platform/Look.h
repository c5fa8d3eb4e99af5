#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QWidget;

// A font asked for by name and size in pixels; where the face is missing the system substitutes one.
QFont pixelFont(const QString& family, int pixels, bool bold = false, bool italic = false);

// Maps the windows' fixed faces to installed ones of the same widths, so that texts placed in pixels and
// millimetres keep their places where the faces themselves are missing. Call before the first window.
void useMetricCompatibleFaces();

// The widget paints its own background in this colour.
void fillBackground(QWidget* widget, const QColor& color);

void setTextColor(QWidget* widget, const QColor& color);
