// SPDX-License-Identifier: GPL-3.0-or-later
// The floating reception-path window: four switches for the nodes drawn on the
// main window's upper plot.
#pragma once

#include "Dialog.h"
#include "ui_ErrorForm.h"

namespace ock {

class TErrorForm : public TDialog, public Ui::TErrorFormLayout {
    Q_OBJECT
public:
    explicit TErrorForm(QWidget* parent = nullptr);

    void FormShow();
    void IPCheckBoxClick() { Redraw(); }
    void DCheckBoxClick() { Redraw(); }
    void FNCHCheckBoxClick() { Redraw(); }
    void ISCheckBoxClick() { Redraw(); }

private:
    void Redraw();

    bool clearing_ = false;
};

extern TErrorForm* ErrorForm;

} // namespace ock
