#include "platform/Look.h"

#include <QWidget>

QFont pixelFont(const QString& family, int pixels, bool bold, bool italic)
{
    QFont f(family);
    f.setPixelSize(pixels);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

void useMetricCompatibleFaces()
{
    // Microsoft Sans Serif, which the old bitmap face stands for, is about as wide as Arial; Liberation Sans
    // and Arimo are made to Arial's widths. DejaVu Sans, grown from Bitstream Vera, is near Verdana's.
    const QStringList arialWidths{QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")};
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), arialWidths);
    QFont::insertSubstitutions(QStringLiteral("Microsoft Sans Serif"), arialWidths);
    QFont::insertSubstitutions(QStringLiteral("Arial"), arialWidths);
    QFont::insertSubstitution(QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans"));
}

void fillBackground(QWidget* widget, const QColor& color)
{
    widget->setAutoFillBackground(true);
    QPalette pal = widget->palette();
    pal.setColor(QPalette::Window, color);
    widget->setPalette(pal);
}

void setTextColor(QWidget* widget, const QColor& color)
{
    QPalette pal = widget->palette();
    pal.setColor(QPalette::WindowText, color);
    widget->setPalette(pal);
}
