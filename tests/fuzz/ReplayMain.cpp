// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the fuzz entry over files and folders of inputs, without libFuzzer, so
// any compiler can build it and ctest can keep the corpus as a regression test.
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

bool Replay(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "rtf-fuzz-replay: cannot open %s\n", qUtf8Printable(path));
        return false;
    }
    const QByteArray data = file.readAll();
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(data.constData()), std::size_t(data.size()));
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    LLVMFuzzerInitialize(&argc, &argv);
    int read = 0;
    int failed = 0;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        QStringList files;
        if (QFileInfo(arg).isDir()) {
            const QDir dir(arg);
            for (const QString& name : dir.entryList(QDir::Files, QDir::Name))
                files << dir.filePath(name);
        } else {
            files << arg;
        }
        for (const QString& file : files)
            Replay(file) ? ++read : ++failed;
    }
    // An input that crashes the reader never comes back here: the run dies with it.
    std::printf("%d passed, %d failed\n", read, failed);
    return read > 0 && failed == 0 ? 0 : 1;
}
