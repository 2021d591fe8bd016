// libFuzzer entry: any bytes through the RTF reader, then the document walked and
// laid out at the width of the page text view, as the program shows it.
#include "RtfReader.h"

#include <QAbstractTextDocumentLayout>
#include <QByteArray>
#include <QGuiApplication>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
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

    // What the reader promises whatever the input.
    if (notes.UnclosedGroups < 0 || notes.PicturesShown < 0 || notes.PicturesLeftOut < 0)
        std::abort();
    if (notes.IsRtf != bytes.startsWith("{\\rtf"))
        std::abort();
    if (notes.PicturesShown > 64)
        std::abort();
    // The same bytes read again give the same text.
    QTextDocument again;
    ock::ReadRtf(bytes, again);
    if (again.toRawText() != doc.toRawText())
        std::abort();
    return 0;
}
