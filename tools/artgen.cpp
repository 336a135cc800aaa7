// artgen: draws every image of the panel's resource bundle and the Windows icon.
//
//   artgen <resources directory>
//
// The output is committed; re-running the tool on one machine gives byte-identical files,
// so a changed PNG in a diff always means a changed drawing. Another CPU may round a few
// antialiased pixels differently by a step; the image test allows for that.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtEndian>
#include <QtMath>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// One calm dark theme: slate panels, light ink, and teal as the only accent.
namespace ink {
const QColor panel(0x23, 0x28, 0x30);     // every flat panel surface
const QColor drawer(0x1c, 0x20, 0x26);    // the bar under the expanded panel, the title band
const QColor outline(0x10, 0x12, 0x16);   // outermost pixel of every window shape
const QColor rim(0x3a, 0x42, 0x4e);       // one-pixel light edge just inside the outline
const QColor well(0x16, 0x19, 0x1e);      // recessed fields: line edits, combo, groove, hub
const QColor wellEdge(0x3d, 0x45, 0x51);  // frame of a recessed field
const QColor face(0x33, 0x3a, 0x45);      // raised button face
const QColor faceLight(0x3e, 0x46, 0x53); // top of a raised face
const QColor faceHover(0x3f, 0x48, 0x55); // raised face under the mouse
const QColor faceHoverLight(0x4b, 0x55, 0x63);
const QColor glyph(0x93, 0x9e, 0xab);       // resting glyphs
const QColor glyphBright(0xe9, 0xee, 0xf2); // glyphs under the mouse
const QColor accent(0x38, 0xbd, 0xae);      // teal: pressed, checked, filled, live
const QColor accentLight(0x5c, 0xd3, 0xc5);
const QColor accentDeep(0x1c, 0x6c, 0x65);
const QColor accentDark(0x15, 0x50, 0x4b);
const QColor onAccent(0x0d, 0x26, 0x24);  // glyph drawn on a teal fill
const QColor listLight(0xe3, 0xe7, 0xeb); // the open combo list, under dark item text
} // namespace ink

QColor mix(const QColor &a, const QColor &b, qreal t)
{
    return QColor::fromRgbF(
        a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
        a.blueF() + (b.blueF() - a.blueF()) * t, a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}

QColor withAlpha(QColor c, int alpha)
{
    c.setAlpha(alpha);
    return c;
}

QImage canvas(int w, int h, const QColor &fill = Qt::transparent)
{
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(fill);
    return img;
}

void antialias(QPainter &p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
}

// ---------------------------------------------------------------------------------------------
// Window shapes. The outlines of the two main backgrounds are specified to the pixel (first and
// last covered column of the top and bottom rows), which QPainter's rasteriser does not let us
// hit exactly, so their coverage is computed here by supersampling an exact rounded rectangle.

struct RoundRect
{
    qreal left, top, right, bottom; // edges in pixel coordinates (pixel i spans [i, i+1))
    qreal topLeft, topRight, bottomRight, bottomLeft; // corner radii

    RoundRect inset(qreal d) const
    {
        auto shrink = [d](qreal r) { return std::max<qreal>(r - d, 0); };
        return {left + d,        top + d,          right - d,           bottom - d,
                shrink(topLeft), shrink(topRight), shrink(bottomRight), shrink(bottomLeft)};
    }

    bool contains(qreal x, qreal y) const
    {
        if (x < left || x > right || y < top || y > bottom)
            return false;
        const bool upper = y < (top + bottom) / 2, leftHalf = x < (left + right) / 2;
        const qreal r =
            upper ? (leftHalf ? topLeft : topRight) : (leftHalf ? bottomLeft : bottomRight);
        const qreal cx = leftHalf ? left + r : right - r;
        const qreal cy = upper ? top + r : bottom - r;
        const bool inCorner = (leftHalf ? x < cx : x > cx) && (upper ? y < cy : y > cy);
        if (!inCorner)
            return true;
        const qreal dx = x - cx, dy = y - cy;
        return dx * dx + dy * dy <= r * r;
    }
};

constexpr int kSamples = 8; // per axis; 64 coverage levels per pixel

qreal coverage(const RoundRect &shape, int px, int py)
{
    int inside = 0;
    for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx)
            if (shape.contains(px + (sx + 0.5) / kSamples, py + (sy + 0.5) / kSamples))
                ++inside;
    return qreal(inside) / (kSamples * kSamples);
}

