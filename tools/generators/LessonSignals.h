// SPDX-License-Identifier: GPL-3.0-or-later
// The signals and codes the lesson pictures show: the program's own test
// signal, sampling and levels, taken from the model, and the curves and line
// codes the pages draw beside them.
#pragma once

#include <QList>

#include <array>

namespace ock::gen {

// The program's test signal at a plot column, in pixels above the zero line.
double ColumnSignal(int variant, int column);

// The same at any x: between whole columns from the program's three sines.
double TestSignal(int variant, double x);

// The columns at which the program samples for a typed frequency of 2..8, the
// instants inside its window of columns 33 to 220.
QList<int> SampleColumns(int typed);

// The program's quantization levels for a typed step in mV, in pixels, from 0 up.
QList<int> ProgramLevels(double typedStep);

double Gauss(double x);

// The title page's wave over t = 0..1.
double TitleWave(double t);

// A smooth stand-in for a speech signal over t = 0..1.
double Speech(double t);

// A-law code word of a sample in -1..1 (sign bit 1 for a positive sample, then
// three bits of segment and four of step), before the inversion of even bits
// that the line adds.
std::array<int, 8> ALawWord(double x);

// The AMI code of a bit sequence: marks alternate +1 and -1, spaces are 0.
QList<int> Ami(const QList<int>& bits);

} // namespace ock::gen
