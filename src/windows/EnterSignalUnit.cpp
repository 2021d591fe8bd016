// SPDX-License-Identifier: GPL-3.0-or-later
#include "EnterSignalUnit.h"
#include "ClassUnit.h"
#include "Variants.h"

#include "Conversions.h"
#include "Dialogs.h"
#include "MainUnit.h"
#include "ReportUnit.h"

namespace ock {

// Lets the student pick the signal variant and previews it. Each change of the field's text stores
// Signal->Variant at once, but typing alone does not redraw; a spinner step or a new showing does.
// The preview is drawn from Signal, not from the field, so the store must come before the drawing.
TEnterSignalForm* EnterSignalForm = nullptr;

TEnterSignalForm::TEnterSignalForm(QWidget* parent) : TDialog(parent)
{
    setupUi(this);
    SetDesign(495, 208, 132, 199);
    LoadFormPicture(*EnterSignalFoneImage, QStringLiteral("EnterSignalFone.jpg"));
    // The range goes first because SetPosition clamps to it. None of these three calls writes the
    // field.
    EnterSignalUpDown->SetRange(FirstVariant, VariantCount);
    EnterSignalUpDown->SetPosition(1);
    EnterSignalUpDown->SetAssociate(EnterSignalEdit);

    OnShow = [this] { FormShow(); };
    InstallPlotMenu(*EnterSignalImage);
    connect(EnterSignalEdit, &QLineEdit::textChanged, this, [this] { Guarded([this] { EnterSignalEditChange(); }); });
    connect(EnterSignalUpDown, &TUpDown::Click, this, [this] { Guarded([this] { EnterSignalUpDownClick(); }); });
    connect(EnterSignalButton, &QPushButton::clicked, this, [this] {
        // The button's result is set before its handler runs: the window
        // closes even when the handler fails.
        Guarded([this] { EnterSignalButtonClick(); });
        accept();
    });
}

void TEnterSignalForm::FormShow() { Signal->DrawSignal(*EnterSignalImage); }

void TEnterSignalForm::EnterSignalEditChange()
{
    // Only the low 8 bits are kept: 300 stores 44, -1 stores 255.
    Signal->Variant = static_cast<std::uint8_t>(StrToInt(EnterSignalEdit->text()));
}

// TUpDown writes the field before it emits Click: stepping from 3 to 4 fires textChanged, which
// stores 4, and this then draws variant 4.
void TEnterSignalForm::EnterSignalUpDownClick() { Signal->DrawSignal(*EnterSignalImage); }

void TEnterSignalForm::EnterSignalButtonClick()
{
    // Storing again covers a field left unedited, for which textChanged never fired. The number is
    // cut to 8 bits as in EnterSignalEditChange.
    Signal->Variant = static_cast<std::uint8_t>(StrToInt(EnterSignalEdit->text()));
}

void TEnterSignalForm::PreViewButtonClick() { Signal->DrawSignal(*EnterSignalImage); }

} // namespace ock
