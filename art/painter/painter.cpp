// Draws every picture of the program as a PNG with alpha into the folder
// given on the command line; make-art turns some of them into GIF.
// Built and run when the artwork is regenerated (make-art), and by the
// build for the larger sizes of the program icon.

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QString>
#include <QTransform>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

// The program's palette.
const QColor navy(0x1c, 0x2c, 0x5e);
const QColor link(45, 69, 131);
const QColor light(240, 251, 255);
const QColor blue(0x3d, 0x78, 0xc8);
const QColor sky(0x8e, 0xbd, 0xeb);
const QColor pale(0xd4, 0xea, 0xfa);
const QColor orange(0xf0, 0x96, 0x2a);
const QColor red(0xd0, 0x4a, 0x3c);
const QColor green(0x3f, 0x9e, 0x5e);
const QColor white(Qt::white);

QString outDir;

using Drawing = std::function<void(QPainter&)>;

void save(const QString& name, int w, int h, const Drawing& draw) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        draw(p);
    }
    if (!img.save(outDir + "/" + name)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(name));
        std::exit(1);
    }
}

QLinearGradient vertical(qreal top, qreal bottom, const QColor& a, const QColor& b) {
    QLinearGradient g(0, top, 0, bottom);
    g.setColorAt(0, a);
    g.setColorAt(1, b);
    return g;
}

QFont font(qreal pixels, bool bold, const char* family = "DejaVu Sans") {
    QFont f(QString::fromLatin1(family));
    f.setPixelSize(qRound(pixels));
    f.setBold(bold);
    f.setHintingPreference(QFont::PreferFullHinting);
    return f;
}

// --- the telephone handset, in a box of 100 by 100, upright ---------------

QPainterPath handset() {
    // Lying as on its cradle: the handle arched above, the ear and mouth
    // cups below its two ends. Centred in the box.
    QPainterPath h;
    h.moveTo(8, 44);
    h.quadTo(6, 22, 20, 12);
    h.quadTo(50, 0, 80, 12);
    h.quadTo(94, 22, 92, 44);
    h.quadTo(92, 52, 84, 52);
    h.lineTo(68, 52);
    h.quadTo(62, 52, 63, 45);
    h.quadTo(64, 34, 60, 30);
    h.quadTo(50, 24, 40, 30);
    h.quadTo(36, 34, 37, 45);
    h.quadTo(38, 52, 32, 52);
    h.lineTo(16, 52);
    h.quadTo(8, 52, 8, 44);
    h.closeSubpath();
    return QTransform::fromTranslate(0, 22).map(h);
}

void drawHandset(QPainter& p, const QRectF& box, qreal angle, const QBrush& fill) {
    p.save();
    p.translate(box.center());
    p.rotate(angle);
    p.scale(box.width() / 100.0, box.height() / 100.0);
    p.translate(-50, -50);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(handset());
    p.restore();
}

// --- the program icon -----------------------------------------------------

void programIcon(QPainter& p, int size) {
    const qreal s = size;
    const qreal r = s * 0.2;
    QRectF tile(0.5, 0.5, s - 1, s - 1);
    p.setPen(QPen(navy, 1));
    p.setBrush(vertical(0, s, QColor(0x5c, 0x9c, 0xe6), link));
    p.drawRoundedRect(tile, r, r);
    // A soft gloss on the upper half.
    QPainterPath gloss;
    gloss.addRoundedRect(QRectF(1.5, 1.5, s - 3, s * 0.48), r * 0.8, r * 0.8);
    p.setPen(Qt::NoPen);
    p.setBrush(vertical(0, s * 0.5, QColor(255, 255, 255, 90), QColor(255, 255, 255, 10)));
    p.drawPath(gloss);
    const qreal m = s * 0.1;
    drawHandset(p, QRectF(m, m, s - 2 * m, s - 2 * m), -135, white);
}

// --- bottom buttons ------------------------------------------------------

