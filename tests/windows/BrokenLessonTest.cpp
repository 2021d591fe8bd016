// SPDX-License-Identifier: GPL-3.0-or-later
// A lesson folder as teachers hand it over: one file cut short, emptied,
// replaced by something else, turned into a folder or locked away. The program
// names that file in one error box, leaves the page at that step and goes on;
// page texts our reader can still show are shown as far as they go.
#include "AChHUnit.h"
#include "AHUnit.h"
#include "ClassUnit.h"
#include "EnterDeltaUnit.h"
#include "EnterFdUnit.h"
#include "EnterSignalUnit.h"
#include "ErrorUnit.h"
#include "MainUnit.h"
#include "ProgramSupport.h"
#include "Screen.h"
#include "TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <random>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif
#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#endif

using namespace ock;

namespace {

enum class TDamage {
    ZeroBytes, // saved over by a crashed editor
    HalfCut, // copy cut off halfway
    HeaderCut, // copy cut off within the first bytes
    Garbage, // another file under this name (binary with a little text)
    PlainText, // a text note saved under a picture's name
    Folder, // a folder where the file should be
    Unreadable, // no read permission
    Missing,
    Pipe, // a named pipe no one writes to: opening it waits for ever
    EndlessDevice, // a link to /dev/zero: reading it never ends
};

const char* DamageName(TDamage d)
{
    switch (d) {
    case TDamage::ZeroBytes:
        return "ZeroBytes";
    case TDamage::HalfCut:
        return "HalfCut";
    case TDamage::HeaderCut:
        return "HeaderCut";
    case TDamage::Garbage:
        return "Garbage";
    case TDamage::PlainText:
        return "PlainText";
    case TDamage::Folder:
        return "Folder";
    case TDamage::Unreadable:
        return "Unreadable";
    case TDamage::Missing:
        return "Missing";
    case TDamage::Pipe:
        return "Pipe";
    case TDamage::EndlessDevice:
        return "EndlessDevice";
    }
    return "?";
}

// Text a garbage file carries, so what the view shows of it can be found.
const QByteArray GarbageMarker = "ocklab garbage marker";

QByteArray Garbage()
{
    std::mt19937 random(20240611u);
    QByteArray bytes("PK\x03\x04", 4);
    for (int i = 0; i < 300; ++i)
        bytes.append(char(random() & 0xff));
    bytes.append(' ').append(GarbageMarker).append(' ');
    for (int i = 0; i < 300; ++i)
        bytes.append(char(random() & 0xff));
    return bytes;
}

// The fixture's window set on a copy of the real lesson folder.
class BrokenLesson : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QDir lesson(QStringLiteral(OCK_SOURCE_DIR "/lesson"));
        for (const QString& name : lesson.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(lesson.filePath(name), dir.Path(name))) << name;
        SetScreenWidthOverride(640);
    }

    void TearDown() override
    {
        if (!locked.isEmpty())
            QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
#ifdef Q_OS_WIN
        if (lock_ != INVALID_HANDLE_VALUE)
            CloseHandle(lock_);
#endif
        ocktest::StopProgram();
        SetScreenWidthOverride(std::nullopt);
    }

    // Damages one lesson file; says why when this run cannot produce the damage.
    QString Damage(const QString& name, TDamage damage)
    {
        const QString path = dir.Path(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        const QByteArray original = file.readAll();
        file.close();
        auto write = [&](const QByteArray& bytes) {
            QFile out(path);
            EXPECT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(bytes);
        };
        switch (damage) {
        case TDamage::ZeroBytes:
            write({});
            break;
        case TDamage::HalfCut:
            write(original.left(original.size() / 2));
            break;
        case TDamage::HeaderCut:
            write(original.left(40));
            break;
        case TDamage::Garbage:
            write(Garbage());
            break;
        case TDamage::PlainText:
            write("This picture is still being drawn.\r\n");
            break;
        case TDamage::Folder:
            EXPECT_TRUE(QFile::remove(path));
            EXPECT_TRUE(QDir().mkpath(path));
            // A folder with something in it, as an unpacked archive would leave.
            {
                QFile inner(path + QStringLiteral("/inner.txt"));
                EXPECT_TRUE(inner.open(QIODevice::WriteOnly));
            }
            break;
        case TDamage::Unreadable:
#ifdef Q_OS_WIN
            // On Windows a file is kept from readers by another program that
            // holds it open without sharing it (an editor, an antivirus scan).
            lock_ = CreateFileW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(path).utf16()), GENERIC_READ,
                                0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            EXPECT_NE(lock_, INVALID_HANDLE_VALUE) << name;
#else
            EXPECT_TRUE(QFile::setPermissions(path, QFileDevice::Permissions{}));
            locked = path;
#endif
            // Whoever reads past permissions (root, some file systems) cannot have this damage.
            if (QFile probe(path); probe.open(QIODevice::ReadOnly))
                return QStringLiteral(
                    "this user reads files without read permission (root, or a file system without permissions)");
            break;
        case TDamage::Missing:
            EXPECT_TRUE(QFile::remove(path));
            break;
        case TDamage::Pipe:
#ifdef Q_OS_UNIX
            EXPECT_TRUE(QFile::remove(path));
            EXPECT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
            break;
#else
            return QStringLiteral("Windows keeps named pipes apart from the file system (\\\\.\\pipe\\), so no pipe "
                                  "can stand under a lesson file's name");
#endif
        case TDamage::EndlessDevice:
#ifdef Q_OS_UNIX
            EXPECT_TRUE(QFile::remove(path));
            EXPECT_TRUE(QFile::link(QStringLiteral("/dev/zero"), path));
            break;
#else
            return QStringLiteral("Windows cannot put a device under a lesson file's name; the file reader's own "
                                  "test opens the device names CON, NUL and COM1");
#endif
        }
        return {};
    }

    void Start() { ocktest::StartProgram(); }

    // Pages forward by the Next button as a student would; the quantization
    // page's button is used on the way, so the coding page asks for nothing.
    void GoTo(int page)
    {
        while (PageNumber < page) {
            if (PageNumber == 8 && Signal->LevelCount == 0) {
                QTimer::singleShot(0, [] {
                    if (QApplication::activeModalWidget() == EnterDeltaForm)
                        QTest::mouseClick(EnterDeltaForm->EnterDeltaButton, Qt::LeftButton);
                });
                QTest::mouseClick(MainForm->EnterDeltaButton, Qt::LeftButton);
                ASSERT_FALSE(EnterDeltaForm->isVisible());
            }
            const int before = PageNumber;
            QTest::mouseClick(MainForm->NextPageButton, Qt::LeftButton);
            ASSERT_EQ(PageNumber, before + 1);
        }
    }

    ocktest::WorkingDir dir;
    QString locked;
