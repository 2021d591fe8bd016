// SPDX-License-Identifier: GPL-3.0-or-later
// The report's title page as a teacher writes it for the lesson folder: the
// university, department, discipline, teacher and the lab's number, lines of
// "Ключ: значение" in UTF-8.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace ock {

// "титульный лист.txt"
inline QString TitlePageFileName() { return QStringLiteral("титульный лист.txt"); }

// An empty value is not printed.
struct TTitlePage {
    QString University; // Вуз
    QString Department; // Кафедра
    QString Discipline; // Дисциплина
    QString Teacher; // Преподаватель
    QString WorkNumber; // Работа №
};

// A title line is a line of a title page: a longer value is a slip (a paragraph
// pasted in), and it would spread over the report's first page.
constexpr int MaxTitleValueChars = 200;

// The keys, as a teacher writes them.
QStringList TitlePageKeys();

// Reads a title page; what the program cannot take as meant is passed over
// and, for ocklab-lint, described in problems, one line a problem, each
// naming its line of the file. A byte order mark is passed over.
TTitlePage ParseTitlePage(const QByteArray& bytes, QStringList* problems = nullptr);

} // namespace ock
