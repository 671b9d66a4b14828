/*
 * Paints the icons with QPainter in one coordinate grid of 32 by 32 units, so the same numbers
 * serve both pixmap densities. picture_icon prepares a transparent pixmap for each density, calls
 * the drawing function for the picture and adds the result to one QIcon. The open and save
 * pictures exist in a text and a binary form that differ in what draw_content puts on the sheet or
 * label. Shapes are painted back to front, so the order of the calls decides what covers what.
 */
#include "converter/pictures.h"

#include <QFont>
#include <QPainter>
#include <QPixmap>

namespace korvane {

namespace {

// The coordinates in the drawing functions are written for this size and do not scale with it.
constexpr int kSize = 32;

// What a sheet or label shows: ruled lines for text, "01" for binary data.
enum class Content { kText, kBinary };

// Leaves its own pen, and for binary its font, set on the painter, so callers set theirs again
// before they draw on.
void draw_content(QPainter& p, const QRectF& area, Content content, const QColor& ink) {
    if (content == Content::kBinary) {
        QFont font(QStringLiteral("DejaVu Sans Mono"));
        font.setStyleHint(QFont::Monospace);
        font.setBold(true);
        // The cast drops the fraction: the folder's area, 13 high, gives 10.4 and so a font of 10
        // pixels.
        font.setPixelSize(static_cast<int>(area.height() * 0.8));
        p.setFont(font);
        p.setPen(ink);
        p.drawText(area, Qt::AlignCenter, QStringLiteral("01"));
        return;
    }
    p.setPen(QPen(ink, 1.5));
    const int lines = 3;
    for (int i = 0; i < lines; ++i) {
        // The lines divide the height into equal gaps. For the folder's area, top 5 and height 13,
        // they lie at 8.25, 11.5 and 14.75; the last one stops at the middle, like the end of a
        // paragraph.
        const qreal y = area.top() + area.height() * (i + 1) / (lines + 1);
        const qreal right = i == lines - 1 ? area.center().x() : area.right();
        p.drawLine(QPointF(area.left(), y), QPointF(right, y));
    }
}

void draw_folder_with_sheet(QPainter& p, Content content) {
    // Sheet standing in the folder.
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(Qt::white);
    // Coordinates ending in .5 centre the pen, one unit wide, on a pixel, which keeps upright and
    // level edges sharp despite antialiasing.
    p.drawRect(QRectF(8.5, 3.5, 17, 18));
    draw_content(p, QRectF(10, 5, 14, 13), content, QColor(30, 60, 150));
    // Folder in front.
    p.setPen(QPen(QColor(150, 110, 20), 1));
    p.setBrush(QColor(240, 200, 80));
    p.drawPolygon(QPolygonF(
        {{2.5, 13.5}, {11.5, 13.5}, {13.5, 16.5}, {29.5, 16.5}, {27.5, 28.5}, {4.5, 28.5}}));
}

void draw_disk(QPainter& p, Content content) {
    p.setPen(QPen(QColor(20, 40, 90), 1));
    p.setBrush(QColor(50, 90, 170));
    p.drawPolygon(QPolygonF({{3.5, 3.5}, {25.5, 3.5}, {28.5, 6.5}, {28.5, 28.5}, {3.5, 28.5}}));
    // Metal shutter.
    p.setBrush(QColor(200, 205, 215));
    p.drawRect(QRectF(9.5, 3.5, 13, 8));
    // The body's colour again, so that the small rectangle looks like a hole in the shutter.
    p.setBrush(QColor(50, 90, 170));
    p.drawRect(QRectF(18.5, 5.5, 2, 4));
    // Label.
    p.setBrush(Qt::white);
    p.drawRect(QRectF(6.5, 15.5, 19, 12));
    draw_content(p, QRectF(8, 16.5, 16, 10), content, QColor(30, 60, 150));
}

void draw_exit(QPainter& p) {
    p.setPen(QPen(QColor(120, 10, 10), 1));
    p.setBrush(QColor(210, 40, 40));
    p.drawEllipse(QRectF(3.5, 3.5, 25, 25));
    p.setPen(QPen(Qt::white, 3.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(11, 11), QPointF(21, 21));
    p.drawLine(QPointF(21, 11), QPointF(11, 21));
}

void draw_contact(QPainter& p) {
    // Envelope with its flap.
    p.setPen(QPen(QColor(90, 90, 90), 1));
    p.setBrush(QColor(250, 245, 225));
    p.drawRect(QRectF(2.5, 7.5, 27, 18));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(2.5, 7.5), QPointF(16, 18), QPointF(29.5, 7.5)}));
    // The lower folds stop at y 16, just below the flap, whose edge is at about 14.9 there.
    p.drawLine(QPointF(2.5, 25.5), QPointF(12, 16));
    p.drawLine(QPointF(29.5, 25.5), QPointF(20, 16));
}

}  // namespace

QIcon picture_icon(Picture picture) {
    QIcon icon;
    // Drawn for screens of one and of two device pixels to a pixel.
    for (const int scale : {1, 2}) {
        QPixmap pixmap(kSize * scale, kSize * scale);
        // Set before the painter starts, so that it works in units of the picture: at scale 2 the
        // 64 by 64 pixmap still measures 32 by 32.
        pixmap.setDevicePixelRatio(scale);
        // A new pixmap's contents are undefined, and the shapes leave the corners uncovered.
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        switch (picture) {
            case Picture::kOpenText:
                draw_folder_with_sheet(p, Content::kText);
                break;
            case Picture::kOpenBinary:
                draw_folder_with_sheet(p, Content::kBinary);
                break;
            case Picture::kSaveText:
                draw_disk(p, Content::kText);
                break;
            case Picture::kSaveBinary:
                draw_disk(p, Content::kBinary);
                break;
            case Picture::kExit:
                draw_exit(p);
                break;
            case Picture::kContact:
                draw_contact(p);
                break;
        }
        // The painter must let go of the pixmap before the icon takes its copy.
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

}  // namespace korvane