void arrowArc(QPainter& p, const QPointF& c, qreal radius, qreal from, qreal span, qreal width,
              const QColor& colour) {
    // An arc stroke that ends in a triangular head pointing along its travel.
    QRectF box(c.x() - radius, c.y() - radius, 2 * radius, 2 * radius);
    QPainterPath arc;
    arc.arcMoveTo(box, from);
    arc.arcTo(box, from, span);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::FlatCap));
    p.drawPath(arc);

    const qreal end = qDegreesToRadians(from + span);
    const QPointF tip(c.x() + radius * std::cos(end), c.y() - radius * std::sin(end));
    // Tangent in screen coordinates in the direction of travel.
    const qreal dir = span > 0 ? 1 : -1;
    const QPointF tangent(-std::sin(end) * dir, -std::cos(end) * dir);
    const QPointF normal(std::cos(end), -std::sin(end));
    const qreal head = width * 1.45;
    QPolygonF tri;
    tri << tip + tangent * head * 1.3 << tip + normal * head << tip - normal * head;
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPolygon(tri);
}

void reloadIcon(QPainter& p) {
    const QPointF c(16, 16);
    arrowArc(p, c, 9.5, 105, 140, 3.8, link);
    arrowArc(p, c, 9.5, 285, 140, 3.8, blue);
}

void page(QPainter& p, const QRectF& r, int lines) {
    const qreal fold = r.width() * 0.3;
    QPainterPath sheet;
    sheet.moveTo(r.topLeft());
    sheet.lineTo(r.right() - fold, r.top());
    sheet.lineTo(r.right(), r.top() + fold);
    sheet.lineTo(r.bottomRight());
    sheet.lineTo(r.bottomLeft());
    sheet.closeSubpath();
    p.setPen(QPen(link, 1));
    p.setBrush(vertical(r.top(), r.bottom(), white, light));
    p.drawPath(sheet);
    QPainterPath corner;
    corner.moveTo(r.right() - fold, r.top());
    corner.lineTo(r.right() - fold, r.top() + fold);
    corner.lineTo(r.right(), r.top() + fold);
    p.setBrush(pale);
    p.drawPath(corner);
    p.setPen(QPen(sky, 1));
    const qreal step = (r.height() - fold - 3) / (lines + 1);
    for (int i = 1; i <= lines; ++i) {
        const qreal y = std::floor(r.top() + fold + step * i) + 0.5;
        p.drawLine(QPointF(r.left() + 3, y), QPointF(r.right() - 3, y));
    }
}

void pencil(QPainter& p, const QPointF& tip, qreal length, qreal width, qreal angle) {
    // Drawn pointing right from the tip, then turned.
    p.save();
    p.translate(tip);
    p.rotate(angle);
    const qreal h = width / 2;
    const qreal point = width * 1.2;
    QPolygonF wood;
    wood << QPointF(0, 0) << QPointF(point, -h) << QPointF(point, h);
    p.setPen(QPen(QColor(0x7a, 0x52, 0x2a), 0.8));
    p.setBrush(QColor(0xf3, 0xd9, 0xa8));
    p.drawPolygon(wood);
    p.setPen(Qt::NoPen);
    p.setBrush(navy);
    p.drawPolygon(QPolygonF() << QPointF(0, 0) << QPointF(point * 0.35, -h * 0.35)
                              << QPointF(point * 0.35, h * 0.35));
    QRectF body(point, -h, length - point - width * 0.9, width);
    p.setPen(QPen(QColor(0xa8, 0x5a, 0x10), 0.8));
    QLinearGradient g(0, -h, 0, h);
    g.setColorAt(0, QColor(0xff, 0xc4, 0x5c));
    g.setColorAt(1, orange);
    p.setBrush(g);
    p.drawRect(body);
    QRectF band(body.right(), -h, width * 0.35, width);
    p.setBrush(QColor(0xb8, 0xc4, 0xd4));
    p.drawRect(band);
    QRectF rubber(band.right(), -h, width * 0.55, width);
    p.setBrush(QColor(0xe8, 0x7d, 0x8a));
    p.drawRoundedRect(rubber, 1, 1);
    p.restore();
}

void editIcon(QPainter& p) {
    page(p, QRectF(4.5, 2.5, 20, 26), 5);
    pencil(p, QPointF(12, 27), 22, 5.5, -50);
}

