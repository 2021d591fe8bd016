// SPDX-License-Identifier: GPL-3.0-or-later
// A restless student on the real lesson: thousands of random clicks, keys and
// texts on whatever window is in front, through every page and every window,
// with the lesson state checked after each of them. The generator has a fixed
// seed, so a run that fails fails the same way again.
#include "AChHUnit.h"
#include "AHUnit.h"
#include "ClassUnit.h"
#include "EnterDeltaUnit.h"
#include "EnterFdUnit.h"
#include "EnterSignalUnit.h"
#include "ErrorUnit.h"
#include "LessonFiles.h"
#include "MainUnit.h"
#include "ProgramSupport.h"
#include "Screen.h"
#include "TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <vector>

using namespace ock;

namespace {

// What a student might type into a field: numbers as meant, with either
// separator, blanks, signs and exponents, words in both alphabets, nothing at all,
// numbers far out of range and special values a C library would accept.
const std::vector<QString> Texts = {
    QString(),
    QStringLiteral("1"),
    QStringLiteral("2"),
    QStringLiteral("3"),
    QStringLiteral("5"),
    QStringLiteral("7"),
    QStringLiteral("8"),
    QStringLiteral("9"),
    QStringLiteral("0"),
    QStringLiteral("-1"),
    QStringLiteral("1.5"),
    QStringLiteral("1,5"),
    QStringLiteral("0.5"),
    QStringLiteral("0,75"),
    QStringLiteral(" 6 "),
    QStringLiteral("+4"),
    QStringLiteral("2e0"),
    QStringLiteral("8E-0"),
    QStringLiteral("7.9999999999999999999"),
    QStringLiteral("8.0000000000000000001"),
    QStringLiteral("1.99999999999999999999"),
    QStringLiteral("1e4000"),
    QStringLiteral("-1e5000"),
    QStringLiteral("1e-99999"),
    QStringLiteral("99999999999999999999999"),
    QStringLiteral("4294967296"),
    QStringLiteral("$FF"),
    QStringLiteral("0x7"),
    QStringLiteral("255"),
    QStringLiteral("256"),
    QStringLiteral("300"),
    QStringLiteral("nan"),
    QStringLiteral("inf"),
    QStringLiteral("-INF"),
    QStringLiteral("abc"),
    QStringLiteral("пять"),
    QStringLiteral("Ответ: 2"),
    QStringLiteral("1 000"),
    QStringLiteral("1..2"),
    QStringLiteral("--3"),
    QStringLiteral("e5"),
    QStringLiteral("."),
    QStringLiteral(","),
    QStringLiteral("\t"),
    QStringLiteral("٣"),
    QStringLiteral("１"),
};

const std::vector<int> Keys = {Qt::Key_Tab,   Qt::Key_Backtab, Qt::Key_Return, Qt::Key_Enter,     Qt::Key_Escape,
                               Qt::Key_Space, Qt::Key_Up,      Qt::Key_Down,   Qt::Key_Left,      Qt::Key_Right,
                               Qt::Key_Home,  Qt::Key_End,     Qt::Key_Delete, Qt::Key_Backspace, Qt::Key_PageDown};

template <class T> std::vector<T*> Visible(QWidget* window)
{
    std::vector<T*> out;
    for (T* w : window->findChildren<T*>())
        if (w->isVisibleTo(window) && w->isEnabled())
            out.push_back(w);
    return out;
}

class Monkey {
public:
    explicit Monkey(int actions) : left_(actions)
    {
        ock::SetBoxHook([this](TBoxKind kind, const QString& text) {
            ++boxCount_;
            if (kind == TBoxKind::Error)
                ++errorCount_;
            if (text.trimmed().isEmpty())
                ADD_FAILURE() << "an empty " << (kind == TBoxKind::Error ? "error" : "message") << " box after "
                              << done_ << " actions";
        });
        ocktest::StartProgram();
    }

