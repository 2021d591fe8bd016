// SPDX-License-Identifier: GPL-3.0-or-later
#include "QtPrinters.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QMetaEnum>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <cstdio>
#include <ostream>

namespace {

// A byte array longer than this shows its start and its size: a failed
// comparison of two encoded pictures would otherwise fill the log.
constexpr qsizetype ShownBytes = 256;

// With bytes set, c is one raw byte and anything from 0x80 up becomes hex; otherwise c is a whole
// code point and printable non-ASCII text stays readable.
void PrintEscaped(char32_t c, std::ostream& os, bool bytes)
{
    switch (c) {
    case U'"':
        os << "\\\"";
        return;
    case U'\\':
        os << "\\\\";
        return;
    case U'\n':
        os << "\\n";
        return;
    case U'\r':
        os << "\\r";
        return;
    case U'\t':
        os << "\\t";
        return;
    default:
        break;
    }
    char code[12];
    if (c < 0x20 || c == 0x7F || (bytes && c >= 0x80))
        std::snprintf(code, sizeof code, "\\x%02X", unsigned(c));
    else if (c >= 0x80 && c < 0xA0)
        std::snprintf(code, sizeof code, "\\u%04X", unsigned(c));
    else {
        os << QString::fromUcs4(&c, 1).toStdString();
        return;
    }
    os << code;
}

// The colour model a colour is held in, where it is not plain RGB: colours in
// different models compare unequal even when their RGB values agree.
const char* ModelName(const QColor& colour)
{
    // Equality includes the model, and converting a colour to the model it already has changes
    // nothing, so a match names its model. An invalid colour also converts to itself and would
    // match here, so callers must rule it out first.
    if (colour == colour.toHsv())
        return "HSV";
    if (colour == colour.toCmyk())
        return "CMYK";
    if (colour == colour.toHsl())
        return "HSL";
    if (colour == colour.toExtendedRgb())
        return "extended RGB";
    return nullptr;
}

} // namespace

void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"';
    // UCS-4 joins surrogate pairs, so a character beyond U+FFFF arrives whole.
    for (char32_t c : text.toUcs4())
        PrintEscaped(c, *os, false);
    *os << '"';
}

// Items go through the QString overload, so a comma inside one stays within its quotes: { "a, b",
// "c" }. An empty list prints {}.
void PrintTo(const QStringList& list, std::ostream* os)
{
    *os << '{';
    for (qsizetype i = 0; i < list.size(); ++i) {
        *os << (i ? ", " : " ");
        PrintTo(list[i], os);
    }
    *os << (list.isEmpty() ? "}" : " }");
}

void PrintTo(const QByteArray& bytes, std::ostream* os)
{
    *os << '"';
    // The cast to unsigned char below keeps a negative char from widening into a huge code point.
    for (qsizetype i = 0; i < bytes.size() && i < ShownBytes; ++i)
        PrintEscaped(static_cast<unsigned char>(bytes[i]), *os, true);
    *os << '"';
    if (bytes.size() > ShownBytes)
        *os << "... (" << bytes.size() << " bytes)";
}

void PrintTo(const QRect& rect, std::ostream* os)
{
    *os << "QRect(" << rect.x() << ", " << rect.y() << ", " << rect.width() << ", " << rect.height() << ')';
}

void PrintTo(const QSize& size, std::ostream* os) { *os << "QSize(" << size.width() << ", " << size.height() << ')'; }

void PrintTo(const QPoint& point, std::ostream* os) { *os << "QPoint(" << point.x() << ", " << point.y() << ')'; }

void PrintTo(const QColor& colour, std::ostream* os)
{
    if (!colour.isValid()) {
        *os << "QColor(invalid)";
        return;
    }
    // Pure red held as HSV prints QColor(255, 0, 0) as HSV, which tells it from the RGB red it
    // fails to equal.
    const QColor rgb = colour.toRgb();
    *os << "QColor(" << rgb.red() << ", " << rgb.green() << ", " << rgb.blue();
    if (rgb.alpha() != 255)
        *os << ", alpha " << rgb.alpha();
    *os << ')';
    if (const char* model = ModelName(colour))
        *os << " as " << model;
}

void PrintTo(const QImage& image, std::ostream* os)
{
    if (image.isNull()) {
        *os << "QImage(null)";
        return;
    }
    // valueToKey returns null for a value without a name, and a null char pointer must not be
    // streamed.
    const char* format = QMetaEnum::fromType<QImage::Format>().valueToKey(image.format());
    *os << "QImage(" << image.width() << 'x' << image.height() << ", " << (format ? format : "?") << ')';
}

// Unlike PrintTo, this leaves control characters unescaped.
std::ostream& operator<<(std::ostream& os, const QString& text) { return os << text.toStdString(); }