// Radius whose corner arc leaves the first `margin` pixels of the edge row uncovered: the
// covered part of the row then starts exactly `margin` pixels in from the shape's side.
qreal radiusLeavingEdgeMargin(int margin)
{
    const qreal lastSample = (kSamples - 0.5) / kSamples; // deepest sample row inside the pixel
    auto start = [&](qreal r) {
        const qreal dy = r - lastSample;
        return r - std::sqrt(r * r - dy * dy); // where the arc meets that sample row
    };
    qreal lo = margin, hi = 4 * margin + 8;
    for (int i = 0; i < 60; ++i) {
        const qreal mid = (lo + hi) / 2;
        (start(mid) < margin ? lo : hi) = mid;
    }
    return (lo + hi) / 2;
}

// Paints a window-shaped slab: dark outline, light rim, flat body. Pixels outside stay as they are.
void paintSlab(QImage &img, const RoundRect &shape, const QColor &body)
{
    const RoundRect rimShape = shape.inset(1), bodyShape = shape.inset(2);
    const int x0 = int(shape.left), x1 = int(std::ceil(shape.right));
    const int y0 = int(shape.top), y1 = int(std::ceil(shape.bottom));
    for (int y = y0; y < y1; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = x0; x < x1; ++x) {
            const qreal c0 = coverage(shape, x, y);
            if (c0 <= 0)
                continue;
            const qreal c1 = coverage(rimShape, x, y), c2 = coverage(bodyShape, x, y);
            const qreal wOutline = c0 - c1, wRim = c1 - c2, wBody = c2;
            auto channel = [&](int o, int r, int b) {
                return qRound(o * wOutline + r * wRim + b * wBody); // premultiplied by c0
            };
            line[x] =
                qRgba(channel(ink::outline.red(), ink::rim.red(), body.red()),
                      channel(ink::outline.green(), ink::rim.green(), body.green()),
                      channel(ink::outline.blue(), ink::rim.blue(), body.blue()), qRound(255 * c0));
        }
    }
}

// The panel both main backgrounds share: rows 3..454, columns 2..318, top row covered from
// column 40 to 280 and bottom row from 37 to 284 (one pixel wider on the left than the right).
RoundRect mainPanel()
{
    static const qreal top = radiusLeavingEdgeMargin(40 - 2);
    static const qreal bottomLeft = radiusLeavingEdgeMargin(37 - 2);
    static const qreal bottomRight = radiusLeavingEdgeMargin(318 - 284);
    return {2, 3, 319, 455, top, top, bottomRight, bottomLeft};
}