void aboutIcon(QPainter& p) {
    QRadialGradient g(QPointF(12, 10), 20);
    g.setColorAt(0, QColor(0x78, 0xb0, 0xf0));
    g.setColorAt(1, link);
    p.setPen(QPen(navy, 1));
    p.setBrush(g);
    p.drawEllipse(QRectF(2.5, 2.5, 27, 27));
    p.setPen(Qt::NoPen);
    p.setBrush(white);
    p.drawEllipse(QRectF(14, 7, 4.4, 4.4));
    QPainterPath stem;
    stem.addRoundedRect(QRectF(14.2, 13, 4, 12), 1.2, 1.2);
    stem.addRect(QRectF(12, 13, 3, 2.2));
    stem.addRect(QRectF(12, 22.8, 8.4, 2.2));
    p.drawPath(stem.simplified());
}

void exitIcon(QPainter& p) {
    // A door frame with the door ajar and an arrow leaving through it.
    p.setPen(QPen(navy, 1));
    p.setBrush(vertical(3, 29, QColor(0xe6, 0xf1, 0xfb), pale));
    p.drawRect(QRectF(5.5, 3.5, 15, 25));
    QPolygonF door;
    door << QPointF(5.5, 3.5) << QPointF(14.5, 6.5) << QPointF(14.5, 31) << QPointF(5.5, 28.5);
    p.setBrush(vertical(3, 30, QColor(0x5c, 0x8e, 0xd8), link));
    p.drawPolygon(door);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xff, 0xd0, 0x70));
    p.drawEllipse(QRectF(11.4, 16.2, 2.2, 2.2));
    // Arrow.
    QPolygonF arrow;
    arrow << QPointF(16, 14) << QPointF(23, 14) << QPointF(23, 9.5) << QPointF(30.5, 16.5)
          << QPointF(23, 23.5) << QPointF(23, 19) << QPointF(16, 19);
    p.setPen(QPen(QColor(0x8a, 0x2a, 0x20), 1));
    p.setBrush(vertical(9, 24, QColor(0xf0, 0x70, 0x5c), red));
    p.drawPolygon(arrow);
}

void helpIcon(QPainter& p) {
    QRadialGradient g(QPointF(6, 5), 10);
    g.setColorAt(0, QColor(0x78, 0xb0, 0xf0));
    g.setColorAt(1, link);
    p.setPen(QPen(navy, 1));
    p.setBrush(g);
    p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    p.setPen(white);
    p.setFont(font(12, true));
    p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("?"));
}

void findIcon(QPainter& p) {
    // A magnifying glass, 21 by 19.
    p.setPen(QPen(QColor(0x6a, 0x44, 0x1c), 3.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(12.5, 11.5), QPointF(17.5, 16.5));
    QRadialGradient g(QPointF(6, 5), 8);
    g.setColorAt(0, white);
    g.setColorAt(1, QColor(0xb4, 0xd8, 0xf6));
    p.setPen(QPen(link, 1.8));
    p.setBrush(g);
    p.drawEllipse(QRectF(2, 1, 11, 11));
    p.setPen(QPen(QColor(255, 255, 255, 220), 1.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(4.2, 3.2, 6.6, 6.6), 100 * 16, 70 * 16);
}

// --- tree node pictures: a closed book and an open one --------------------

void bookClosed(QPainter& p) {
    p.setPen(QPen(navy, 1));
    p.setBrush(white);
    p.drawRect(QRectF(3.5, 2.5, 10, 12));
    p.setBrush(vertical(1, 14, QColor(0x5c, 0x96, 0xe0), link));
    p.drawRect(QRectF(2.5, 1.5, 10, 12));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1c, 0x2c, 0x5e));
    p.drawRect(QRectF(3, 2, 2, 11));
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawRect(QRectF(7, 4, 4, 1));
}

