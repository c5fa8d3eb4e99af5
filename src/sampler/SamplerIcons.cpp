/*
 * Draws the sampler's four 16 x 16 icons at run time onto transparent pixmaps and returns them in
 * a fixed order: the sheet, the sheet with a plus, the pencil and the cross. SamplerUnit picks
 * them by index, 0 for tree items and 1 to 3 for add, edit and delete, so the order in
 * samplerIcons must match those indexes.
 */
#include "sampler/SamplerIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

constexpr int Size = 16;

QPixmap blank()
{
    QPixmap pixmap(Size, Size);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

// A white sheet with a folded corner and a few lines of text.
void drawSheet(QPainter& p)
{
    QPainterPath sheet;
    // Coordinates end in .5 so that one-pixel lines fall on pixel centres and stay sharp without
    // antialiasing; the corner from (9.5, 0.5) to (13.5, 4.5) is cut off for the fold.
    sheet.moveTo(2.5, 0.5);
    sheet.lineTo(9.5, 0.5);
    sheet.lineTo(13.5, 4.5);
    sheet.lineTo(13.5, 15.5);
    sheet.lineTo(2.5, 15.5);
    sheet.closeSubpath();
    p.setPen(QColor(64, 64, 64));
    p.setBrush(Qt::white);
    p.drawPath(sheet);
    p.drawPolyline(QPolygonF({QPointF(9.5, 0.5), QPointF(9.5, 4.5), QPointF(13.5, 4.5)}));
    p.setPen(QColor(0, 0, 128));
    // Text lines at y 6.5, 8.5, 10.5 and 12.5; the first stops at x 8.5 and the others at 11.5,
    // like a heading above a paragraph.
    for (int y : {6, 8, 10, 12})
        p.drawLine(QPointF(4.5, y + 0.5), QPointF(y == 6 ? 8.5 : 11.5, y + 0.5));
}

QIcon sheet()
{
    QPixmap pixmap = blank();
    QPainter p(&pixmap);
    drawSheet(p);
    return QIcon(pixmap);
}

QIcon sheetWithPlus()
{
    QPixmap pixmap = blank();
    QPainter p(&pixmap);
    drawSheet(p);
    // The white square clears the sheet's lines under the plus; the green bars then cover x 10 to
    // 12 by y 8 to 15 and x 7 to 15 by y 11 to 12.
    p.fillRect(QRect(7, 8, 9, 8), Qt::white);
    p.fillRect(QRect(10, 8, 3, 8), QColor(0, 128, 0));
    p.fillRect(QRect(7, 11, 9, 2), QColor(0, 128, 0));
    return QIcon(pixmap);
}

QIcon pencil()
{
    QPixmap pixmap = blank();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The pencil is drawn lying along the x axis around the centre and then turned 45 degrees, so
    // its tip at x -7.5 ends up at the lower left.
    p.translate(8, 8);
    p.rotate(-45);
    p.setPen(QPen(QColor(64, 64, 64), 1));
    p.setBrush(QColor(255, 200, 0));
    p.drawRect(QRectF(-4, -2, 9, 4));  // the shaft
    p.setBrush(QColor(230, 120, 120)); // the rubber
    p.drawRect(QRectF(5, -2, 2.5, 4));
    p.setBrush(QColor(240, 220, 180)); // the sharpened wood and the lead
    p.drawPolygon(QPolygonF({QPointF(-4, -2), QPointF(-7.5, 0), QPointF(-4, 2)}));
    p.setBrush(Qt::black);
    p.drawPolygon(QPolygonF({QPointF(-6.2, -0.8), QPointF(-7.5, 0), QPointF(-6.2, 0.8)}));
    return QIcon(pixmap);
}

QIcon cross()
{
    QPixmap pixmap = blank();
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(200, 0, 0), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
    p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
    return QIcon(pixmap);
}

} // namespace

std::array<QIcon, 4> samplerIcons()
{
    return {sheet(), sheetWithPlus(), pencil(), cross()};
}
