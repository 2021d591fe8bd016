// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures of the title page and the primary digital channel (pages 1 and 2).
#include "PictureDrawings.h"

#include "DrawingKit.h"
#include "LessonSignals.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ock::gen {

// Draws two diagrams and returns them as images: one follows a signal from waveform through
// samples to an 8-bit code word, the other shows the chain of blocks from source to receiver with
// the channel highlighted. Vertical positions are fixed pixel values and horizontal ones are
// worked out from the width, so another height moves only the border. The painter keeps its pen,
// brush and font until they are changed, also by the local helpers, and later shapes cover earlier
// ones, so the order of the calls is part of the layout.
QImage DrawPage1(QSize size)
{
    const int w = size.width();
    QImage image = Canvas(size, QColor(250, 250, 244));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    p.setPen(Ink);
    p.setFont(Font(13, false, true));
    p.drawText(QRect(0, 8, w, 18), Qt::AlignCenter, QStringLiteral("Лабораторная работа"));
    p.setPen(Navy);
    p.setFont(Font(17, true));
    p.drawText(QRect(0, 28, w, 44), Qt::AlignCenter, QStringLiteral("«Исследование\nхарактеристик ОЦК»"));
    p.setPen(QPen(Faint, 1));
    // The half pixel centres a one-pixel pen on row 80; at a whole coordinate antialiasing would
    // spread the line over two rows at half strength.
    p.drawLine(QPointF(24, 80.5), QPointF(w - 24, 80.5));

    const double left = 20, right = w - 14;
    // Maps t from 0..1 into the plot, leaving 6 pixels free at both ends: with w = 400 the axis
    // runs from 20 to 386 and t from 26 to 380.
    auto xAt = [&](double t) { return left + 6 + t * (right - left - 12); };
    auto axes = [&](double top, double zero, double bottom) {
        p.setPen(QPen(QColor(90, 90, 90), 1));
        p.drawLine(QPointF(left, zero + 0.5), QPointF(right, zero + 0.5));
        p.drawLine(QPointF(left + 0.5, top), QPointF(left + 0.5, bottom));
    };
    auto caption = [&](double y, const QString& text) {
        p.setPen(Ink);
        p.setFont(Font(11, true));
        p.drawText(QRectF(left - 6, y, right - left + 12, 14), Qt::AlignLeft | Qt::AlignVCenter, text);
    };
    // Joins 201 points with straight segments. Image y grows downwards, so the subtraction puts
    // positive values above zero. The sample loop uses the same xAt, scale and TitleWave, which is
    // what puts the pulse tips on the curve.
    auto curve = [&](double zero, double scale) {
        QPainterPath path;
        for (int i = 0; i <= 200; ++i) {
            const double t = i / 200.0;
            const QPointF pt(xAt(t), zero - scale * TitleWave(t));
            i == 0 ? path.moveTo(pt) : path.lineTo(pt);
        }
        return path;
    };
    auto step = [&](double y) {
        const double cx = w / 2.0;
        Arrow(p, QPointF(cx, y), QPointF(cx, y + 12), QColor(120, 120, 120), 1.5);
    };

    // The analog signal.
    caption(86, QStringLiteral("Аналоговый сигнал"));
    const double zeroA = 127, scale = 21;
    axes(102, zeroA, 150);
    p.setPen(QPen(Signal, 2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(curve(zeroA, scale));
    step(154);

    // Its samples, one of them followed to its code word.
    constexpr int samples = 12;
    constexpr int marked = 1;
    caption(169, QStringLiteral("Отсчёты (АИМ), fд = 8 кГц"));
    const double zeroB = 210;
    axes(185, zeroB, 233);
    p.setPen(QPen(QColor(235, 175, 175), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(curve(zeroB, scale));
    for (int k = 0; k < samples; ++k) {
        // Samples sit in the middle of twelve equal slots, so none falls on the vertical axis: k =
        // 0 gives about 0.042, k = 11 about 0.958.
        const double t = (k + 0.5) / samples;
        const double x = xAt(t);
        const double y = zeroB - scale * TitleWave(t);
        const QColor colour = k == marked ? Marked : Pulse;
        p.setPen(QPen(colour, 2.2, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(QPointF(x, zeroB + 0.5), QPointF(x, y));
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(QPointF(x, y), 2.6, 2.6);
    }
    step(237);

    // The marked sample's code word as a unipolar pulse train.
    caption(252, QStringLiteral("Кодовое слово ИКМ, 8 бит"));
    // Repeats the loop's formula for k = marked, (1 + 0.5) / 12 = 0.125, so the bits belong to the
    // highlighted pulse. The two must change together.
    const auto bits = ALawWord(TitleWave((marked + 0.5) / samples) / 0.95);
    // Eight cells take 176 pixels, so w = 400 gives x0 = 112. Below a width of 216, x0 would fall
    // left of the axis and the train would start backwards.
    const double zeroC = 304, high = 280, cell = 22, x0 = (w - 8 * cell) / 2.0;
    axes(268, zeroC, 308);
    QPainterPath train;
    train.moveTo(left, zeroC);
    for (int i = 0; i < 8; ++i) {
        const double xa = x0 + i * cell;
        const double level = bits[static_cast<std::size_t>(i)] ? high : zeroC;
        // Carries the previous level to the start of the cell before the vertical edge. Equal
        // neighbours get an edge of zero length, so 1, 1, 0 becomes one pulse two cells wide and
        // then a fall. In the first cell this draws the baseline from the axis.
        train.lineTo(xa, train.currentPosition().y());
        train.lineTo(xa, level);
        train.lineTo(xa + cell, level);
    }
    train.lineTo(x0 + 8 * cell, zeroC);
    train.lineTo(right, zeroC);
    p.setPen(QPen(Marked, 2.2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPath(train);
    p.setPen(Ink);
    p.setFont(Font(12, true));
    for (int i = 0; i < 8; ++i)
        p.drawText(QRectF(x0 + i * cell, 309, cell, 15), Qt::AlignCenter,
                   QString::number(bits[static_cast<std::size_t>(i)]));

    p.setPen(QPen(Faint, 1));
    p.drawLine(QPointF(24, 331.5), QPointF(w - 24, 331.5));
    p.setPen(Navy);
    p.setFont(Font(22, true));
    p.drawText(QRect(0, 336, w, 28), Qt::AlignCenter, QStringLiteral("64 кбит/с"));
    p.setPen(Ink);
    p.setFont(Font(12));
    p.drawText(QRect(0, 364, w, 18), Qt::AlignCenter, QStringLiteral("8 кГц × 8 бит = 64 кбит/с"));

    p.setPen(QPen(QColor(150, 165, 150), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, w - 1, size.height() - 1));
    return image;
}

// One block of the diagram: its place in image pixels and its label, where a line feed starts a
// new line.
struct Box {
    QRectF rect;
    QString text;
};

// The channel is the coder-to-decoder path of one signal; the line between
// carries the group signal of all 32 time slots, so the multiplexer and the
// demultiplexer sit inside the highlighted channel, not beside it.
QImage DrawPage2(QSize size)
{
    const double w = size.width();
    QImage image = Canvas(size, QColor(252, 252, 248));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // Boxes are sized with this font's metrics and drawBox must write with the same font, or the
    // labels no longer fit their padding.
    const QFont boxFont = Font(11);
    const QFontMetricsF fm(boxFont);
    const double margin = 8, boxH = 36, pad = 8;
    auto widthOf = [&](const QString& text) {
        double widest = 0;
        for (const QString& line : text.split(u'\n'))
            widest = std::max(widest, fm.horizontalAdvance(line));
        return std::ceil(widest + 2 * pad);
    };
    // Lays a row out left to right with equal gaps, the gap no wider than maxGap.
    auto row = [&](const QStringList& texts, double y, double maxGap) {
        QList<Box> boxes;
        double total = 0;
        for (const QString& t : texts)
            total += widthOf(t);
        // Shares the free width between the boxes: w = 600 and 480 pixels of boxes give 104 / 5 =
        // 20.8. If the labels need more than the row has, the gap turns negative and the boxes
        // overlap.
        const double gap = std::min(maxGap, (w - 2 * margin - total) / (texts.size() - 1));
        double x = margin;
        for (const QString& t : texts) {
            boxes.append({QRectF(x, y, widthOf(t), boxH), t});
            x += widthOf(t) + gap;
        }
        return boxes;
    };
    // The huge maxGap lets this row fill the width, so its last box ends at the right margin,
    // above the converter. Later code picks tx[4] and tx[5] by position; inserting a block means
    // changing those indices.
    const QList<Box> tx
        = row({QStringLiteral("Источник"), QStringLiteral("ФНЧ"), QStringLiteral("Дискретизатор\n(АИМ)"),
               QStringLiteral("Квантователь"), QStringLiteral("Кодер\n(ИКМ)"), QStringLiteral("Группо-\nобразование")},
              19, 1e9);
    // Caps the spacing of the receiving row, which therefore stops short of the right margin when
    // its boxes are narrower in total.
    const double gapTx = tx[1].rect.left() - tx[0].rect.right();
    // The receiving end undoes the line code before it can split the slots.
    const QString converterText = QStringLiteral("Преобразователь\nкода (HDB3)");
    const QList<Box> rx = row({QStringLiteral("Регенератор"), converterText, QStringLiteral("Разделение\nканалов"),
                               QStringLiteral("Декодер"), QStringLiteral("ФНЧ"), QStringLiteral("Получатель")},
                              135, gapTx);
    constexpr qsizetype demux = 2; // the receiving row's "Разделение каналов"
    const double converterW = widthOf(converterText);
    const Box converter{QRectF(w - margin - converterW, 77, converterW, boxH), converterText};

    // The channel, from the coder's output to the decoder's input.
    const QColor ockEdge(176, 112, 0);
    const double lineY = converter.rect.center().y();
    {
        const double xTx = (tx[4].rect.right() + tx[5].rect.left()) / 2;
        const double xRx = (rx[demux].rect.right() + rx[demux + 1].rect.left()) / 2;
        // Three rectangles touching along y = 61 and y = 129: the right part of the sending row,
        // the full-width band between the rows and the left part of the receiving row.
        // simplified() merges them into one outline; without it dashed lines would cross the
        // inside. The fill goes down before the boxes, which it would otherwise hide.
        QPainterPath area;
        area.addRect(QRectF(xTx, tx[5].rect.top() - 6, w - margin + 3 - xTx, tx[5].rect.height() + 12));
        area.addRect(QRectF(margin - 3, tx[5].rect.bottom() + 6, w - 2 * margin + 6,
                            rx[0].rect.top() - 12 - tx[5].rect.bottom()));
        area.addRect(QRectF(margin - 3, rx[0].rect.top() - 6, xRx - margin + 3, rx[0].rect.height() + 12));
        area = area.simplified();
        p.setPen(QPen(ockEdge, 1.3, Qt::DashLine));
        p.setBrush(QColor(255, 244, 205));
        p.drawPath(area);
    }

    auto drawBox = [&](const Box& b) {
        p.setPen(QPen(QColor(40, 60, 90), 1.2));
        p.setBrush(QColor(228, 238, 250));
        p.drawRoundedRect(b.rect, 3, 3);
        p.setPen(Ink);
        p.setFont(boxFont);
        p.drawText(b.rect, Qt::AlignCenter, b.text);
    };
    const QColor flow(40, 40, 40);
    auto chain = [&](const QList<Box>& boxes) {
        for (qsizetype i = 0; i < boxes.size(); ++i) {
            drawBox(boxes[i]);
            if (i > 0)
                Arrow(p, QPointF(boxes[i - 1].rect.right(), boxes[i].rect.center().y()),
                      QPointF(boxes[i].rect.left(), boxes[i].rect.center().y()), flow);
        }
    };
    chain(tx);
    chain(rx);
    drawBox(converter);
    // Using the converter's centre for both ends keeps the arrow vertical. Both boxes end at the
    // right margin, so it starts on the multiplexer's lower edge as long as half the converter's
    // width is no more than the multiplexer's width.
    const double xMux = converter.rect.center().x();
    Arrow(p, QPointF(xMux, tx[5].rect.bottom()), QPointF(xMux, converter.rect.top()), flow);

    // The other time slots join at the multiplexer and leave at the demultiplexer.
    const QColor others(120, 120, 120);
    const QFont note = Font(10, false, true);
    Arrow(p, QPointF(tx[5].rect.left() - 16, tx[5].rect.bottom() + 12),
          QPointF(tx[5].rect.left(), tx[5].rect.bottom() - 6), others, 1.1, 5);
    Write(p, QRectF(tx[5].rect.left() - 84, tx[5].rect.bottom() + 8, 66, 12), QStringLiteral("ещё 31 КИ"), note, others,
          Qt::AlignRight | Qt::AlignVCenter);
    Arrow(p, QPointF(rx[demux].rect.right() - 10, rx[demux].rect.bottom()),
          QPointF(rx[demux].rect.right() + 6, rx[demux].rect.bottom() + 14), others, 1.1, 5);
    Write(p, QRectF(rx[demux].rect.right() + 9, rx[demux].rect.bottom() + 7, 70, 12), QStringLiteral("ещё 31 КИ"), note,
          others, Qt::AlignLeft | Qt::AlignVCenter);

    // The line, run from right to left, with its regenerators.
    const double xFrom = converter.rect.left();
    const double xTo = rx[0].rect.center().x();
    p.setPen(QPen(flow, 1.5));
    p.drawLine(QPointF(xFrom, lineY), QPointF(xTo, lineY));
    Arrow(p, QPointF(xTo, lineY), QPointF(xTo, rx[0].rect.top()), flow);
    constexpr int regenerators = 3;
    const double span = xFrom - xTo;
    for (int k = 1; k <= regenerators; ++k) {
        // Splits the line into four equal parts: from 500 to 100 the triangles stand at 400, 300
        // and 200, with none at the ends.
        const double cx = xFrom - span * k / (regenerators + 1);
        // The tip points left, the way the signal runs, and the fill covers the line behind it.
        const QPolygonF triangle{QPointF(cx - 9, lineY), QPointF(cx + 9, lineY - 9), QPointF(cx + 9, lineY + 9)};
        p.setPen(QPen(QColor(40, 60, 90), 1.2));
        p.setBrush(QColor(228, 238, 250));
        p.drawPolygon(triangle);
        p.setPen(Ink);
        p.setFont(Font(9, true));
        // The text box is centred on cx + 3, the triangle's centroid, because the tip side has no
        // room for the letter.
        p.drawText(QRectF(cx - 3, lineY - 6, 12, 12), Qt::AlignCenter, QStringLiteral("Р"));
    }
    const double firstGap = span / (regenerators + 1);
    Write(p, QRectF(xTo + 12, lineY - 21, firstGap * 2.6, 15),
          QStringLiteral("Линия: групповой сигнал 2048 кбит/с, код HDB3"), Font(11, false, true), Ink,
          Qt::AlignLeft | Qt::AlignVCenter);
    Write(p, QRectF(xTo + 12, lineY + 11, firstGap * 3, 17),
          QStringLiteral("ОЦК 64 кбит/с — от выхода кодера до входа декодера"), Font(12, true), ockEdge,
          Qt::AlignLeft | Qt::AlignVCenter);

    p.setPen(QColor(70, 70, 70));
    p.setFont(Font(11, false, true));
    p.drawText(QRectF(margin, 3, 300, 14), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Передающее оборудование"));
    p.drawText(QRectF(w - margin - 300, rx.last().rect.bottom() + 5, 300, 14), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("Приёмное оборудование"));

    p.setPen(QPen(QColor(150, 165, 150), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, w - 1, size.height() - 1));
    return image;
}

} // namespace ock::gen