#ifdef Q_OS_WIN
    HANDLE lock_ = INVALID_HANDLE_VALUE;
#endif
};

QStringList ErrorTexts(const ocktest::BoxRecorder& boxes)
{
    QStringList out;
    for (const auto& [kind, text] : boxes.boxes)
        if (kind == TBoxKind::Error)
            out << text;
    return out;
}

// ---------------------------------------------------------------------------
// Files the program cannot open or decode: one error box naming the file, the
// page stopped at that step, the next page sound.

struct TFailingCase {
    const char* file;
    int page;
    TDamage damage;
    // A step of the page that comes after the file and must not have been done.
    const char* laterStep;
    std::function<bool()> laterStepDone;
};

void PrintTo(const TFailingCase& c, std::ostream* os) { *os << c.file << " " << DamageName(c.damage); }

class FailingFile : public BrokenLesson, public ::testing::WithParamInterface<TFailingCase> { };

TEST_P(FailingFile, OneBoxNamingTheFileThePageStopsTheProgramGoesOn)
{
    const TFailingCase& c = GetParam();
    if (const QString why = Damage(QString::fromUtf8(c.file), c.damage); !why.isEmpty())
        GTEST_SKIP() << why;
    ocktest::BoxRecorder boxes;
    Start();
    GoTo(c.page - 1);
    ASSERT_TRUE(ErrorTexts(boxes).isEmpty()) << ErrorTexts(boxes).join('\n');

    QElapsedTimer clock;
    clock.start();
    QTest::mouseClick(MainForm->NextPageButton, Qt::LeftButton);
    // Whatever the file is, the page answers at once (ctest ends a test that hangs).
    EXPECT_LT(clock.elapsed(), 3000);

    const QStringList errors = ErrorTexts(boxes);
    ASSERT_EQ(errors.size(), 1) << errors.join('\n');
    EXPECT_TRUE(errors[0].contains(QString::fromUtf8(c.file))) << errors[0];
    EXPECT_EQ(int(PageNumber), c.page);
    EXPECT_EQ(MainForm->windowTitle(), TMainForm::TitleFor(c.page));
    EXPECT_FALSE(c.laterStepDone()) << c.laterStep;

    // The program goes on: the next page opens without a word.
    QTest::mouseClick(MainForm->NextPageButton, Qt::LeftButton);
    EXPECT_EQ(int(PageNumber), c.page + 1);
    EXPECT_EQ(ErrorTexts(boxes).size(), 1) << ErrorTexts(boxes).join('\n');
    EXPECT_FALSE(MainForm->RichEdit->toPlainText().trimmed().isEmpty());
}

