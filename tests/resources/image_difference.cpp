/*
 * Measures how far two images are apart pixel by pixel, as a count of differing pixels and the
 * largest single-channel gap. within_rounding judges that result against the header's limits, and
 * describe words it for failure messages.
 */
#include "image_difference.h"

#include <QImage>

#include <algorithm>
#include <cstdlib>

Image_Difference image_difference(const QImage &expected, const QImage &actual)
{
    Image_Difference d;
    d.pixels = expected.width() * expected.height();
    // A size mismatch or a null expected image counts every pixel, and at least one, so an empty
    // image still fails; the gap is set to the full 255.
    if (expected.size() != actual.size() || expected.isNull()) {
        d.differing = std::max(d.pixels, 1);
        d.largest = 255;
        return d;
    }
    const QImage a = expected.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage b = actual.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < a.height(); ++y) {
        const QRgb *la = reinterpret_cast<const QRgb *>(a.constScanLine(y));
        const QRgb *lb = reinterpret_cast<const QRgb *>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const int off = std::max(
                {std::abs(qAlpha(la[x]) - qAlpha(lb[x])), std::abs(qRed(la[x]) - qRed(lb[x])),
                 std::abs(qGreen(la[x]) - qGreen(lb[x])), std::abs(qBlue(la[x]) - qBlue(lb[x]))});
            if (off > 0) {
                ++d.differing;
                d.largest = std::max(d.largest, off);
            }
        }
    }
    return d;
}

bool within_rounding(const Image_Difference &d)
{
    // Widened to 64 bits so the products cannot overflow. For 196 pixels, 49 differing pass (4900
    // <= 4900) and 50 fail, given every gap is at most 2.
    return d.largest <= kRoundingPerChannel &&
           qint64(d.differing) * 100 <= qint64(d.pixels) * kRoundingPercentOfPixels;
}

QString describe(const Image_Difference &d)
{
    return QStringLiteral("%1 of %2 pixels differ, by up to %3 in a channel")
        .arg(d.differing)
        .arg(d.pixels)
        .arg(d.largest);
}
