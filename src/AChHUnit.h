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
};

extern TAChHForm* AChHForm;

} // namespace ock