void bookOpen(QPainter& p) {
    p.setPen(QPen(navy, 1));
    p.setBrush(link);
    QPolygonF cover;
    cover << QPointF(0.5, 3.5) << QPointF(8, 5) << QPointF(15.5, 3.5) << QPointF(15.5, 13.5)
          << QPointF(8, 15) << QPointF(0.5, 13.5);
    p.drawPolygon(cover);
    p.setBrush(white);
    QPolygonF left;
    left << QPointF(1.5, 2.5) << QPointF(8, 4) << QPointF(8, 13.5) << QPointF(1.5, 12.2);
    QPolygonF right;
    right << QPointF(14.5, 2.5) << QPointF(8, 4) << QPointF(8, 13.5) << QPointF(14.5, 12.2);
    p.setPen(QPen(link, 1));
    p.drawPolygon(left);
    p.drawPolygon(right);
    p.setPen(QPen(sky, 1));
    for (int i = 0; i < 3; ++i) {
        const qreal y = 6.5 + 2 * i;
        p.drawLine(QPointF(3, y - 0.6), QPointF(6.5, y + 0.2));
        p.drawLine(QPointF(9.5, y + 0.2), QPointF(13, y - 0.6));
    }
}

// --- the four product icons ----------------------------------------------

void calendarIcon(QPainter& p, const QRectF& r) {
    const qreal head = r.height() * 0.28;
    p.setPen(QPen(navy, 1));
    p.setBrush(vertical(r.top(), r.bottom(), white, light));
    p.drawRoundedRect(r, 2, 2);
    QPainterPath top;
    top.addRoundedRect(QRectF(r.left(), r.top(), r.width(), head + 2), 2, 2);
    p.setBrush(vertical(r.top(), r.top() + head, QColor(0xf0, 0x70, 0x5c), red));
    p.drawPath(top);
    p.setPen(Qt::NoPen);
    p.setBrush(white);
    p.drawRect(QRectF(r.left() + 1, r.top() + head, r.width() - 2, 2));
    // Rings.
    p.setPen(QPen(QColor(0x66, 0x70, 0x80), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(r.left() + r.width() * 0.3, r.top() - 1.5),
               QPointF(r.left() + r.width() * 0.3, r.top() + 3));
    p.drawLine(QPointF(r.left() + r.width() * 0.7, r.top() - 1.5),
               QPointF(r.left() + r.width() * 0.7, r.top() + 3));
    // Days: 4 columns by 3 rows, one marked; whole pixels keep them crisp.
    p.setPen(Qt::NoPen);
    const int gx = int(std::floor(r.left())) + 2, gy = int(std::floor(r.top() + head)) + 5;
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col) {
            const bool marked = row == 1 && col == 2;
            p.setBrush(marked ? QBrush(orange) : QBrush(QColor(0x9c, 0xc2, 0xe8)));
            p.drawRect(QRect(gx + col * 5, gy + row * 4, 4, 3));
        }
}

