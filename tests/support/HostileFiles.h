// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures built to cost the program: shared by the tests of the limits, the
// reader and the lesson-folder checker.
#pragma once

#include "QtPrinters.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QList>
#include <gtest/gtest.h>

#include <random>
#include <utility>

namespace ocktest {

inline QByteArray Encoded(const QImage& image, const char* format, bool progressive = false)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setProgressiveScanWrite(progressive);
    EXPECT_TRUE(writer.write(image)) << writer.errorString();
    return bytes;
}

// A picture with detail in it, so that its scans hold data.
inline QImage Noise(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    std::mt19937 random(7u);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, random() & 0xFFFFFF);
    return image;
}

// A progressive JPEG with one of its scans repeated until it has scans in all.
inline QByteArray JpegWithScans(int scans)
{
    const QByteArray jpeg = Encoded(Noise(64, 64), "jpeg", true);
    // Each scan runs from its marker to the next marker that is not inside
    // its entropy-coded data.
    QList<std::pair<qsizetype, qsizetype>> found;
    qsizetype i = 2;
    while (i + 3 < jpeg.size()) {
        const auto marker = static_cast<unsigned char>(jpeg[i + 1]);
        if (marker == 0xD9)
            break;
        const qsizetype next
            = i + 2
              + ((qsizetype(static_cast<unsigned char>(jpeg[i + 2])) << 8) | static_cast<unsigned char>(jpeg[i + 3]));
        if (marker != 0xDA) {
            i = next;
            continue;
        }
        qsizetype end = next;
        while (end + 1 < jpeg.size()) {
            const auto after = static_cast<unsigned char>(jpeg[end + 1]);
            if (static_cast<unsigned char>(jpeg[end]) == 0xFF && after != 0 && (after < 0xD0 || after > 0xD7))
                break;
            ++end;
        }
        found.append({i, end});
        i = end;
    }
    EXPECT_GT(found.size(), 2);
    EXPECT_LE(found.size(), scans);
    const auto [from, to] = found.last();
    const QByteArray scan = jpeg.mid(from, to - from);
    return jpeg.left(to) + scan.repeated(scans - int(found.size())) + jpeg.mid(to);
}

} // namespace ocktest
