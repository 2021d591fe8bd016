// SPDX-License-Identifier: GPL-3.0-or-later
// The sampling-frequency window: the student types 2 to 8; Signal.Fd holds half of it.
#pragma once

#include "Dialog.h"
#include "ui_EnterFdForm.h"

namespace ock {

class TEnterFdForm : public TDialog, public Ui::TEnterFdFormLayout {
    Q_OBJECT
public:
    explicit TEnterFdForm(QWidget* parent = nullptr);

    void FormShow();
    void EnterFdEditExit();
    // Shows the range message and puts the focus back when the field is out of range.
    bool RangeChecked();
    void EnterFdButtonClick();
};

extern TEnterFdForm* EnterFdForm;

} // namespace ock
