// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's tests: a lesson folder of small pages and one-colour
// pictures, the program started on it, and what the student sees of the window.
// Shared by the page, experiment and final-test files; a named namespace, as
// GoogleTest holds one fixture class to each test suite across files.
#pragma once

#include "MainUnit.h"

#include "AChHUnit.h"
#include "AHUnit.h"
#include "EnterDeltaUnit.h"
#include "EnterFdUnit.h"
#include "EnterSignalUnit.h"
#include "ErrorUnit.h"
#include "LessonFiles.h"
#include "ProgramSupport.h"
#include "Screen.h"
#include "TestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QMap>
#include <QRect>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <ostream>

namespace ocktest {

using namespace ock;

inline QByteArray PageRtf(const char* cp1251Text)
{
    return QByteArray("{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fcharset204 Arial;}}\\f0 ") + cp1251Text
           + "\\par}";
}

// The lesson's messages that ask for a missing stage.
const QString QuantizeFirst = QStringLiteral(
    "Для дальнейшей работы программы ОБЯЗАТЕЛЬНО необходимо проквантовать сигнал. Нажмите кнопку \"ОК\" для ввода "
    "шага квантования.");
const QString CodeFirst = QStringLiteral(
    "Для дальнейшей работы программы ОБЯЗАТЕЛЬНО необходимо закодировать сигнал.Нажмите кнопку \"ОК\" для "
    "автоматического кодирования.");

// What a student sees of the window: which controls are up, where, and the text area's colour.
struct Screenshot {
    QMap<QString, QRect> visible;
    TColor richColour = 0;
    QString title;
    QString text;
    bool operator==(const Screenshot&) const = default;
};

inline void PrintTo(const Screenshot& s, std::ostream* os)
{
    *os << s.title << " colour " << std::hex << s.richColour << std::dec << " text '" << s.text << "'";
    for (auto it = s.visible.cbegin(); it != s.visible.cend(); ++it)
        *os << "\n  " << it.key() << " " << it.value().x() << "," << it.value().y() << " " << it.value().width() << "x"
            << it.value().height();
}

class MainWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteFile(dir.Path("страница 1.rtf"), PageRtf("Title page \\'d2\\'e8\\'f2\\'f3\\'eb"));
        WriteFile(dir.Path("страница 2.rtf"), PageRtf("Second page"));
        for (int question = 2; question <= 15; ++question)
            WriteFile(dir.Path(QStringLiteral("вопрос %1.rtf").arg(question)),
                      PageRtf(QByteArray("Question ") + QByteArray::number(question)));
        for (int page = 3; page <= 18; ++page)
            WriteFile(dir.Path(QStringLiteral("страница %1.rtf").arg(page)),
                      PageRtf(QByteArray("Page ") + QByteArray::number(page)));
        // Every page picture, filling its room but for three smaller ones, as a
        // teacher's may be; neighbours differ in colour, so a picture shown in
        // the wrong slot shows.
        const QMap<QString, QSize> smaller = {{PagePictureName(TPagePicture::Page1), {200, 300}},
                                              {PagePictureName(TPagePicture::Page2), {500, 150}},
                                              {PagePictureName(TPagePicture::Page14Down), {250, 150}}};
        const QColor colours[] = {Qt::blue,       Qt::red,  Qt::darkGreen, Qt::darkCyan, Qt::darkMagenta,
                                  Qt::darkYellow, Qt::gray, Qt::darkBlue,  Qt::darkRed};
        std::size_t next = 0;
        for (const TPicturePlace& place : PagePicturePlaces()) {
            const QSize size = smaller.value(place.Name, place.Room);
            WriteJpeg(dir.Path(place.Name), size, colours[next++ % std::size(colours)]);
        }
        SetScreenWidthOverride(640);
    }

    void TearDown() override
    {
        StopProgram();
        SetScreenWidthOverride(std::nullopt);
    }

    // The program as main() starts it, on this folder's lesson.
    void Start()
    {
        StartProgram();
        form = MainForm;
    }

    void GoTo(int page)
    {
        while (PageNumber < page)
            QTest::mouseClick(form->NextPageButton, Qt::LeftButton);
        while (PageNumber > page)
            QTest::mouseClick(form->PredPageButton, Qt::LeftButton);
    }

    // Straight to a page that needs the quantization and the code, on a
    // signal that has neither: the page's own forced step, its window left as
    // it opens and its messages taken, as on the way through pages 9 and 11.
    void JumpTo(int page)
    {
        ocktest::BoxRecorder boxes;
        WhenModalOpens([](QWidget*) {});
        PageNumber = static_cast<std::uint8_t>(page);
        form->Main();
    }

    // The window as the student sees it; which button has the focus aside.
    QImage Pixels() const
    {
        if (QWidget* focused = QApplication::focusWidget())
            focused->clearFocus();
        return form->grab().toImage();
    }

    // Runs the steps on the next modal window to open, then closes it by its close box.
    static void WhenModalOpens(std::function<void(QWidget*)> steps)
    {
        QTimer::singleShot(0, [steps] {
            QWidget* modal = QApplication::activeModalWidget();
            ASSERT_NE(modal, nullptr);
            steps(modal);
            if (modal->isVisible())
                static_cast<QDialog*>(modal)->reject();
        });
    }

    Screenshot Look() const
    {
        Screenshot s;
        for (QWidget* w : form->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (!w->isHidden())
                s.visible.insert(w->objectName(), w->geometry());
        s.richColour = form->RichEdit->Color();
        s.title = form->windowTitle();
        s.text = form->RichEdit->toPlainText().trimmed();
        return s;
    }

    WorkingDir dir;
    TMainForm* form = nullptr; // the main window of the program Start started
};

} // namespace ocktest