bool PredPageButtonShown() { return !MainForm->PredPageButton->isHidden(); }
bool LowerPictureLoaded() { return !MainForm->ImagePicDown->Picture().isNull(); }
// Page 3's lower picture stays in its control unless page 4 loads its own.
bool Page4LowerPictureLoaded()
{
    return MainForm->ImagePicDown->Picture()
           != QImage(QStringLiteral("Page3Image.jpg")).convertToFormat(QImage::Format_RGB32);
}
bool SamplesTaken() { return Signal->SampleCount != 0; }

INSTANTIATE_TEST_SUITE_P(
    Lesson, FailingFile,
    ::testing::Values(
        // Page texts.
        TFailingCase{"страница 2.rtf", 2, TDamage::Folder, "page 2 shows the back button", PredPageButtonShown},
        TFailingCase{"страница 2.rtf", 2, TDamage::Unreadable, "page 2 shows the back button", PredPageButtonShown},
        TFailingCase{"страница 2.rtf", 2, TDamage::Missing, "page 2 shows the back button", PredPageButtonShown},
        TFailingCase{"страница 2.rtf", 2, TDamage::Pipe, "page 2 shows the back button", PredPageButtonShown},
        TFailingCase{"страница 2.rtf", 2, TDamage::EndlessDevice, "page 2 shows the back button", PredPageButtonShown},
        TFailingCase{"страница 6.rtf", 6, TDamage::Folder, "page 6 takes the samples", SamplesTaken},
        // Pictures, each followed on its page by a step that can be seen.
        TFailingCase{"Page3eImage.jpg", 3, TDamage::ZeroBytes, "page 3 loads its lower picture", LowerPictureLoaded},
        TFailingCase{"Page3eImage.jpg", 3, TDamage::HeaderCut, "page 3 loads its lower picture", LowerPictureLoaded},
        TFailingCase{"Page3eImage.jpg", 3, TDamage::PlainText, "page 3 loads its lower picture", LowerPictureLoaded},
        TFailingCase{"Page3eImage.jpg", 3, TDamage::Garbage, "page 3 loads its lower picture", LowerPictureLoaded},
        TFailingCase{"Page3eImage.jpg", 3, TDamage::Folder, "page 3 loads its lower picture", LowerPictureLoaded},
        TFailingCase{"Page3eImage.jpg", 3, TDamage::Unreadable, "page 3 loads its lower picture", LowerPictureLoaded},
        TFailingCase{"Page4UpImage.jpg", 4, TDamage::HeaderCut, "page 4 loads its lower picture",
                     Page4LowerPictureLoaded},
        TFailingCase{"Page6eImage.jpg", 6, TDamage::ZeroBytes, "page 6 takes the samples", SamplesTaken},
        TFailingCase{"Page6eImage.jpg", 6, TDamage::Folder, "page 6 takes the samples", SamplesTaken},
        TFailingCase{"Page6eImage.jpg", 6, TDamage::Unreadable, "page 6 takes the samples", SamplesTaken},
        TFailingCase{"Page3eImage.jpg", 3, TDamage::Pipe, "page 3 loads its lower picture", LowerPictureLoaded},
        TFailingCase{"Page3eImage.jpg", 3, TDamage::EndlessDevice, "page 3 loads its lower picture",
                     LowerPictureLoaded}),
    [](const ::testing::TestParamInfo<TFailingCase>& info) {
        return QString::number(info.index).toStdString() + "_" + DamageName(info.param.damage);
    });

// ---------------------------------------------------------------------------
// Page texts our reader still shows: it never fails on a malformed RTF file, so
// there is no box and the page runs to its end, showing what could be read.

struct TShownCase {
    TDamage damage;
    // What the view must show, given the text of the sound file.
    std::function<void(const QString& shown, const QString& sound)> check;
};

void PrintTo(const TShownCase& c, std::ostream* os) { *os << DamageName(c.damage); }

class ShownText : public BrokenLesson, public ::testing::WithParamInterface<TShownCase> { };

TEST_P(ShownText, NoBoxThePageRunsToItsEnd)
{
    const TShownCase& c = GetParam();
    // The page text as the sound file shows it.
    QString sound;
    {
        TRichView view;
        view.LoadFromFile(dir.Path(QStringLiteral("страница 2.rtf")));
        sound = view.toPlainText();
    }
    ASSERT_FALSE(sound.trimmed().isEmpty());
    ASSERT_EQ(Damage(QStringLiteral("страница 2.rtf"), c.damage), QString());
    ocktest::BoxRecorder boxes;
    Start();

    QTest::mouseClick(MainForm->NextPageButton, Qt::LeftButton);

    EXPECT_TRUE(boxes.boxes.isEmpty()) << boxes.Texts().join('\n');
    EXPECT_EQ(PageNumber, 2);
    // Page 2's last step, its picture, is done.
    EXPECT_TRUE(PredPageButtonShown());
    EXPECT_EQ(MainForm->ImagePicUp->Picture().size(), QImage(QStringLiteral("Page2Image.jpg")).size());
    c.check(MainForm->RichEdit->toPlainText(), sound);

    QTest::mouseClick(MainForm->NextPageButton, Qt::LeftButton);
    EXPECT_EQ(PageNumber, 3);
    EXPECT_TRUE(boxes.boxes.isEmpty()) << boxes.Texts().join('\n');
}

