// SPDX-License-Identifier: GPL-3.0-or-later
// The quantization-step window: the student types 0,5 to 1 mV; Signal.Delta
// holds it times 13 / 10, in pixels.
#pragma once

#include "Dialog.h"
#include "ui_EnterDeltaForm.h"

namespace ock {

class TEnterDeltaForm : public TDialog, public Ui::TEnterDeltaFormLayout {
    Q_OBJECT
public:
    explicit TEnterDeltaForm(QWidget* parent = nullptr);

    void FormShow();
    void DeltaEditExit();
    // Shows the range message and puts the focus back when the field is out of range.
    bool RangeChecked();
    void EnterDeltaButtonClick();
};

extern TEnterDeltaForm* EnterDeltaForm;

} // namespace ock
