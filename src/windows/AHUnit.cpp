// SPDX-License-Identifier: GPL-3.0-or-later
#include "AHUnit.h"
#include "ClassUnit.h"

#include "Dialogs.h"
#include "MainUnit.h"
#include "ReportUnit.h"
#include "RunCaptions.h"

namespace ock {

// Draws the signal for a linear or a nonlinear amplitude characteristic and records each drawing
// for the report. Showing the window starts from the linear kind, and a radio click switches
// between the two. Record reads the current radio item and Image1, so it has to run after both are
// set.
TAHForm* AHForm = nullptr;

TAHForm::TAHForm(QWidget* parent) : TDialog(parent)
{
    setupUi(this);
    SetDesign(580, 266, 33, 126);
    LoadFormPicture(*FoneImage, QStringLiteral("AChHFone.jpg"));
    RadioGroup1->SetItems({QStringLiteral("АХ    линейна"), QStringLiteral("АХ    нелинейна")});
    RadioGroup1->SetItemIndex(0);

    OnShow = [this] { FormShow(); };
    connect(RadioGroup1, &TRadioGroup::Click, this, [this] { Guarded([this] { RadioGroup1Click(); }); });
    connect(ReturnButton, &QPushButton::clicked, this, &QDialog::accept);
    InstallPlotMenu(*Image1);
}

void TAHForm::FormShow()
{
    // The kind is passed as a literal, so drawing may precede the radio reset; Record may not,
    // since it names the run by the selected item.
    Signal->DrawAH(*Image1, 1);
    RadioGroup1->SetItemIndex(0);
    Record();
}

void TAHForm::RadioGroup1Click()
{
    // Index 0 draws kind 1; any other index draws kind 2.
    Signal->DrawAH(*Image1, RadioGroup1->ItemIndex() == 0 ? 1 : 2);
    Record();
}

void TAHForm::Record()
{
    // The pulses are the signal's own at a fixed frequency: the variant is all they depend on.
    TReportRun run(TReportPlot::AH, SignalCaption(Signal->Variant) + QStringLiteral(", ")
                                        + RadioGroup1->ItemText(RadioGroup1->ItemIndex()).simplified());
    RecordRun(std::move(run), *Image1);
}

} // namespace ock
