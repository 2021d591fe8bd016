// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer entry: any bytes through the RTF reader, then the document walked and
// laid out at the width of the page text view, as the program shows it.
//
// With OCK_FUZZ_MODE=paint the document is also painted, a page box at a time
// over its first screens, so that inputs whose layout or painting takes long
// (one unbroken line, many large pictures) are found; that mode is meant for
// larger inputs (-max_len) and libFuzzer's -timeout catches the slow ones.
#include "Limits.h"
#include "RtfReader.h"

#include <QAbstractTextDocumentLayout>
#include <QByteArray>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

bool painting = false;

// What the reader must take for RTF: the data after an optional UTF-8 byte order
// mark and blanks starts with "{\rtf".
bool StartsAsRtf(const QByteArray& bytes)
{
    qsizetype i = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n'))
        ++i;
    return bytes.mid(i).startsWith("{\\rtf");
}

void Paint(QTextDocument& doc)
{
    // The page box is 505 x 209; five of its screens are as far as a student
    // scrolls at once.
    QImage page(505, 209, QImage::Format_RGB32);
    const qreal height = doc.documentLayout()->documentSize().height();
    for (int screen = 0; screen < 5 && screen * 209 < height; ++screen) {
        page.fill(Qt::white);
        QPainter painter(&page);
        painter.translate(0, -screen * 209);
        doc.drawContents(&painter, QRectF(0, screen * 209, 505, 209));
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    painting = qgetenv("OCK_FUZZ_MODE") == "paint";
    // Decoder warnings about broken embedded pictures are expected by the thousand.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtFatalMsg)
            std::fprintf(stderr, "%s\n", qUtf8Printable(message));
    });
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QTextDocument doc;
    ock::TRtfNotes notes;
    ock::ReadRtf(bytes, doc, &notes);
    doc.setTextWidth(505);
    (void)doc.documentLayout()->documentSize();
    if (painting)
        Paint(doc);

    // What the reader promises whatever the input.
    if (notes.UnclosedGroups < 0 || notes.PicturesShown < 0 || notes.PicturesLeftOut < 0)
        std::abort();
    if (notes.IsRtf != StartsAsRtf(bytes))
        std::abort();
    if (notes.PicturesShown > ock::limits::MaxPagePictures)
        std::abort();
    if (notes.PicturesTooLarge + notes.PicturesOverPageLimit > notes.PicturesLeftOut)
        std::abort();
    // The same bytes read again give the same text.
    QTextDocument again;
    ock::ReadRtf(bytes, again);
    if (again.toRawText() != doc.toRawText())
        std::abort();
    return 0;
}