void coin(QPainter& p, const QRectF& r, const QColor& inner, const QColor& outer,
          const QString& sign) {
    QRadialGradient g(r.topLeft() + QPointF(r.width() * 0.35, r.height() * 0.3), r.width() * 0.75);
    g.setColorAt(0, inner);
    g.setColorAt(1, outer);
    p.setPen(QPen(outer.darker(160), 1));
    p.setBrush(g);
    p.drawEllipse(r);
    p.setPen(QPen(outer.darker(125), 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(r.adjusted(2, 2, -2, -2));
    p.setPen(outer.darker(190));
    p.setFont(font(r.height() * 0.62, true));
    p.drawText(r, Qt::AlignCenter, sign);
}

void converterIcon(QPainter& p, const QRectF& r) {
    const qreal d = r.height() * 0.62;
    coin(p, QRectF(r.left() + 0.5, r.top() + 0.5, d, d), QColor(0xd8, 0xf2, 0xd8), green,
         QStringLiteral("$"));
    coin(p, QRectF(r.right() - d - 0.5, r.bottom() - d - 0.5, d, d), QColor(0xff, 0xf0, 0xc0),
         QColor(0xe0, 0x9a, 0x20), QString::fromUtf8("\u20bd"));
    // Exchange arrows between the coins.
    arrowArc(p, QPointF(r.left() + r.width() * 0.72, r.top() + r.height() * 0.3), r.width() * 0.2,
             90, -80, 1.8, link);
    arrowArc(p, QPointF(r.left() + r.width() * 0.28, r.top() + r.height() * 0.72), r.width() * 0.2,
             270, -80, 1.8, link);
}

void envelopeIcon(QPainter& p, const QRectF& r) {
    // An envelope with its postal-code boxes.
    QRectF body(r.left() + 0.5, r.top() + r.height() * 0.18, r.width() - 1, r.height() * 0.66);
    p.setPen(QPen(navy, 1));
    p.setBrush(vertical(body.top(), body.bottom(), white, QColor(0xe4, 0xf0, 0xfa)));
    p.drawRoundedRect(body, 1.5, 1.5);
    QPolygonF flap;
    flap << body.topLeft() << QPointF(body.center().x(), body.top() + body.height() * 0.5)
         << body.topRight();
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(link, 1));
    p.drawPolyline(flap);
    // Stamp.
    QRectF stamp(body.right() - 8, body.top() + 2.5, 6, 7);
    p.setPen(QPen(QColor(0xa0, 0x3a, 0x2e), 0.8));
    p.setBrush(QColor(0xf0, 0x80, 0x6a));
    p.drawRect(stamp);
    // The six digit boxes of the postal code.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xe8, 0x78, 0x6a));
    const int bx = int(std::floor(body.left())) + 3, by = int(std::floor(body.bottom())) - 6;
    for (int i = 0; i < 6; ++i)
        p.drawRect(QRect(bx + i * 4, by, 3, 4));
}

void notebookIcon(QPainter& p, const QRectF& r) {
    QRectF cover(r.left() + 3.5, r.top() + 1.5, r.width() - 9, r.height() - 3);
    p.setPen(QPen(navy, 1));
    p.setBrush(vertical(cover.top(), cover.bottom(), QColor(0x66, 0xa6, 0x72), green.darker(130)));
    p.drawRoundedRect(cover, 2, 2);
    // Label on the cover.
    QRectF label(cover.left() + 6, cover.top() + 5, cover.width() - 10, 8);
    p.setPen(QPen(QColor(0x2c, 0x5a, 0x34), 0.8));
    p.setBrush(QColor(0xf6, 0xf2, 0xe0));
    p.drawRect(label);
    p.setPen(QPen(sky.darker(130), 0.8));
    p.drawLine(QPointF(label.left() + 2, label.center().y()),
               QPointF(label.right() - 2, label.center().y()));
    // Spiral.
    p.setPen(QPen(QColor(0x70, 0x78, 0x88), 1.4));
    p.setBrush(Qt::NoBrush);
    for (qreal y = cover.top() + 3; y < cover.bottom() - 1; y += 4)
        p.drawArc(QRectF(cover.left() - 3, y, 6, 3), 0, 360 * 16);
    pencil(p, QPointF(r.right() - 6.5, r.bottom() - 2), 22, 4.4, -82);
}

// --- the close button of the About window ---------------------------------

void closeButton(QPainter& p, bool active) {
    QRectF r(0.5, 0.5, 70, 17);
    if (active) {
        p.setPen(QPen(navy, 1));
        p.setBrush(vertical(0, 18, QColor(0x5c, 0x8e, 0xd8), link));
    } else {
        p.setPen(QPen(QColor(0x8e, 0xa8, 0xd0), 1));
        p.setBrush(vertical(0, 18, white, pale));
    }
    p.drawRoundedRect(r, 4, 4);
    const QColor ink = active ? white : link;
    // A small cross, then the word.
    p.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9, 6), QPointF(14, 11));
    p.drawLine(QPointF(14, 6), QPointF(9, 11));
    p.setPen(ink);
    p.setFont(font(10, true));
    p.drawText(QRectF(18, 0, 48, 17), Qt::AlignCenter, QString::fromUtf8("Закрыть"));
}

// --- the About background -------------------------------------------------

