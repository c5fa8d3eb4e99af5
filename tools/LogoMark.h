#pragma once

// The program's mark, a stylised V on a navy tile, as the logo and the icon both draw it. Its shapes
// are given once, on a 48 x 48 canvas, for the painter and for the SVG icon alike.

#include <QColor>
#include <QPainter>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QStringList>

namespace logomark {

inline const QColor Navy(0x1f, 0x3a, 0x5f);
inline const QColor Accent(0xd9, 0x7a, 0x1e);
inline const QRectF Tile(4, 4, 40, 40);
constexpr double TileRadius = 9;
// Two strokes meeting at the bottom, the right one in the accent colour.
inline const QPolygonF LeftStroke({QPointF(12, 12), QPointF(19, 12), QPointF(25, 31), QPointF(22, 37)});
inline const QPolygonF RightStroke({QPointF(36, 12), QPointF(29, 12), QPointF(23, 31), QPointF(26, 37)});

inline void draw(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Navy);
    p.drawRoundedRect(Tile, TileRadius, TileRadius);
    p.setBrush(Qt::white);
    p.drawPolygon(LeftStroke);
    p.setBrush(Accent);
    p.drawPolygon(RightStroke);
}

inline QString svg()
{
    const auto points = [](const QPolygonF& polygon) {
        QStringList list;
        for (const QPointF& point : polygon)
            list << QString("%1,%2").arg(point.x()).arg(point.y());
        return list.join(' ');
    };
    return QString("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"48\" height=\"48\" viewBox=\"0 0 48 48\">\n"
                   "  <rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" rx=\"%5\" fill=\"%6\"/>\n"
                   "  <polygon points=\"%7\" fill=\"#ffffff\"/>\n"
                   "  <polygon points=\"%8\" fill=\"%9\"/>\n"
                   "</svg>\n")
        .arg(Tile.x())
        .arg(Tile.y())
        .arg(Tile.width())
        .arg(Tile.height())
        .arg(TileRadius)
        .arg(Navy.name())
        .arg(points(LeftStroke))
        .arg(points(RightStroke))
        .arg(Accent.name());
}

} // namespace logomark
