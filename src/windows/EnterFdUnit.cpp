// SPDX-License-Identifier: GPL-3.0-or-later
#include "EnterFdUnit.h"
#include "ClassUnit.h"

#include "Conversions.h"
#include "Dialogs.h"
#include "MainUnit.h"

namespace ock {

// Edits Signal->Fd through a text field that shows twice the stored value. The value is doubled on
// showing and halved on storing, and these two factors must change together. RangeChecked works on
// the typed number, before halving, for both the field's Exit signal and the button.
TEnterFdForm* EnterFdForm = nullptr;

TEnterFdForm::TEnterFdForm(QWidget* parent) : TDialog(parent)
{
    setupUi(this);
    SetDesign(308, 169, 247, 133);
    FoneImage->SetStretch(true);
    LoadFormPicture(*FoneImage, QStringLiteral("EnterSignalFone.jpg"));

    OnShow = [this] { FormShow(); };
    connect(EnterFdEdit, &TEdit::Exit, this, [this] { Guarded([this] { EnterFdEditExit(); }); });
    StoreAndCloseBy(
        EnterFdButton, EnterFdEdit, [this] { return RangeChecked(); }, [this] { EnterFdButtonClick(); });
}

void TEnterFdForm::FormShow()
{
    // The starting Fd of 4.0 set by the main window appears as 8, the upper limit.
    EnterFdEdit->setText(FloatToStr(Extended(Signal->Fd) * 2));
    EnterFdEdit->setFocus();
    EnterFdEdit->selectAll();
}

void TEnterFdForm::EnterFdEditExit() { RangeChecked(); }

bool TEnterFdForm::RangeChecked()
{
    const QString text = EnterFdEdit->text();
    // Both ends are allowed, so accepted input leaves Fd between 1 and 4.
    if (StrToFloat(text) > 8 || StrToFloat(text) < 2) {
        ShowMessage(QStringLiteral("Частота дикретизации должна лежать в пределах от 2 до 8"));
        EnterFdEdit->setFocus();
        EnterFdEdit->selectAll();
        return false;
    }
    return true;
}

// The division is not an integer one: 5 stores 2.5.
void TEnterFdForm::EnterFdButtonClick() { Signal->Fd = static_cast<double>(StrToFloat(EnterFdEdit->text()) / 2); }

} // namespace ock
