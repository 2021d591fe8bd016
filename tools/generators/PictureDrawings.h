// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing of every generated picture, one file a chapter of the lesson;
// Pictures.cpp's table says where each one goes.
#pragma once

#include <QImage>
#include <QSize>

namespace ock::gen {

// Pages 1 and 2 (TitlePictures.cpp)
QImage DrawPage1(QSize size);
QImage DrawPage2(QSize size);

// Pages 3 to 7: the test signal and its sampling (SamplingPictures.cpp)
QImage DrawPage3e(QSize size);
QImage DrawPage3(QSize size);
QImage DrawPage4Up(QSize size);
QImage DrawPage4Down(QSize size);
QImage DrawPage5e(QSize size);
QImage DrawPage6e(QSize size);
QImage DrawPage7(QSize size);

// Pages 9 to 12: quantization and the codes (CodingPictures.cpp)
QImage DrawPage9Up(QSize size);
QImage DrawPage10Up(QSize size);
QImage DrawPage10Down(QSize size);
QImage DrawPage11Up(QSize size);
QImage DrawPage12Up(QSize size);
QImage DrawPage12Down(QSize size);

// Pages 13 to 17: the line and reception (ReceptionPictures.cpp)
QImage DrawPage13Up(QSize size);
QImage DrawPage14Up(QSize size);
QImage DrawPage14Down(QSize size);
QImage DrawPage15Up(QSize size);
QImage DrawPage16Up(QSize size);
QImage DrawPage16Down(QSize size);
QImage DrawPage17e(QSize size);

// The windows' backgrounds (WindowBackgrounds.cpp)
QImage DrawSignalWindowBackground(QSize size);
QImage DrawResponseWindowBackground(QSize size);
QImage DrawReceptionWindowBackground(QSize size);
QImage DrawBackground(QSize size);

} // namespace ock::gen