INSTANTIATE_TEST_SUITE_P(
    PageText, ShownText,
    ::testing::Values(TShownCase{TDamage::ZeroBytes,
                                 [](const QString& shown, const QString&) { EXPECT_TRUE(shown.isEmpty()) << shown; }},
                      // Cut short: the start of the text, and nothing that is not in the sound file.
                      TShownCase{TDamage::HalfCut,
                                 [](const QString& shown, const QString& sound) {
                                     const QString start = shown.trimmed();
                                     EXPECT_FALSE(start.isEmpty());
                                     EXPECT_LT(start.size(), sound.trimmed().size());
                                     // The cut may fall inside a word; what comes before it is intact.
                                     EXPECT_TRUE(sound.startsWith(start.left(start.size() - 1).trimmed()))
                                         << "shown: " << start;
                                 }},
                      TShownCase{TDamage::HeaderCut,
                                 // Cut before the first word: nothing to show.
                                 [](const QString& shown, const QString&) {
                                     EXPECT_TRUE(shown.trimmed().isEmpty()) << shown;
                                 }},
                      // Not RTF at all: shown as plain text, the readable part included.
                      TShownCase{TDamage::Garbage,
                                 [](const QString& shown, const QString&) {
                                     EXPECT_TRUE(shown.contains(QString::fromLatin1(GarbageMarker))) << shown;
                                 }}),
    [](const ::testing::TestParamInfo<TShownCase>& info) { return std::string(DamageName(info.param.damage)); });

// A picture cut off within its picture data still decodes (the missing rows
// come out grey), so the page shows it and runs to its end.
TEST_F(BrokenLesson, APictureCutInItsDataIsShownAsFarAsItGoes)
{
    const QSize whole = QImage(dir.Path(QStringLiteral("Page3eImage.jpg"))).size();
    ASSERT_EQ(Damage(QStringLiteral("Page3eImage.jpg"), TDamage::HalfCut), QString());
    ocktest::BoxRecorder boxes;
    Start();
    GoTo(3);
    EXPECT_TRUE(ErrorTexts(boxes).isEmpty()) << ErrorTexts(boxes).join('\n');
    EXPECT_EQ(MainForm->Image3->Picture().size(), whole);
    EXPECT_TRUE(LowerPictureLoaded());
}

// A question text that cannot be opened during the test: named in one box, the
// answer field keeps what was typed, and the next question comes up as usual.
TEST_F(BrokenLesson, AQuestionThatCannotBeOpenedIsNamedAndTheTestGoesOn)
{
    ASSERT_EQ(Damage(QStringLiteral("вопрос 3.rtf"), TDamage::Folder), QString());
    ocktest::BoxRecorder boxes;
    Start();
    GoTo(18);
    ASSERT_TRUE(ErrorTexts(boxes).isEmpty()) << ErrorTexts(boxes).join('\n');
    for (const char* answer : {"1", "2"}) {
        MainForm->AnswerEdit->setText(QString::fromLatin1(answer));
        QTest::mouseClick(MainForm->NextQuestionButton, Qt::LeftButton);
    }
    ASSERT_EQ(ErrorTexts(boxes).size(), 1) << ErrorTexts(boxes).join('\n');
    EXPECT_TRUE(ErrorTexts(boxes)[0].contains(QStringLiteral("вопрос 3.rtf")));
    EXPECT_EQ(QuestionNumber, 3);
    // Clearing the field comes after the text in the handler, so it was not done.
    EXPECT_EQ(MainForm->AnswerEdit->text(), QStringLiteral("2"));

    MainForm->AnswerEdit->setText(QStringLiteral("3"));
    QTest::mouseClick(MainForm->NextQuestionButton, Qt::LeftButton);
    EXPECT_EQ(QuestionNumber, 4);
    EXPECT_EQ(ErrorTexts(boxes).size(), 1);
    EXPECT_TRUE(MainForm->AnswerEdit->text().isEmpty());
    // Question 3 is answered blind, but the answer is still scored against its key.
    EXPECT_DOUBLE_EQ(Score, 0.5 + 1 + 1);
}

} // namespace
