// SPDX-License-Identifier: GPL-3.0-or-later
// Ends a start-up run at the first complete frame of a window: writes the
// steady clock's reading (nanoseconds) and the peak resident memory (KB, 0 where
// unknown) on one line of standard output and leaves at once, since tearing
// down is no part of starting up.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#if defined(__unix__) || defined(__APPLE__)
#include <sys/resource.h>
#endif

namespace ockbench {

inline long PeakResidentKB()
{
#if defined(__APPLE__)
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<long>(usage.ru_maxrss / 1024); // bytes there
#elif defined(__unix__)
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<long>(usage.ru_maxrss);
#else
    return 0;
#endif
}

class TFirstPaintExit : public QObject {
public:
    explicit TFirstPaintExit(QWidget* window) : window_(window)
    {
        qApp->installEventFilter(this);
        // A run that never paints must not hang the measurement.
        QTimer::singleShot(20000, [] {
            std::fputs("no paint within 20 s\n", stderr);
            std::_Exit(2);
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The window and its children are painted in one pass of the event
        // loop; a zero timer set at the first of them fires once the pass is over.
        if (!seen_ && event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget*>(watched)->window() == window_) {
            seen_ = true;
            QTimer::singleShot(0, [] {
                const auto now = std::chrono::steady_clock::now().time_since_epoch();
                std::printf("%lld %ld\n",
                            static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()),
                            PeakResidentKB());
                std::fflush(stdout);
                std::_Exit(0);
            });
        }
        return false;
    }

private:
    QWidget* window_;
    bool seen_ = false;
};

} // namespace ockbench