void dial(QPainter& p, const QPointF& c, qreal radius) {
    // A rotary dial: the ring, ten finger holes with their digits, the stop.
    QRadialGradient ring(c - QPointF(radius * 0.3, radius * 0.4), radius * 1.4);
    ring.setColorAt(0, QColor(0xfa, 0xfd, 0xff));
    ring.setColorAt(1, QColor(0xb8, 0xd6, 0xf2));
    p.setPen(QPen(QColor(0x7c, 0xa2, 0xd6), 2));
    p.setBrush(ring);
    p.drawEllipse(c, radius, radius);
    const qreal holeR = radius * 0.15;
    const qreal orbit = radius * 0.72;
    p.setFont(font(holeR * 1.05, true));
    for (int i = 0; i < 10; ++i) {
        // As on a real dial: 1 at two o'clock, on anticlockwise to 0 at five.
        const qreal a = qDegreesToRadians(32.0 + 29.5 * i);
        const QPointF h(c.x() + orbit * std::cos(a), c.y() - orbit * std::sin(a));
        p.setPen(QPen(QColor(0x7c, 0xa2, 0xd6), 1.4));
        p.setBrush(vertical(h.y() - holeR, h.y() + holeR, QColor(0xe2, 0xef, 0xfb), white));
        p.drawEllipse(h, holeR, holeR);
        p.setPen(link);
        p.drawText(QRectF(h.x() - holeR, h.y() - holeR, 2 * holeR, 2 * holeR), Qt::AlignCenter,
                   QString::number((i + 1) % 10));
    }
    // Centre disc.
    p.setPen(QPen(QColor(0x7c, 0xa2, 0xd6), 1.5));
    p.setBrush(vertical(c.y() - radius * 0.4, c.y() + radius * 0.4, white, pale));
    p.drawEllipse(c, radius * 0.4, radius * 0.4);
    // Finger stop.
    const qreal s = qDegreesToRadians(-22.0);
    const QPointF a(c.x() + radius * 0.62 * std::cos(s), c.y() - radius * 0.62 * std::sin(s));
    const QPointF b(c.x() + radius * 1.02 * std::cos(s), c.y() - radius * 1.02 * std::sin(s));
    p.setPen(QPen(link, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(a, b);
}

void waves(QPainter& p, const QPointF& c, qreal from, qreal step, int count, qreal startAngle,
           qreal span) {
    for (int i = 0; i < count; ++i) {
        const qreal r = from + step * i;
        QColor col = blue;
        col.setAlpha(110 - i * 25);
        p.setPen(QPen(col, 3, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), int(startAngle * 16), int(span * 16));
    }
}

void cord(QPainter& p, const QPointF& from, const QPointF& via, const QPointF& to) {
    // A coiled cord: small loops rolled along a smooth curve.
    QPainterPath path;
    const int steps = 600;
    const qreal loops = 15, radius = 5.5;
    for (int i = 0; i <= steps; ++i) {
        const qreal t = qreal(i) / steps;
        const QPointF base = (1 - t) * (1 - t) * from + 2 * (1 - t) * t * via + t * t * to;
        QPointF d = 2 * (1 - t) * (via - from) + 2 * t * (to - via);
        d /= std::hypot(d.x(), d.y());
        const QPointF n(-d.y(), d.x());
        const qreal phase = 2 * M_PI * loops * t;
        const QPointF pt = base + n * radius * std::sin(phase) + d * radius * 0.8 * std::cos(phase);
        if (i == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0x6c, 0x8c, 0xc8), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
}

void mutedProducts(QPainter& p) {
    // The product icons as faint marks; the hover pictures light them up.
    QImage layer(500, 300, QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter q(&layer);
        q.setRenderHint(QPainter::Antialiasing);
        calendarIcon(q, QRectF(11 + 2.5, 62 + 3.5, 22, 25));
        converterIcon(q, QRectF(55, 62, 32, 30));
        envelopeIcon(q, QRectF(103, 62, 30, 30));
        notebookIcon(q, QRectF(146, 61, 32, 32));
    }
    QImage grey = layer.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < grey.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            const int g = qGray(line[x]);
            // Towards the link colour, light.
            const int r = 150 + (g * 100) / 255, gg = 165 + (g * 85) / 255,
                      b = 200 + (g * 55) / 255;
            line[x] = qRgba(r, gg, b, qAlpha(line[x]) * 0.75);
        }
    }
    p.drawImage(0, 0, grey);
}

void aboutBackground(QPainter& p) {
    // Light and quiet on the left where the labels lie; the motif on the right.
    QLinearGradient base(0, 0, 500, 0);
    base.setColorAt(0, QColor(0xfb, 0xfe, 0xff));
    base.setColorAt(0.5, light);
    base.setColorAt(1, QColor(0xd8, 0xec, 0xfb));
    p.fillRect(QRect(0, 0, 500, 300), base);

    // A large pale disc behind the motif.
    QRadialGradient glow(QPointF(400, 150), 230);
    glow.setColorAt(0, QColor(0xc4, 0xe0, 0xf8, 200));
    glow.setColorAt(0.7, QColor(0xdc, 0xee, 0xfc, 120));
    glow.setColorAt(1, QColor(0xf0, 0xfb, 0xff, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(QPointF(400, 150), 230, 230);

    // Title band.
    p.setPen(link);
    p.setFont(font(34, true));
    p.drawText(QPointF(12, 38), QStringLiteral("Telvarix"));
    p.setPen(QColor(0x5a, 0x70, 0xa4));
    p.setFont(font(11, false));
    p.drawText(QPointF(14, 53), QString::fromUtf8("справочник телефонных кодов"));

    // A fine rule between the products and the texts.
    QLinearGradient rule(12, 0, 250, 0);
    rule.setColorAt(0, QColor(0x8e, 0xa8, 0xd0, 200));
    rule.setColorAt(1, QColor(0x8e, 0xa8, 0xd0, 0));
    p.fillRect(QRectF(12, 98, 238, 1), rule);
    p.fillRect(QRectF(12, 268, 238, 1), rule);

    mutedProducts(p);

    cord(p, QPointF(353, 98), QPointF(298, 190), QPointF(322, 302));
    dial(p, QPointF(404, 192), 90);
    waves(p, QPointF(446, 52), 42, 11, 3, 15, 60);
    QLinearGradient hs(0, 0, 0, 110);
    hs.setColorAt(0, QColor(0x56, 0x80, 0xcc));
    hs.setColorAt(1, link);
    drawHandset(p, QRectF(334, -6, 140, 140), 0, hs);
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The build draws the program icon in the menu sizes larger than the
    // committed ones: painter --program-icon OUTDIR SIZE... writes
    // telvarixSIZE.png for each.
    if (argc >= 4 && QByteArray(argv[1]) == "--program-icon") {
        outDir = QString::fromLocal8Bit(argv[2]);
        for (int i = 3; i < argc; ++i) {
            bool ok = false;
            const int size = QByteArray(argv[i]).toInt(&ok);
            if (!ok || size < 16 || size > 1024) {
                std::fprintf(stderr, "painter: not an icon size: %s\n", argv[i]);
                return 2;
            }
            save(QStringLiteral("telvarix%1.png").arg(size), size, size,
                 [size](QPainter& p) { programIcon(p, size); });
        }
        return 0;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: painter OUTDIR | painter --program-icon OUTDIR SIZE...\n");
        return 2;
    }
    outDir = QString::fromLocal8Bit(argv[1]);

    for (int size : {16, 32, 48})
        save(QStringLiteral("telvarix%1.png").arg(size), size, size,
             [size](QPainter& p) { programIcon(p, size); });
    save("reload32.png", 32, 32, reloadIcon);
    save("edit32.png", 32, 32, editIcon);
    save("about32.png", 32, 32, aboutIcon);
    save("exit32.png", 32, 32, exitIcon);
    save("help16.png", 16, 16, helpIcon);
    save("find.png", 21, 19, findIcon);
    save("node0.png", 16, 16, bookClosed);
    save("node1.png", 16, 16, bookOpen);
    save("product1.png", 28, 30, [](QPainter& p) { calendarIcon(p, QRectF(2.5, 3.5, 22, 25)); });
    save("product2.png", 32, 30, [](QPainter& p) { converterIcon(p, QRectF(0, 0, 32, 30)); });
    save("product3.png", 30, 30, [](QPainter& p) { envelopeIcon(p, QRectF(0, 0, 30, 30)); });
    save("product4.png", 32, 32, [](QPainter& p) { notebookIcon(p, QRectF(0, 0, 32, 32)); });
    save("close.png", 71, 18, [](QPainter& p) { closeButton(p, false); });
    save("close_active.png", 71, 18, [](QPainter& p) { closeButton(p, true); });
    save("about.png", 500, 300, aboutBackground);
    return 0;
}