// A small lens mark at the top left, level with the window buttons on the right.
void paintPanelBadge(QPainter &p)
{
    const QPointF c(27.5, 23.0);
    p.setPen(QPen(mix(ink::glyph, ink::panel, 0.3), 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(c, 5.5, 5.5);
    p.setPen(Qt::NoPen);
    p.setBrush(ink::accent);
    p.drawEllipse(c, 2.4, 2.4);
}

// Faint groove between the keypad and the logo, so the panel reads as two zones.
void paintPanelDivider(QPainter &p, int y)
{
    QLinearGradient fade(QPointF(48, 0), QPointF(273, 0));
    QColor dark = ink::outline, light = ink::rim;
    fade.setColorAt(0, withAlpha(dark, 0));
    fade.setColorAt(0.5, withAlpha(dark, 170));
    fade.setColorAt(1, withAlpha(dark, 0));
    p.fillRect(QRectF(48, y, 225, 1), fade);
    fade.setColorAt(0, withAlpha(light, 0));
    fade.setColorAt(0.5, withAlpha(light, 110));
    fade.setColorAt(1, withAlpha(light, 0));
    p.fillRect(QRectF(48, y + 1, 225, 1), fade);
}

QImage paintMainBackground(int height, bool withBar)
{
    QImage img = canvas(321, height);
    paintSlab(img, mainPanel(), ink::panel);
    if (withBar)
        paintSlab(img, RoundRect{1, 455, 321, 519, 12, 12, 12, 12}, ink::drawer);
    QPainter p(&img);
    antialias(p);
    paintPanelBadge(p);
    paintPanelDivider(p, 318);
    return img;
}

QImage bgTop()
{
    return paintMainBackground(456, false);
}
QImage bgAll()
{
    return paintMainBackground(522, true);
}

QImage settingBackground()
{
    QImage img = canvas(406, 400);
    paintSlab(img, RoundRect{0, 0, 406, 400, 15, 15, 15, 15}, ink::panel);
    // Title band: the darker drawer colour over the top 34 rows, ending in a groove.
    QImage band = canvas(406, 400);
    paintSlab(band, RoundRect{0, 0, 406, 400, 15, 15, 15, 15}, ink::drawer);
    QPainter p(&img);
    antialias(p);
    p.drawImage(QRect(0, 0, 406, 32), band, QRect(0, 0, 406, 32));
    p.fillRect(QRect(2, 32, 402, 1), ink::outline);
    p.fillRect(QRect(2, 33, 402, 1), mix(ink::panel, ink::rim, 0.6));
    // accent marker left of the caption
    p.setPen(Qt::NoPen);
    p.setBrush(ink::accent);
    p.drawRoundedRect(QRectF(7, 10, 3, 13), 1.5, 1.5);
    return img;
}

// ---------------------------------------------------------------------------------------------
// Direction pad. The label shows circle.png vertically centred in its 151-pixel height, so the
// image sits one row above the pad widget's origin; the pad is centred on the camera button,
// which lands on image point (69.5, 69.5). The arrows are drawn 46.5 px from there.

const QPointF kPadCentre(69.5, 69.5);
constexpr qreal kPadRadius = 68.0;
constexpr qreal kHubRadius = 29.5;

QImage circle()
{
    QImage img = canvas(140, 140, ink::panel);
    QPainter p(&img);
    antialias(p);
    p.setPen(Qt::NoPen);

    p.setBrush(ink::outline);
    p.drawEllipse(kPadCentre, kPadRadius, kPadRadius);
    p.setBrush(ink::rim);
    p.drawEllipse(kPadCentre, kPadRadius - 1, kPadRadius - 1);

    QLinearGradient dome(0, kPadCentre.y() - kPadRadius, 0, kPadCentre.y() + kPadRadius);
    dome.setColorAt(0, ink::faceLight);
    dome.setColorAt(1, mix(ink::face, ink::panel, 0.55));
    p.setBrush(dome);
    p.drawEllipse(kPadCentre, kPadRadius - 2, kPadRadius - 2);

    // diagonal seams split the ring into four rocker segments
    p.setPen(QPen(withAlpha(ink::outline, 150), 1.2, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 4; ++i) {
        const qreal a = qDegreesToRadians(45.0 + 90.0 * i);
        const QPointF dir(std::cos(a), std::sin(a));
        p.drawLine(kPadCentre + dir * (kHubRadius + 6), kPadCentre + dir * (kPadRadius - 7));
    }

    // recessed hub with the accent ring around the privacy button
    p.setPen(Qt::NoPen);
    p.setBrush(mix(ink::face, ink::rim, 0.5));
    p.drawEllipse(kPadCentre, kHubRadius + 3, kHubRadius + 3);
    p.setBrush(ink::outline);
    p.drawEllipse(kPadCentre, kHubRadius + 1.5, kHubRadius + 1.5);
    QRadialGradient hub(kPadCentre + QPointF(0, -8), kHubRadius * 1.4);
    hub.setColorAt(0, mix(ink::well, ink::panel, 0.6));
    hub.setColorAt(1, ink::well);
    p.setBrush(hub);
    p.drawEllipse(kPadCentre, kHubRadius, kHubRadius);
    p.setPen(QPen(withAlpha(ink::accent, 120), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(kPadCentre, kHubRadius - 2.5, kHubRadius - 2.5);
    return img;
}

// Arrow strips: normal, hover and pressed frames side by side.

enum class Look { Normal, Hover, Pressed };

// A rounded triangle pointing up, centred on (cx, cy) of a frame.
QPainterPath upTriangle(qreal cx, qreal cy, qreal halfBase, qreal height)
{
    QPainterPath path;
    path.moveTo(cx, cy - height / 2);
    path.lineTo(cx + halfBase, cy + height / 2);
    path.lineTo(cx - halfBase, cy + height / 2);
    path.closeSubpath();
    return path;
}

void paintArrowGlyph(QPainter &p, const QPainterPath &glyph, Look look)
{
    const QColor colour = look == Look::Normal  ? ink::glyph
                          : look == Look::Hover ? ink::glyphBright
                                                : ink::accent;
    if (look == Look::Hover) { // soft halo
        p.setPen(
            QPen(withAlpha(ink::glyphBright, 45), 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(glyph);
    }
    p.setPen(QPen(colour, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(colour);
    p.drawPath(glyph);
}

// `angle` turns the up-pointing glyph (0 up, 90 right, 180 down, 270 left); `centre` is its
// place inside one frame, chosen so the four arrows sit at equal distance from the pad centre.
QImage arrowStrip(int frameW, int frameH, qreal angle, QPointF centre)
{
    QImage img = canvas(frameW * 3, frameH);
    QPainter p(&img);
    antialias(p);
    const Look looks[] = {Look::Normal, Look::Hover, Look::Pressed};
    for (int i = 0; i < 3; ++i) {
        // the pressed glyph sinks one pixel towards where it points
        const qreal a = qDegreesToRadians(angle);
        const QPointF push =
            looks[i] == Look::Pressed ? QPointF(std::sin(a), -std::cos(a)) * 0.75 : QPointF();
        QTransform t;
        t.translate(frameW * i + centre.x() + push.x(), centre.y() + push.y());
        t.rotate(angle);
        p.save();
        p.setClipRect(QRect(frameW * i, 0, frameW, frameH));
        p.setTransform(t);
        paintArrowGlyph(p, upTriangle(0, 0, 6.5, 6.2), looks[i]);
        p.restore();
    }
    return img;
}

// frame centres inside the buttons' sprite boxes (see the pad note above)
QImage arrowTop()
{
    return arrowStrip(21, 10, 0, QPointF(11.5, 5.0));
}
QImage arrowBottom()
{
    return arrowStrip(21, 10, 180, QPointF(11.5, 5.0));
}
QImage arrowLeft()
{
    return arrowStrip(10, 21, 270, QPointF(5.0, 10.5));
}
QImage arrowRight()
{
    return arrowStrip(10, 21, 90, QPointF(4.0, 10.5));
}

// Camera pictures: a video camera, and the same camera crossed out while privacy is on.
void paintCameraGlyph(QPainter &p, QPointF origin, const QColor &body, const QColor &lamp)
{
    p.save();
    p.translate(origin);
    p.setPen(Qt::NoPen);
    p.setBrush(body);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(0, 0, 24, 15), 3.5, 3.5);
    QPainterPath lens; // the lens hood flares out to the right
    lens.moveTo(25.5, 5.2);
    lens.lineTo(32.5, 1.2);
    lens.quadTo(34, 0.6, 34, 2.2);
    lens.lineTo(34, 12.8);
    lens.quadTo(34, 14.4, 32.5, 13.8);
    lens.lineTo(25.5, 9.8);
    lens.closeSubpath();
    p.drawPath(shape.united(lens));
    if (lamp.isValid()) {
        p.setBrush(lamp);
        p.drawEllipse(QPointF(6.0, 5.0), 2.2, 2.2);
    }
    p.restore();
}

QImage camera1()
{
    QImage img = canvas(43, 17);
    QPainter p(&img);
    antialias(p);
    paintCameraGlyph(p, QPointF(4.5, 1.0), ink::glyphBright, ink::accent);
    return img;
}

QImage camera2()
{
    QImage img = canvas(43, 33);
    QPainter p(&img);
    antialias(p);
    paintCameraGlyph(p, QPointF(4.5, 9.0), ink::glyph, QColor());
    // the slash cuts a transparent gap into the camera so it reads on any backdrop
    const QLineF slash(QPointF(9.5, 29.5), QPointF(33.5, 3.5));
    p.setCompositionMode(QPainter::CompositionMode_Clear);
    p.setPen(QPen(Qt::black, 6.0, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(slash);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setPen(QPen(ink::glyphBright, 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(slash);
    return img;
}

// ---------------------------------------------------------------------------------------------
// The mark: a lens inside a ring broken at the four points of the pan/tilt travel.

void paintMark(QPainter &p, QPointF c, qreal scale, Look look)
{
    const QColor arcs = look == Look::Normal  ? mix(ink::glyph, ink::panel, 0.35)
                        : look == Look::Hover ? ink::accentLight
                                              : ink::accent;
    const QColor ring =
        look == Look::Hover ? ink::glyphBright : mix(ink::glyph, ink::glyphBright, 0.45);
    const QColor iris = look == Look::Pressed ? ink::accentDeep : ink::accent;

    // the four arcs with arrow heads pointing outwards at their middles
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(arcs, 3.0 * scale, Qt::SolidLine, Qt::RoundCap));
    const qreal r = 36 * scale;
    const QRectF box(c.x() - r, c.y() - r, 2 * r, 2 * r);
    for (int i = 0; i < 4; ++i)
        p.drawArc(box, (i * 90 + 14) * 16, 62 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(arcs);
    for (int i = 0; i < 4; ++i) {
        QTransform t;
        t.translate(c.x(), c.y());
        t.rotate(90.0 * i);
        QPainterPath tick;
        tick.moveTo(0, -(r + 7.5 * scale));
        tick.lineTo(4.2 * scale, -(r + 2.0 * scale));
        tick.lineTo(-4.2 * scale, -(r + 2.0 * scale));
        tick.closeSubpath();
        p.drawPath(t.map(tick));
    }

    // lens: dark barrel, bright ring, teal iris and a glint
    p.setBrush(ink::outline);
    p.drawEllipse(c, 24 * scale, 24 * scale);
    p.setBrush(ring);
    p.drawEllipse(c, 22 * scale, 22 * scale);
    QRadialGradient glass(c + QPointF(-5, -6) * scale, 22 * scale);
    glass.setColorAt(0, mix(ink::well, ink::face, 0.7));
    glass.setColorAt(1, ink::well);
    p.setBrush(glass);
    p.drawEllipse(c, 19 * scale, 19 * scale);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(withAlpha(ink::rim, 200), 1.0 * scale));
    p.drawEllipse(c, 14 * scale, 14 * scale);
    p.setPen(Qt::NoPen);
    QRadialGradient irisFill(c + QPointF(-2, -3) * scale, 10 * scale);
    irisFill.setColorAt(0, mix(iris, Qt::white, 0.25));
    irisFill.setColorAt(1, iris);
    p.setBrush(irisFill);
    p.drawEllipse(c, 8.5 * scale, 8.5 * scale);
    p.setBrush(ink::well);
    p.drawEllipse(c, 3.5 * scale, 3.5 * scale);
    p.setBrush(withAlpha(Qt::white, 200));
    p.drawEllipse(c + QPointF(-9, -9) * scale, 2.6 * scale, 2.6 * scale);
}

QImage logo(Look look)
{
    QImage img = canvas(150, 105, ink::panel);
    QPainter p(&img);
    antialias(p);
    // the pressed mark sinks a pixel, like the buttons
    paintMark(p, QPointF(75, look == Look::Pressed ? 53.5 : 52.5), 1.0, look);
    return img;
}

// ---------------------------------------------------------------------------------------------
// Raised faces and recessed fields. Every one is a nine-slice image: corners stay inside the
// border slices, and every column of the centre is the same so stretching shows no seams.

struct FaceStyle
{
    QColor border, top, bottom, highlight;
};

QImage roundedFace(int w, int h, qreal radius, const FaceStyle &s)
{
    QImage img = canvas(w, h);
    QPainter p(&img);
    antialias(p);
    p.setPen(Qt::NoPen);
    p.setBrush(s.border);
    p.drawRoundedRect(QRectF(0, 0, w, h), radius, radius);
    QLinearGradient fill(0, 1, 0, h - 1);
    fill.setColorAt(0, s.top);
    fill.setColorAt(1, s.bottom);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(1, 1, w - 2, h - 2), radius - 1, radius - 1);
    if (s.highlight.isValid()) {
        p.setBrush(s.highlight);
        p.setClipRect(QRectF(0, 1, w, 1));
        p.drawRoundedRect(QRectF(1, 1, w - 2, h - 2), radius - 1, radius - 1);
    }
    return img;
}

QImage button(Look look)
{
    switch (look) {
    case Look::Normal:
        return roundedFace(
            66, 28, 4,
            {ink::outline, ink::faceLight, ink::face, mix(ink::faceLight, ink::rim, 0.8)});
    case Look::Hover:
        return roundedFace(66, 28, 4,
                           {mix(ink::outline, ink::accent, 0.55), ink::faceHoverLight,
                            ink::faceHover, mix(ink::faceHoverLight, ink::glyph, 0.35)});
    case Look::Pressed:
        break;
    }
    return roundedFace(66, 28, 4, {ink::accent, ink::accentDark, ink::accentDeep, QColor()});
}

QImage field(int w, int h, qreal radius, const QColor &border)
{
    return roundedFace(w, h, radius,
                       {border, ink::well, mix(ink::well, ink::panel, 0.35), QColor()});
}

QImage comboFace(const QColor &border, const QColor &fill)
{
    return roundedFace(129, 28, 4, {border, fill, mix(fill, ink::panel, 0.35), QColor()});
}

QPainterPath chevronDown(QPointF c, qreal halfWidth, qreal height)
{
    QPainterPath path;
    path.moveTo(c.x() - halfWidth, c.y() - height / 2);
    path.lineTo(c.x(), c.y() + height / 2);
    path.lineTo(c.x() + halfWidth, c.y() - height / 2);
    return path;
}

// Drop-down button of the combo box. Qt draws the hover image under the arrow image, so the
// hover image is the button's tinted pad alone.
QImage dropDown(Look look)
{
    QImage img = canvas(19, 22);
    QPainter p(&img);
    antialias(p);
    if (look == Look::Hover) {
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(ink::accent, 60));
        p.drawRoundedRect(QRectF(1, 2, 17, 18), 3, 3);
        return img;
    }
    p.setPen(QPen(look == Look::Pressed ? ink::accent : ink::glyphBright, 1.8, Qt::SolidLine,
                  Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(chevronDown(QPointF(9.5, 11.5), 4.2, 4.4));
    return img;
}

// The open list's items are drawn in the palette's text colours (dark text, and the system's
// highlight for the current item), which the style sheet leaves alone; so the list is the one
// light surface of the theme, framed like the fields.
QImage comboList()
{
    return roundedFace(
        69, 56, 2.5,
        {ink::wellEdge, ink::listLight, mix(ink::listLight, ink::glyph, 0.12), QColor()});
}

// Slider. The groove is squeezed to 7 px (its 4-px top and bottom slices overlap by a row), so
// it is one rounded bar from the first row to the last.
QImage sliderGroove()
{
    return roundedFace(24, 16, 3.5,
                       {mix(ink::outline, ink::wellEdge, 0.45), ink::well, ink::well, QColor()});
}

// The filled part is scaled from 16 rows to 7, so its corners are drawn taller than wide to
// come out round.
QImage sliderFilled()
{
    constexpr qreal squeeze = 16.0 / 7.0;
    QImage img = canvas(11, 16);
    QPainter p(&img);
    antialias(p);
    p.setPen(Qt::NoPen);
    p.setBrush(ink::accentDeep);
    p.drawRoundedRect(QRectF(0, 0, 11, 16), 3.0, 3.0 * squeeze);
    QLinearGradient fill(0, 0, 0, 16);
    fill.setColorAt(0, ink::accentLight);
    fill.setColorAt(1, ink::accent);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(1, squeeze, 9, 16 - 2 * squeeze), 2.0, 2.0 * squeeze);
    return img;
}

QImage sliderHandle()
{
    return roundedFace(
        14, 16, 3.5,
        {ink::outline, ink::glyphBright, mix(ink::glyphBright, ink::glyph, 0.5), QColor()});
}

// Check box indicators, 15 x 15.
QImage checkBox(bool ticked, Look look)
{
    QImage img = canvas(15, 15);
    QPainter p(&img);
    antialias(p);
    p.setPen(Qt::NoPen);
    const QRectF box(0.5, 0.5, 14, 14);
    if (!ticked) {
        const QColor border = look == Look::Normal  ? mix(ink::wellEdge, ink::glyph, 0.35)
                              : look == Look::Hover ? ink::accent
                                                    : ink::accentDeep;
        p.setBrush(border);
        p.drawRoundedRect(box, 3, 3);
        p.setBrush(look == Look::Pressed ? mix(ink::well, ink::accentDark, 0.5) : ink::well);
        p.drawRoundedRect(box.adjusted(1.2, 1.2, -1.2, -1.2), 2, 2);
        return img;
    }
    const QColor fill = look == Look::Normal  ? ink::accent
                        : look == Look::Hover ? ink::accentLight
                                              : ink::accentDeep;
    p.setBrush(fill);
    p.drawRoundedRect(box, 3, 3);
    QPainterPath tick;
    tick.moveTo(3.8, 7.8);
    tick.lineTo(6.3, 10.3);
    tick.lineTo(11.2, 4.8);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(look == Look::Pressed ? ink::glyphBright : ink::onAccent, 2.0, Qt::SolidLine,
                  Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tick);
    return img;
}

// Window buttons, 14 x 14: a glyph that gains a round pad under the mouse and turns teal when down.
QImage windowButton(bool close, Look look)
{
    QImage img = canvas(14, 14);
    QPainter p(&img);
    antialias(p);
    const QPointF c(7, 7);
    if (look != Look::Normal) {
        p.setPen(Qt::NoPen);
        p.setBrush(look == Look::Hover ? ink::faceHoverLight : ink::accentDeep);
        p.drawEllipse(c, 7, 7);
    }
    const QColor colour = look == Look::Normal ? ink::glyph : ink::glyphBright;
    p.setPen(QPen(colour, 1.6, Qt::SolidLine, Qt::RoundCap));
    if (close) {
        p.drawLine(QPointF(4.4, 4.4), QPointF(9.6, 9.6));
        p.drawLine(QPointF(9.6, 4.4), QPointF(4.4, 9.6));
    } else {
        p.drawLine(QPointF(3.8, 7.0), QPointF(10.2, 7.0));
    }
    return img;
}

// ---------------------------------------------------------------------------------------------
// Output

enum class Kind { Alpha, Opaque, Indexed };

struct Asset
{
    const char *path;
    int width, height;
    Kind kind;
    std::function<QImage()> draw;
};

const std::vector<Asset> &assets()
{
    static const std::vector<Asset> list = {
        {"img/bg_all.png", 321, 522, Kind::Alpha, bgAll},
        {"img/bg_top.png", 321, 456, Kind::Alpha, bgTop},
        {"img/circle.png", 140, 140, Kind::Alpha, circle},
        {"img/camera1.png", 43, 17, Kind::Alpha, camera1},
        {"img/camera2.png", 43, 33, Kind::Alpha, camera2},
        {"img/arrow_top.png", 63, 10, Kind::Alpha, arrowTop},
        {"img/arrow_bottom.png", 63, 10, Kind::Alpha, arrowBottom},
        {"img/arrow_left.png", 30, 21, Kind::Alpha, arrowLeft},
        {"img/arrow_right.png", 30, 21, Kind::Alpha, arrowRight},
        {"img/logo_normal.png", 150, 105, Kind::Opaque, [] { return logo(Look::Normal); }},
        {"img/logo_hover.png", 150, 105, Kind::Opaque, [] { return logo(Look::Hover); }},
        {"img/logo_pressed.png", 150, 105, Kind::Opaque, [] { return logo(Look::Pressed); }},
        {"img/btn_normal.png", 66, 28, Kind::Alpha, [] { return button(Look::Normal); }},
        {"img/btn_hover.png", 66, 28, Kind::Alpha, [] { return button(Look::Hover); }},
        {"img/btn_pressed.png", 66, 28, Kind::Alpha, [] { return button(Look::Pressed); }},
        {"img/min_n.png", 14, 14, Kind::Alpha, [] { return windowButton(false, Look::Normal); }},
        {"img/min_h.png", 14, 14, Kind::Alpha, [] { return windowButton(false, Look::Hover); }},
        {"img/min_p.png", 14, 14, Kind::Alpha, [] { return windowButton(false, Look::Pressed); }},
        {"img/close_n.png", 14, 14, Kind::Alpha, [] { return windowButton(true, Look::Normal); }},
        {"img/close_h.png", 14, 14, Kind::Alpha, [] { return windowButton(true, Look::Hover); }},
        {"img/close_p.png", 14, 14, Kind::Alpha, [] { return windowButton(true, Look::Pressed); }},
        {"img/setting_bg.png", 406, 400, Kind::Alpha, settingBackground},
        {"cmb/combobox_normal.png", 129, 28, Kind::Alpha,
         [] { return comboFace(ink::wellEdge, ink::well); }},
        {"cmb/combobox_hover.png", 129, 28, Kind::Alpha,
         [] { return comboFace(ink::accent, ink::well); }},
        {"cmb/combobox_push.png", 129, 28, Kind::Alpha,
         [] { return comboFace(ink::accent, mix(ink::well, ink::accentDark, 0.45)); }},
        {"cmb/inputbtn_normal.png", 19, 22, Kind::Alpha, [] { return dropDown(Look::Normal); }},
        {"cmb/inputbtn_highlight.png", 19, 22, Kind::Alpha, [] { return dropDown(Look::Hover); }},
        {"cmb/inputbtn_down.png", 19, 22, Kind::Alpha, [] { return dropDown(Look::Pressed); }},
        {"cmb/comboboxlist_bkg.png", 69, 56, Kind::Indexed, comboList},
        {"Slider/slider_bg.png", 24, 16, Kind::Alpha, sliderGroove},
        {"Slider/slider_now.png", 11, 16, Kind::Alpha, sliderFilled},
        {"Slider/slider_butten.png", 14, 16, Kind::Alpha, sliderHandle},
        {"FrameBorder/frameBorderEffect_normalDraw.png", 80, 26, Kind::Alpha,
         [] { return field(80, 26, 3, ink::wellEdge); }},
        {"FrameBorder/frameBorderEffect_mouseDownDraw.png", 80, 26, Kind::Alpha,
         [] { return field(80, 26, 3, ink::accent); }},
        {"CheckButton/checkbox_normal.png", 15, 15, Kind::Indexed,
         [] { return checkBox(false, Look::Normal); }},
        {"CheckButton/checkbox_hightlight.png", 15, 15, Kind::Indexed,
         [] { return checkBox(false, Look::Hover); }},
        {"CheckButton/checkbox_pushed.png", 15, 15, Kind::Indexed,
         [] { return checkBox(false, Look::Pressed); }},
        {"CheckButton/checkbox_tick_normal.png", 15, 15, Kind::Indexed,
         [] { return checkBox(true, Look::Normal); }},
        {"CheckButton/checkbox_tick_highlight.png", 15, 15, Kind::Indexed,
         [] { return checkBox(true, Look::Hover); }},
        {"CheckButton/checkbox_tick_pushed.png", 15, 15, Kind::Indexed,
         [] { return checkBox(true, Look::Pressed); }},
    };
    return list;
}

// Palette image holding exactly the colours of `img` (at most 256), fully transparent pixels
// sharing one transparent entry.
QImage toIndexed(const QImage &img)
{
    const QImage argb = img.convertToFormat(QImage::Format_ARGB32);
    QVector<QRgb> table;
    QHash<QRgb, int> index;
    QImage out(argb.size(), QImage::Format_Indexed8);
    table.append(qRgba(0, 0, 0, 0));
    index.insert(qRgba(0, 0, 0, 0), 0);
    for (int y = 0; y < argb.height(); ++y) {
        const QRgb *in = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        uchar *line = out.scanLine(y);
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb c = qAlpha(in[x]) == 0 ? qRgba(0, 0, 0, 0) : in[x];
            auto it = index.find(c);
            if (it == index.end()) {
                if (table.size() == 256)
                    return QImage(); // caller reports it
                it = index.insert(c, table.size());
                table.append(c);
            }
            line[x] = uchar(*it);
        }
    }
    out.setColorTable(table);
    return out;
}

bool save(QImage img, const QString &file)
{
    // fixed resolution: QImage otherwise takes it from the screen, and the file would vary
    img.setDotsPerMeterX(3780);
    img.setDotsPerMeterY(3780);
    QDir().mkpath(QFileInfo(file).absolutePath());
    // Qt's PNG writer reads a compression setting as "store only"; its default
    // deflate level keeps the flat panels small in the executable and in memory.
    QImageWriter writer(file, "png");
    if (!writer.write(img)) {
        std::fprintf(stderr, "artgen: cannot write %s: %s\n", qPrintable(file),
                     qPrintable(writer.errorString()));
        return false;
    }
    return true;
}

QImage finish(const Asset &a, const QImage &drawn)
{
    switch (a.kind) {
    case Kind::Alpha:
        return drawn.convertToFormat(QImage::Format_ARGB32);
    case Kind::Opaque:
        return drawn.convertToFormat(QImage::Format_RGB32);
    case Kind::Indexed:
        return toIndexed(drawn);
    }
    return QImage();
}

// Windows icon: one 64 x 64, 32-bit image, stored as a DIB (colour rows bottom-up, then the
// 1-bit AND mask) behind the ICO directory.
QImage iconImage()
{
    QImage img = canvas(64, 64);
    QPainter p(&img);
    antialias(p);
    p.setPen(Qt::NoPen);
    p.setBrush(ink::outline);
    p.drawRoundedRect(QRectF(1, 1, 62, 62), 13, 13);
    p.setBrush(ink::panel);
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 12, 12);
    paintMark(p, QPointF(32, 32), 0.62, Look::Normal);
    p.end();
    return img.convertToFormat(QImage::Format_ARGB32);
}

bool writeIcon(const QString &file)
{
    const QImage img = iconImage();
    const int w = img.width(), h = img.height();
    const int maskStride = ((w + 31) / 32) * 4;
    const quint32 dibSize = 40 + w * h * 4 + maskStride * h;

    QByteArray out;
    auto u16 = [&](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        out.append(b, 2);
    };
    auto u32 = [&](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        out.append(b, 4);
    };
    u16(0); // reserved
    u16(1); // type: icon
    u16(1); // one image
    out.append(char(w)).append(char(h)).append(char(0)).append(char(0));
    u16(1);  // planes
    u16(32); // bits per pixel
    u32(dibSize);
    u32(6 + 16); // offset of the image
    // BITMAPINFOHEADER; the height counts the colour rows and the mask rows
    u32(40);
    u32(quint32(w));
    u32(quint32(2 * h));
    u16(1);
    u16(32);
    u32(0); // BI_RGB
    u32(quint32(w * h * 4 + maskStride * h));
    u32(0);
    u32(0);
    u32(0);
    u32(0);
    for (int y = h - 1; y >= 0; --y)
        for (int x = 0; x < w; ++x)
            u32(img.pixel(x, y)); // 0xAARRGGBB, little endian: B G R A
    for (int y = h - 1; y >= 0; --y) {
        QByteArray row(maskStride, '\0');
        for (int x = 0; x < w; ++x)
            if (qAlpha(img.pixel(x, y)) == 0)
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        out.append(row);
    }

    QFile f(file);
    if (!f.open(QIODevice::WriteOnly) || f.write(out) != out.size()) {
        std::fprintf(stderr, "artgen: cannot write %s\n", qPrintable(file));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: artgen <resources directory>\n");
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    bool ok = true;
    for (const Asset &a : assets()) {
        const QImage drawn = a.draw();
        const QImage img = finish(a, drawn);
        if (img.isNull() || img.width() != a.width || img.height() != a.height) {
            std::fprintf(stderr, "artgen: %s came out wrong (size or more than 256 colours)\n",
                         a.path);
            ok = false;
            continue;
        }
        ok = save(img, root.filePath(QString::fromLatin1(a.path))) && ok;
    }
    ok = writeIcon(root.filePath(QStringLiteral("ptzpanel.ico"))) && ok;
    return ok ? 0 : 1;
}
