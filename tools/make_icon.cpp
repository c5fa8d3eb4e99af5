// make_icon OUTPUT_DIR: draws the program's icon, the logo's mark, into OUTPUT_DIR laid out as the
// hicolor theme wants it (48x48/apps/veldra.png, 256x256/apps/veldra.png, scalable/apps/veldra.svg).

#include "LogoMark.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <cstdio>

namespace {

// Draws the 48-unit mark scaled to the requested size (for 256 the scale is 256/48, about 5.33).
// The transparent fill keeps the corners outside the rounded tile see-through.
QImage picture(int size)
{
    QImage img(size, size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.scale(size / 48.0, size / 48.0);
    logomark::draw(p);
    return img;
}

QString prepared(const QDir& dir, const QString& file)
{
    const QString path = dir.filePath(file);
    // Creates the folders the path needs, such as "256x256/apps". A failure here shows up later,
    // when the write fails.
    QDir().mkpath(QFileInfo(path).path());
    return path;
}

// Always returns false, so it can end an "a || failed(path)" chain: a success skips it, and a
// failure prints the path and yields false.
bool failed(const QString& path)
{
    std::fprintf(stderr, "make_icon: cannot write '%s'\n", qPrintable(QDir::toNativeSeparators(path)));
    return false;
}

bool writePicture(const QDir& dir, int size)
{
    const QString path = prepared(dir, QString("%1x%1/apps/veldra.png").arg(size));
    return picture(size).save(path, "PNG") || failed(path);
}

bool writeSvg(const QDir& dir)
{
    const QString path = prepared(dir, QStringLiteral("scalable/apps/veldra.svg"));
    QFile out(path);
    const QByteArray data = logomark::svg().toUtf8();
    // The file counts as written only when every byte of the SVG text went out.
    return (out.open(QIODevice::WriteOnly) && out.write(data) == data.size()) || failed(path);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_icon OUTPUT_DIR\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    // && stops at the first file that fails, so the later files are not attempted and the exit
    // code is 1.
    return writePicture(dir, 48) && writePicture(dir, 256) && writeSvg(dir) ? 0 : 1;
}
