// SPDX-License-Identifier: GPL-3.0-or-later
// Windows-1251 encoding of page texts, from the same table the RTF reader decodes with.
#pragma once

#include <QChar>
#include <optional>

namespace ock::gen {

// The Windows-1251 byte for c, or nothing when the code page has no such character.
std::optional<unsigned char> ToCp1251(char16_t c);

} // namespace ock::gen
