/*
 * Converts between QColor and the settings' 32-bit colour values, and keeps a widget's value
 * beside its palette. colorValue packs the RGB form; colorFromValue unpacks it or, for a negative
 * value, looks up the application palette through systemColorRole. setFontColor stores the raw
 * value in a dynamic property, so fontColor gives back a system colour unchanged instead of its
 * resolved RGB.
 */
#include "platform/FontColor.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace {

constexpr char ColorProperty[] = "fontColor";

// Where the palette keeps the system colour of each index; an index not listed is window text.
QPalette::ColorRole systemColorRole(int index)
{
    switch (index) {
    case 4:  // menu
    case 15: // button face
        return QPalette::Button;
    case 5: // window
        return QPalette::Base;
    case 13:
        return QPalette::Highlight;
    case 14:
        return QPalette::HighlightedText;
    case 16: // button shadow
        return QPalette::Dark;
    case 17: // grey text
        return QPalette::PlaceholderText;
    case 18:
        return QPalette::ButtonText;
    case 20: // button highlight
        return QPalette::Light;
    case 21: // dark shadow
        return QPalette::Shadow;
    case 22: // light
        return QPalette::Midlight;
    case 23:
        return QPalette::ToolTipText;
    case 24:
        return QPalette::ToolTipBase;
    default:
        return QPalette::WindowText;
    }
}

} // namespace

int32_t colorValue(const QColor& color)
{
    const QColor rgb = color.toRgb();
    // Red goes to the low byte: pure red (255, 0, 0) gives 0x0000FF, and pure blue gives 0xFF0000.
    return int32_t(rgb.blue()) << 16 | int32_t(rgb.green()) << 8 | int32_t(rgb.red());
}

QColor colorFromValue(int32_t value)
{
    // Only the low byte picks the role, so clWindowText has index 8, which falls to the default
    // branch and gives window text.
    if (value < 0)
        return QApplication::palette().color(systemColorRole(value & 0xFF));
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

int32_t fontColor(const QWidget* widget)
{
    const QVariant kept = widget->property(ColorProperty);
    return kept.isValid() ? kept.toInt() : colorValue(widget->palette().color(QPalette::WindowText));
}

void setFontColor(QWidget* widget, int32_t value)
{
    widget->setProperty(ColorProperty, value);
    QPalette pal = widget->palette();
    pal.setColor(QPalette::WindowText, colorFromValue(value));
    widget->setPalette(pal);
}
