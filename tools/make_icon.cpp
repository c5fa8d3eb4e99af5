// make_icon OUTPUT_DIR: draws the program's icon into OUTPUT_DIR laid out as the hicolor theme wants
// it (48x48/apps/veldra.png, 256x256/apps/veldra.png, scalable/apps/veldra.svg). The pictures and the
// SVG are made from one list of shapes, so that they always agree.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

// Drawn on a 256 x 256 canvas: a navy tile, a white V, a teal badge with a tick.
constexpr double TileInset = 16, TileSize = 224, TileRadius = 40;
constexpr double VStroke = 28;
const QPointF VPoints[] = {{68, 64}, {128, 188}, {188, 64}};
const QPointF BadgeCentre{196, 196};
constexpr double BadgeRadius = 38, TickStroke = 11;
const QPointF TickPoints[] = {{178, 197}, {191, 210}, {214, 182}};
const QColor Navy(0, 0, 128), Teal(0, 128, 128);

QString points(const QPointF* p, int n)
{
    QStringList list;
    for (int i = 0; i < n; ++i)
        list << QString("%1,%2").arg(p[i].x()).arg(p[i].y());
    return list.join(' ');
}

QString svg()
{
    return QString("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n"
                   "  <rect x=\"%1\" y=\"%1\" width=\"%2\" height=\"%2\" rx=\"%3\" fill=\"%4\"/>\n"
                   "  <polyline points=\"%5\" fill=\"none\" stroke=\"#ffffff\" stroke-width=\"%6\" "
                   "stroke-linecap=\"round\" stroke-linejoin=\"round\"/>\n"
                   "  <circle cx=\"%7\" cy=\"%8\" r=\"%9\" fill=\"%10\" stroke=\"#ffffff\" stroke-width=\"6\"/>\n"
                   "  <polyline points=\"%11\" fill=\"none\" stroke=\"#ffffff\" stroke-width=\"%12\" "
                   "stroke-linecap=\"round\" stroke-linejoin=\"round\"/>\n"
                   "</svg>\n")
        .arg(TileInset)
        .arg(TileSize)
        .arg(TileRadius)
        .arg(Navy.name())
        .arg(points(VPoints, 3))
        .arg(VStroke)
        .arg(BadgeCentre.x())
        .arg(BadgeCentre.y())
        .arg(BadgeRadius)
        .arg(Teal.name())
        .arg(points(TickPoints, 3))
        .arg(TickStroke);
}

QImage picture(int size)
{
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 256.0, size / 256.0);
    p.setPen(Qt::NoPen);
    p.setBrush(Navy);
    p.drawRoundedRect(QRectF(TileInset, TileInset, TileSize, TileSize), TileRadius, TileRadius);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, VStroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(VPoints, 3);
    p.setPen(QPen(Qt::white, 6));
    p.setBrush(Teal);
    p.drawEllipse(BadgeCentre, BadgeRadius, BadgeRadius);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::white, TickStroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPolyline(TickPoints, 3);
    return img;
}

bool writeText(const QDir& dir, const QString& file, const QByteArray& data)
{
    const QString path = dir.filePath(file);
    QDir().mkpath(QFileInfo(path).path());
    QFile out(path);
    if (out.open(QIODevice::WriteOnly) && out.write(data) == data.size())
        return true;
    std::fprintf(stderr, "make_icon: cannot write '%s'\n", qPrintable(QDir::toNativeSeparators(path)));
    return false;
}

bool writePicture(const QDir& dir, int size)
{
    const QString path = dir.filePath(QString("%1x%1/apps/veldra.png").arg(size));
    QDir().mkpath(QFileInfo(path).path());
    if (picture(size).save(path, "PNG"))
        return true;
    std::fprintf(stderr, "make_icon: cannot write '%s'\n", qPrintable(QDir::toNativeSeparators(path)));
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icon OUTPUT_DIR\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    const bool ok = writePicture(dir, 48) && writePicture(dir, 256) &&
                    writeText(dir, QStringLiteral("scalable/apps/veldra.svg"), svg().toUtf8());
    return ok ? 0 : 1;
}
