// SPDX-License-Identifier: GPL-3.0-or-later
#include "EnterDeltaUnit.h"
#include "ClassUnit.h"

#include "Conversions.h"
#include "Dialogs.h"
#include "MainUnit.h"

namespace ock {

// Edits Signal->Delta through a text field that shows it in another unit. FormShow converts the
// stored value for display, RangeChecked judges the typed one, and EnterDeltaButtonClick converts
// it back. The same check serves the field's Exit signal and the button, so both apply the same
// limits.
TEnterDeltaForm* EnterDeltaForm = nullptr;

TEnterDeltaForm::TEnterDeltaForm(QWidget* parent) : TDialog(parent)
{
    setupUi(this);
    SetDesign(300, 175, 227, 165);
    FoneImage->SetStretch(true);
    LoadFormPicture(*FoneImage, QStringLiteral("EnterSignalFone.jpg"));

    OnShow = [this] { FormShow(); };
    connect(DeltaEdit, &TEdit::Exit, this, [this] { Guarded([this] { DeltaEditExit(); }); });
    StoreAndCloseBy(
        EnterDeltaButton, DeltaEdit, [this] { return RangeChecked(); }, [this] { EnterDeltaButtonClick(); });
}

void TEnterDeltaForm::FormShow()
{
    // Inverse of the conversion in EnterDeltaButtonClick: a Delta of 1.3 gives 1.3 * 10 / 13 = 1.
    DeltaEdit->setText(FloatToStr(Extended(Signal->Delta) * 10 / 13));
    DeltaEdit->setFocus();
    DeltaEdit->selectAll();
}

void TEnterDeltaForm::DeltaEditExit() { RangeChecked(); }

bool TEnterDeltaForm::RangeChecked()
{
    const QString text = DeltaEdit->text();
    // Both limits are accepted, so a value that passes gives a Delta from 0.65 to 1.3.
    if (StrToFloat(text) < 0.5 || StrToFloat(text) > 1) {
        ShowMessage(QStringLiteral("Уровень квантования лежит в пределе от 0,5 до 1"));
        DeltaEdit->setFocus();
        DeltaEdit->selectAll();
        return false;
    }
    return true;
}

void TEnterDeltaForm::EnterDeltaButtonClick()
{
    // Has no range check of its own; RangeChecked is handed to StoreAndCloseBy beside it. Typing
    // 0,5 stores 0.65.
    Signal->Delta = static_cast<double>(StrToFloat(DeltaEdit->text()) * 13 / 10);
}

} // namespace ock
