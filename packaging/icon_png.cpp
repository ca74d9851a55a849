// Build-time tool: turns the program's icon (ICO) into the PNGs of the hicolor icon theme.
// Usage: icon_png ICON.ico OUTDIR SIZE...   writes OUTDIR/SIZExSIZE/apps/pixarta.png
// Each icon pixel is the average of the drawn pixels it covers, weighted by how much of each it
// covers. At whole multiples that repeats pixels, so the 16-colour drawing stays crisp; at other
// sizes only the pixels on a seam between two drawn ones are blended, where nearest neighbour
// would make some drawn pixels wider than others and drop thin lines.
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// How much of the drawn span [k, k+1) the icon span [i, i+1) covers, in drawn pixels.
double Overlap(int i, int k, double scale)
{
    return std::max(0.0, std::min((i + 1) * scale, k + 1.0) - std::max(i * scale, double(k)));
}

QImage AreaAveraged(const QImage& image, int size)
{
    const double scale = double(image.width()) / size; // drawn pixels per icon pixel
    QImage out(size, size, QImage::Format_ARGB32);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Colours weighted by their alpha too, so transparent pixels add no colour.
            double a = 0, r = 0, g = 0, b = 0;
            for (int ky = int(y * scale); ky < image.height() && ky < (y + 1) * scale; ++ky)
                for (int kx = int(x * scale); kx < image.width() && kx < (x + 1) * scale; ++kx) {
                    const QRgb p = image.pixel(kx, ky);
                    const double w = Overlap(x, kx, scale) * Overlap(y, ky, scale) * qAlpha(p);
                    a += w;
                    r += w * qRed(p);
                    g += w * qGreen(p);
                    b += w * qBlue(p);
                }
            const double area = scale * scale;
            out.setPixel(x, y,
                         a == 0 ? 0u
                                : qRgba(int(std::lround(r / a)), int(std::lround(g / a)),
                                        int(std::lround(b / a)), int(std::lround(a / area))));
        }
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
    if (icon.width() != icon.height()) {
        std::fprintf(stderr, "%s: the icon is %dx%d, not square\n", argv[1], icon.width(),
                     icon.height());
        return 1;
    }
    for (int i = 3; i < argc; ++i) {
        const int size = QString::fromLocal8Bit(argv[i]).toInt();
        if (size <= 0) {
            std::fprintf(stderr, "size %s is no pixel count\n", argv[i]);
            return 1;
        }
        const QString dir = QString("%1/%2x%2/apps").arg(QString::fromLocal8Bit(argv[2])).arg(size);
        const QString path = dir + "/pixarta.png";
        if (!QDir().mkpath(dir) || !AreaAveraged(icon, size).save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
