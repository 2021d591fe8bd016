// Shared helpers of the test suite.
#pragma once

#include "Dialogs.h"

#include <QDir>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <utility>

namespace ocktest {

// The suite's standing rule: a box no test asked for is a failure (and never blocks).
inline void InstallFailingBoxHook()
{
    ock::SetBoxHook([](ock::TBoxKind, const QString& text) {
        ADD_FAILURE() << "unexpected box: " << text.toStdString();
    });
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

} // namespace ocktest
