// SPDX-License-Identifier: GPL-3.0-or-later
#include "Cp1251.h"

#include "CodePages.h"

#include <QHash>

namespace ock::gen {

// Encodes one UTF-16 unit as a code page byte: ASCII passes straight through, and the rest is
// looked up in a table built once, on the first call that needs it, by decoding each byte from
// 0x80 to 0xFF.
std::optional<unsigned char> ToCp1251(char16_t c)
{
    if (c < 0x80)
        return static_cast<unsigned char>(c);
    // The reverse of the reader's own table, so writing and reading agree.
    static const QHash<char16_t, unsigned char> bytes = [] {
        QHash<char16_t, unsigned char> map;
        for (int b = 0x80; b <= 0xFF; ++b) {
            const char byte = static_cast<char>(b);
            const QString text = DecodeCodePage(QByteArrayView(&byte, 1), LessonCodePage);
            // Bytes without a character stay out of the table, so U+FFFD itself gets no byte.
            if (text.size() == 1 && text[0] != QChar::ReplacementCharacter)
                map.insert(text[0].unicode(), static_cast<unsigned char>(b));
        }
        return map;
    }();
    const auto it = bytes.constFind(c);
    if (it == bytes.cend())
        return std::nullopt;
    return *it;
}

} // namespace ock::gen