    ~Monkey()
    {
        ocktest::StopProgram();
        ocktest::InstallFailingBoxHook();
    }

    Monkey(const Monkey&) = delete;
    Monkey& operator=(const Monkey&) = delete;

    // Runs until the actions are used up or an invariant breaks.
    void Run()
    {
        ScheduleStep();
        loop_.exec();
    }

    int Done() const { return done_; }
    int Failures() const { return failures_; }
    int Boxes() const { return boxCount_; }
    int ErrorBoxes() const { return errorCount_; }
    int Restarts() const { return restarts_; }
    const std::set<int>& Pages() const { return pages_; }
    const std::set<std::string>& Windows() const { return windows_; }

private:
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }

    // One of them at random; none when there are none.
    template <class T> T* PickOne(const std::vector<T*>& items)
    {
        return items.empty() ? nullptr : items[std::size_t(Pick(int(items.size())))];
    }

    // Each step posts the next before it acts, so the next one runs in whatever
    // event loop the action opens (a modal window's own) and acts on the window
    // in front. A repeating timer would not do: Qt does not fire a timer again
    // while its own handler is still running.
    void ScheduleStep()
    {
        QTimer::singleShot(0, &context_, [this] { Step(); });
    }

    void Step()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (left_ <= 0 || failures_ > 0) {
            // Wind down: close the open windows from the innermost out, then stop.
            if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                ScheduleStep();
                dialog->reject();
                return;
            }
            loop_.quit();
            return;
        }
        ScheduleStep();
        // The student ended the program through the test; start it again.
        if (!modal && !MainForm->isVisible()) {
            ocktest::StopProgram();
            ocktest::StartProgram();
            ++restarts_;
        }
        --left_;
        QWidget* window = modal;
        if (!window)
            window = ErrorForm->isVisible() && Pick(3) == 0 ? static_cast<QWidget*>(ErrorForm) : MainForm;
        windows_.insert(window->metaObject()->className());
        // The student's click on a window brings it to the front; keys go to the active window.
        if (QApplication::activeWindow() != window) {
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
            QApplication::setActiveWindow(window);
#else
            window->activateWindow();
#endif
        }
        Act(window);
        ++done_;
        Check();
    }

    void Act(QWidget* window)
    {
        switch (Pick(10)) {
        case 0:
        case 1:
        case 2:
        case 3:
            ClickButton(window);
            break;
        case 4:
        case 5:
            TypeIntoEdit(window);
            break;
        case 6:
            PressKey(window);
            break;
        case 7:
            // The page buttons most of all, so the run goes through every page.
            if (window == MainForm) {
                QPushButton* page = Pick(4) == 0 ? MainForm->PredPageButton : MainForm->NextPageButton;
                if (page->isVisible())
                    QTest::mouseClick(page, Qt::LeftButton);
            } else {
                ClickButton(window);
            }
            break;
        case 8:
            // The page's own experiment, which the page buttons would otherwise crowd out.
            if (window == MainForm) {
                auto buttons = Visible<QPushButton>(MainForm);
                std::erase_if(buttons, [](QPushButton* b) {
                    return b == MainForm->PredPageButton || b == MainForm->NextPageButton;
                });
                if (QPushButton* button = PickOne(buttons)) {
                    QTest::mouseClick(button, Qt::LeftButton);
                    break;
                }
            }
            TypeIntoEdit(window);
            break;
        case 9:
            // The close box of a modal window.
            if (auto* dialog = qobject_cast<QDialog*>(window); dialog && dialog->isModal() && Pick(3) == 0)
                dialog->reject();
            else
                ClickButton(window);
            break;
        }
    }

    void ClickButton(QWidget* window)
    {
        if (QAbstractButton* button = PickOne(Visible<QAbstractButton>(window)))
            QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    }

    // Clicks into a field and types there; the keys go where the focus is,
    // which a range check may have kept in another field.
    void TypeIntoEdit(QWidget* window)
    {
        QLineEdit* edit = PickOne(Visible<QLineEdit>(window));
        if (!edit)
            return;
        QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, edit->rect().center());
        QWidget* focus = QApplication::focusWidget();
        if (!focus || focus->window() != window)
            return;
        if (Pick(4) != 0) {
            QTest::keyClick(focus, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(focus, Qt::Key_Backspace);
        }
        QString text = Texts[std::size_t(Pick(int(Texts.size())))];
        if (Pick(10) == 0)
            text = text.repeated(1 + Pick(40));
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(focus, &press);
            QApplication::sendEvent(focus, &release);
        }
        if (Pick(3) != 0 && QApplication::focusWidget())
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }

    void PressKey(QWidget* window)
    {
        const Qt::Key key = Qt::Key(Keys[std::size_t(Pick(int(Keys.size())))]);
        if (QWidget* focus = QApplication::focusWidget(); focus && focus->window() == window)
            QTest::keyClick(focus, key);
    }

    // What holds whatever the student does.
    void Check()
    {
        auto fail = [this](const std::string& what) {
            ADD_FAILURE() << what << " after " << done_ << " actions (page " << int(PageNumber) << ")";
            ++failures_;
        };
        if (PageNumber < 1 || PageNumber > PageCount)
            fail("page number " + std::to_string(PageNumber));
        else
            pages_.insert(PageNumber);
        if (!Signal)
            return fail("no signal object");
        if (Signal->SampleCount > 15)
            fail("sample count " + std::to_string(Signal->SampleCount));
        if (Signal->LevelCount > 16)
            fail("level count " + std::to_string(Signal->LevelCount));
        // The range checks keep the fields within 2..8 kHz and 0.5..1 mV; what is stored follows.
        if (!(Signal->Fd >= 1 && Signal->Fd <= 4))
            fail("sampling frequency " + std::to_string(Signal->Fd));
        if (!(Signal->Delta >= 0.65 - 1e-12 && Signal->Delta <= 1.3 + 1e-12))
            fail("quantization step " + std::to_string(Signal->Delta));
        if (QuestionNumber < 1 || QuestionNumber > QuestionCount)
            fail("question number " + std::to_string(QuestionNumber));
    }

    // Any seed reaches every page and window in these many actions but the
    // rare one whose walk reaches page 17 only with a broken variant.
    std::mt19937 random_{1u};
    QObject context_;
    QEventLoop loop_;
    int left_ = 0;
    int done_ = 0;
    int failures_ = 0;
    int boxCount_ = 0;
    int errorCount_ = 0;
    int restarts_ = 0;
    std::set<int> pages_;
    std::set<std::string> windows_;
};

TEST(Monkey, ThousandsOfRandomActionsKeepTheLessonStateSound)
{
    const QString saved = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(QStringLiteral(OCK_SOURCE_DIR "/lesson")));
    SetScreenWidthOverride(640);
    {
        Monkey monkey(4000);
        monkey.Run();
        EXPECT_EQ(monkey.Failures(), 0);
        EXPECT_EQ(monkey.Done(), 4000);
        // The run reached every page and every window, so the checks above covered them.
        EXPECT_EQ(monkey.Pages().size(), std::size_t(PageCount));
        for (const char* window : {"ock::TMainForm", "ock::TEnterSignalForm", "ock::TEnterFdForm",
                                   "ock::TEnterDeltaForm", "ock::TAChHForm", "ock::TAHForm", "ock::TErrorForm"})
            EXPECT_EQ(monkey.Windows().count(window), 1u) << window;
        std::printf("monkey: %d actions, %d boxes (%d errors), %d restarts\n", monkey.Done(), monkey.Boxes(),
                    monkey.ErrorBoxes(), monkey.Restarts());
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    SetScreenWidthOverride(std::nullopt);
    QDir::setCurrent(saved);
}

} // namespace
