// SPDX-License-Identifier: GPL-3.0-or-later
// Shared helpers of the test suite.
#pragma once

#include "Dialogs.h"
#include "QtPrinters.h"

#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QList>
#include <QLocale>
#include <QSize>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cctype>
#include <clocale>
#include <string>
#include <string_view>
#include <utility>

namespace ocktest {

// The suite's standing rule: a box no test asked for is a failure (and never blocks).
inline void InstallFailingBoxHook()
{
    ock::SetBoxHook([](ock::TBoxKind, const QString& text) { ADD_FAILURE() << "unexpected box: " << text; });
}

// Records the boxes shown while it lives.
class BoxRecorder {
public:
    BoxRecorder()
    {
        ock::SetBoxHook([this](ock::TBoxKind kind, const QString& text) { boxes.append({kind, text}); });
    }
    ~BoxRecorder() { InstallFailingBoxHook(); }
    BoxRecorder(const BoxRecorder&) = delete;
    BoxRecorder& operator=(const BoxRecorder&) = delete;

    QStringList Texts() const
    {
        QStringList out;
        for (const auto& b : boxes)
            out << b.second;
        return out;
    }

    QList<std::pair<ock::TBoxKind, QString>> boxes;
};

// A fresh working directory for the lifetime of the object, as the program
// reads its lesson files from the working directory.
class WorkingDir {
public:
    WorkingDir() : saved_(QDir::currentPath())
    {
        EXPECT_TRUE(dir_.isValid());
        QDir::setCurrent(dir_.path());
    }
    ~WorkingDir() { QDir::setCurrent(saved_); }
    WorkingDir(const WorkingDir&) = delete;
    WorkingDir& operator=(const WorkingDir&) = delete;

    QString Path(const QString& name) const { return dir_.filePath(name); }

private:
    QString saved_;
    QTemporaryDir dir_;
};

// Writes a file whole; a file that cannot be written fails the test.
inline void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path;
    ASSERT_EQ(file.write(bytes), bytes.size()) << path;
}

// A lesson picture of one colour: a JPEG file of that size.
inline void WriteJpeg(const QString& path, QSize size, const QColor& colour = Qt::darkGreen)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    ASSERT_TRUE(image.save(path, "JPG")) << path;
}

// The regional settings of a real desktop for the lifetime of the object: the
// C library's locale as the application object sets it from LANG, and Qt's
// default locale to match. Setting only Qt's default would hide every fault of
// a conversion that listens to LC_NUMERIC.
class RegionalSettings {
public:
    // name: a C library locale, "ru_RU.UTF-8" or "C"; make setup generates those the suite uses.
    explicit RegionalSettings(const char* name) : savedQt_(QLocale())
    {
        if (const char* current = std::setlocale(LC_ALL, nullptr))
            savedC_ = current;
        if (!SetCLocale(name))
            ADD_FAILURE() << "the locale " << name << " is not generated on this machine (make setup generates it)";
        const QString qtName = QString::fromLatin1(name).section(u'.', 0, 0);
        QLocale::setDefault(qtName == QLatin1String("C") ? QLocale::c() : QLocale(qtName));
    }
    ~RegionalSettings()
    {
        std::setlocale(LC_ALL, savedC_.c_str());
        QLocale::setDefault(savedQt_);
    }
    RegionalSettings(const RegionalSettings&) = delete;
    RegionalSettings& operator=(const RegionalSettings&) = delete;

    // The decimal separator these settings show numbers with.
    QChar Separator() const { return QLocale().decimalPoint().front(); }

    // A number written with a comma, respelled with these settings' separator.
    QString Number(const char* withComma) const { return QString::fromUtf8(withComma).replace(u',', Separator()); }

private:
    // Windows' C library knows the same desktops by other names: a language
    // tag, or the long names older runtimes take.
    static bool SetCLocale(const char* name)
    {
#ifdef Q_OS_WIN
        static const std::pair<const char*, const char*> windowsNames[]
            = {{"ru_RU.UTF-8", "Russian_Russia.1251"},
               {"uk_UA.UTF-8", "Ukrainian_Ukraine.1251"},
               {"de_DE.UTF-8", "German_Germany.1252"},
               {"en_US.UTF-8", "English_United States.1252"}};
        for (const auto& [posix, windows] : windowsNames) {
            if (std::string_view(name) != posix)
                continue;
            std::string tag(posix, 5);
            tag[2] = '-';
            return std::setlocale(LC_ALL, tag.c_str()) || std::setlocale(LC_ALL, windows);
        }
#endif
        return std::setlocale(LC_ALL, name) != nullptr;
    }

    std::string savedC_ = "C";
    QLocale savedQt_;
};

// The desktops the suite proves the numbers on: three comma locales, a point
// locale, and the plain C locale.
inline const char* const RegionalLocales[] = {"ru_RU.UTF-8", "uk_UA.UTF-8", "de_DE.UTF-8", "en_US.UTF-8", "C"};

// A test name for a locale parameter: ru_RU_UTF_8.
inline std::string LocaleTestName(const ::testing::TestParamInfo<const char*>& info)
{
    std::string name = info.param;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return name;
}

} // namespace ocktest
