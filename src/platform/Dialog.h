// SPDX-License-Identifier: GPL-3.0-or-later
// Base of the program's small windows: reused between showings, shown modally
// or not, belonging to the main window (they stay above it) and opening over
// the part of it that their stored place names. They have no default or cancel
// button, so Enter and Escape do nothing by themselves, and no minimize button:
// a minimized modal window would leave the main window blocked with nothing on
// screen to restore.
#pragma once

#include <QDialog>
#include <functional>

class QAbstractButton;
class QShowEvent;
class QKeyEvent;

namespace ock {

class TImage;

class TDialog : public QDialog {
    Q_OBJECT
public:
    explicit TDialog(QWidget* parent = nullptr);

    // Shows the window modally and returns its result (Accepted by its button,
    // Rejected by the close box).
    int ShowModal() { return exec(); }

    // Fixes the client size and the place of the frame's top-left corner, as
    // on a 640 x 480 screen that the main window fills. Call after the layout
    // has made the window's controls.
    void SetDesign(int clientWidth, int clientHeight, int screenLeft, int screenTop);

    // Runs guarded whenever the window is shown by the program.
    std::function<void()> OnShow;

    // Makes `button` store the field's value and close the window, as a
    // parameter window's one button does. A press whose focus move the
    // field's own check refused (the field keeps the focus) is not carried
    // out; one that took no focus from the field (its window was not the
    // active one) ran no such check, so `inRange` is asked here as well. An
    // error in either ends the handler and the window still closes.
    void StoreAndCloseBy(QAbstractButton* button, QWidget* field, std::function<bool()> inRange,
                         std::function<void()> store);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPoint stored_;
};

// A dialog border: a title, the system menu and a close box, no minimize or
// maximize button. The small windows and the message boxes have it.
constexpr Qt::WindowFlags DialogBorder
    = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

// A modal window that a window manager minimized anyway (some offer it for
// every window) is put back at once. Call from changeEvent.
void KeepModalWindowShown(QWidget& window, const QEvent& event);

// Loads a background picture stored with the windows (a resource of the program)
// into an image control. decodeNow is for the main window's background, which
// its first frame shows; the other windows' wait until they are first shown.
void LoadFormPicture(TImage& image, const QString& name, bool decodeNow = false);

} // namespace ock
