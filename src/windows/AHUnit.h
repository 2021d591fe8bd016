// SPDX-License-Identifier: GPL-3.0-or-later
// The window of the channel's amplitude characteristics.
#pragma once

#include "Dialog.h"
#include "ui_AHForm.h"

namespace ock {

class TAHForm : public TDialog, public Ui::TAHFormLayout {
    Q_OBJECT
public:
    explicit TAHForm(QWidget* parent = nullptr);

    void FormShow();
    void RadioGroup1Click();

private:
    // Keeps the kind shown and its plot for the report.
    void Record();
};

extern TAHForm* AHForm;

} // namespace ock
