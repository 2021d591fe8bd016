// SPDX-License-Identifier: GPL-3.0-or-later
// The signal choice window: the variant's number in a field with an up-down
// spinner, and a preview of the chosen test signal.
#pragma once

#include "Dialog.h"
#include "ui_EnterSignalForm.h"

namespace ock {

class TEnterSignalForm : public TDialog, public Ui::TEnterSignalFormLayout {
    Q_OBJECT
public:
    explicit TEnterSignalForm(QWidget* parent = nullptr);

    void FormShow();
    void EnterSignalEditChange();
    void EnterSignalUpDownClick();
    void EnterSignalButtonClick();
    void PreViewButtonClick();
};

extern TEnterSignalForm* EnterSignalForm;

} // namespace ock
