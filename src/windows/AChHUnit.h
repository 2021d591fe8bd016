// SPDX-License-Identifier: GPL-3.0-or-later
// The window of the channel's frequency responses.
#pragma once

#include "Dialog.h"
#include "ui_AChHForm.h"

namespace ock {

class TAChHForm : public TDialog, public Ui::TAChHFormLayout {
    Q_OBJECT
public:
    explicit TAChHForm(QWidget* parent = nullptr);

    void FormShow();
    void RadioGroup1Click();

private:
    // Keeps the kind shown and its plot for the report.
    void Record();
};

extern TAChHForm* AChHForm;

} // namespace ock
