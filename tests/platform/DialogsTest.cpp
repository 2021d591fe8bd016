// SPDX-License-Identifier: GPL-3.0-or-later
#include "Dialogs.h"
#include "TestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdlib>

using namespace ock;

// Checks how messages are worded, shortened and placed on the screen. The text tests call the
// wording functions directly, and the handler test collects boxes in a recorder. The two geometry
// tests clear the hook so that a real modal box opens, and a timer queued beforehand copies what
// it needs from the box and closes it. Their checks run on those copies once the blocking call has
// returned and a hook is installed again.
TEST(ErrorBox, AddsAFullStopOnlyAfterALetterOrDigit)
{
    // The Cyrillic row shows that a letter of any script counts, not only ASCII; closing quotes,
    // question marks and empty text stay unchanged.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"Floating point division by zero", "Floating point division by zero."},
        {"'abc' is not a valid integer value", "'abc' is not a valid integer value."},
        {"ends with 7", "ends with 7."},
        {"Ошибка ввода", "Ошибка ввода."},
        {"Already ended.", "Already ended."},
        {"Cannot open file \"страница 2.rtf\"", "Cannot open file \"страница 2.rtf\""},
        {"question?", "question?"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorBoxText(QString::fromUtf8(c.in)), QString::fromUtf8(c.out));
}

TEST(Guarded, ReportsTheErrorAndStopsTheHandlerThere)
{
    ocktest::BoxRecorder boxes;
    int steps = 0;
    Guarded([&] {
        ++steps;
        throw EZeroDivide();
        ++steps; // never reached
    });
    Guarded([&] { throw std::runtime_error("plain library error"); });
    Guarded([&] { ++steps; });
    // The first handler counts once before it throws, the second not at all, the third once: 2
    // shows that an error ends its own handler but not the later ones.
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(boxes.Texts(), QStringList({"Floating point division by zero.", "plain library error."}));
    for (const auto& box : boxes.boxes)
        EXPECT_EQ(box.first, TBoxKind::Error);
}

TEST(ApplicationTitle, IsTheProgramNameUpToItsFirstFullStop)
{
    // The test binary is "ocklab-platform-tests" (".exe" elsewhere): the title drops the extension.
    EXPECT_EQ(ApplicationTitle(), QStringLiteral("ocklab-platform-tests"));
}

TEST(MessageBox, IsCentredOnTheScreenOnceItsTextIsLaidOutAndCannotBeMinimized)
{
    // A real box this time, not the suite's recorder; it is looked at and closed
    // from inside its own event loop. The frame, where there is one, is what is centred.
    ock::SetBoxHook(nullptr);
    // The program's boxes come up over one of its windows, whose frame tells the box's.
    QWidget window;
    window.show();
    QApplication::setActiveWindow(&window);
    const QString longText = QStringLiteral("Для дальнейшей работы программы ОБЯЗАТЕЛЬНО необходимо проквантовать "
                                            "сигнал. Нажмите кнопку \"OK\" для ввода шага квантования.");
    QRect seen;
    Qt::WindowFlags flags;
    // Queued before the box opens, because ShowMessage returns only after the box is closed; the
    // zero timer fires inside the box's own loop.
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        // Without a box the rectangle stays null, which the assertion below reports.
        if (!box)
            return;
        seen = box->frameGeometry();
        flags = box->windowFlags();
        box->close();
    });
    ShowMessage(longText);
    // Comes before the assertion, since a failed ASSERT leaves the test at once and would skip it.
    ocktest::InstallFailingBoxHook();
    ASSERT_FALSE(seen.isNull()) << "no box was shown";
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // One pixel is allowed for odd differences: a 401-pixel box on a 1920-pixel screen has margins
    // of 759 and 760.
    EXPECT_LE(std::abs(seen.center().x() - screen.center().x()), 1) << seen.x() << "," << seen.y();
    EXPECT_LE(std::abs(seen.center().y() - screen.center().y()), 1) << seen.x() << "," << seen.y();
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
}

TEST(MessageBox, ShowsAWordTooLongForItCutInItsMiddle)
{
    const QString digits = QString(1'000'000, u'7');
    struct TCase {
        const char* what;
        QString text;
        QString shown;
    };
    const QString ellipsis(QChar(0x2026));
    // The long word keeps 39 characters in front and 40 behind, quotes included, so with the
    // ellipsis it takes 80. The 2000-character text keeps 999 and the ellipsis, 1000 in all.
    const TCase cases[] = {
        {"short words stay", QStringLiteral("'12,5' is not a valid floating point value"),
         QStringLiteral("'12,5' is not a valid floating point value")},
        {"a pasted answer of a million digits", QStringLiteral("'") + digits + QStringLiteral("' is not a valid value"),
         QStringLiteral("'") + QString(38, u'7') + ellipsis + QString(39, u'7')
             + QStringLiteral("' is not a valid value")},
        {"line breaks are kept", QStringLiteral("a\n\nb"), QStringLiteral("a\n\nb")},
        {"a long text of short words is cut at its end", QStringLiteral("word ").repeated(400),
         QStringLiteral("word ").repeated(400).left(999) + ellipsis},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(BoxShownText(c.text), c.shown);
    }
}

// However long its text, the box is wholly on the screen with its OK button.
TEST(MessageBox, StaysWhollyOnTheScreen)
{
    ock::SetBoxHook(nullptr);
    QWidget window;
    window.show();
    QApplication::setActiveWindow(&window);
    QRect seen;
    QString label;
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box)
            return;
        seen = box->frameGeometry();
        // The box may hold several labels, so the longest text is taken as the message.
        for (const QLabel* l : box->findChildren<QLabel*>())
            if (l->text().size() > label.size())
                label = l->text();
        box->close();
    });
    ShowErrorBox(QStringLiteral("'") + QString(1'000'000, u'7')
                 + QStringLiteral("' is not a valid floating point value"));
    ocktest::InstallFailingBoxHook();
    ASSERT_FALSE(seen.isNull()) << "no box was shown";
    // The available area leaves out space reserved for taskbars, so this is stricter than fitting
    // the full screen.
    EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(seen))
        << seen.x() << "," << seen.y() << " " << seen.width() << "x" << seen.height();
    EXPECT_LT(label.size(), 200);
    // An empty label would also pass the length check; the ellipsis proves that the shortened
    // message was found.
    EXPECT_TRUE(label.contains(QChar(0x2026)));
}
