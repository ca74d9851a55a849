// Build-time tool: turns the program's icon (ICO) into the PNGs of the hicolor icon theme.
// Usage: icon_png ICON.ico OUTDIR SIZE...   writes OUTDIR/SIZExSIZE/apps/pixarta.png
// Larger sizes are whole multiples of the icon, enlarged by repeating pixels, so that the
// 16-colour drawing stays crisp instead of being blurred by interpolation.
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QImageReader>

#include <cstdio>

namespace {

QImage Enlarged(const QImage& image, int factor)
{
    QImage out(image.width() * factor, image.height() * factor, QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y)
        for (int x = 0; x < out.width(); ++x)
            out.setPixel(x, y, image.pixel(x / factor, y / factor));
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv); // lets QImageReader find the ICO plugin
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s ICON.ico OUTDIR SIZE...\n", argv[0]);
        return 2;
    }
    QImageReader reader(QString::fromLocal8Bit(argv[1]));
    const QImage icon = reader.read().convertToFormat(QImage::Format_ARGB32);
    if (icon.isNull()) {
        std::fprintf(stderr, "%s: %s\n", argv[1], qPrintable(reader.errorString()));
        return 1;
    }
    for (int i = 3; i < argc; ++i) {
        const int size = QString::fromLocal8Bit(argv[i]).toInt();
        if (size <= 0 || size % icon.width() != 0 || icon.width() != icon.height()) {
            std::fprintf(stderr, "size %s is no whole multiple of the %dx%d icon\n", argv[i], icon.width(),
                         icon.height());
            return 1;
        }
        const QString dir = QString("%1/%2x%2/apps").arg(QString::fromLocal8Bit(argv[2])).arg(size);
        const QString path = dir + "/pixarta.png";
        if (!QDir().mkpath(dir) || !Enlarged(icon, size / icon.width()).save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
