// SPDX-License-Identifier: GPL-3.0-or-later
#include "AChHUnit.h"
#include "ClassUnit.h"

#include "Dialogs.h"
#include "MainUnit.h"
#include "ReportUnit.h"
#include "RunCaptions.h"

namespace ock {

// Draws one of two frequency responses into GrafImage and records each drawing for the report.
// Showing the window or clicking its background goes back to the first kind, while the radio group
// draws the kind selected. Both paths draw before calling Record, which takes the caption from the
// radio group and the plot from the image, so the two must already agree.
TAChHForm* AChHForm = nullptr;

TAChHForm::TAChHForm(QWidget* parent) : TDialog(parent)
{
    setupUi(this);
    SetDesign(580, 267, 26, 132);
    LoadFormPicture(*FoneImage, QStringLiteral("AChHFone.jpg"));
    RadioGroup1->SetItems({QStringLiteral("АЧХ   постоянна"), QStringLiteral("АЧХ   произвольна")});
    RadioGroup1->SetItemIndex(0);

    OnShow = [this] { FormShow(); };
    connect(FoneImage, &TImage::Click, this, [this] { Guarded([this] { FormShow(); }); });
    connect(RadioGroup1, &TRadioGroup::Click, this, [this] { Guarded([this] { RadioGroup1Click(); }); });
    connect(ReturnButton, &QPushButton::clicked, this, &QDialog::accept);
    InstallPlotMenu(*GrafImage);
}

void TAChHForm::FormShow()
{
    RadioGroup1->SetItemIndex(0);
    Signal->DrawAChH(*GrafImage, 1);
    Record();
}

void TAChHForm::RadioGroup1Click()
{
    // Items count from 0 and the kinds from 1: the second item, index 1, draws kind 2.
    Signal->DrawAChH(*GrafImage, static_cast<std::uint8_t>(RadioGroup1->ItemIndex() + 1));
    Record();
}

// simplified() reduces the run of spaces inside the radio caption to one before it joins the
// report caption.
void TAChHForm::Record()
{
    // The code word is drawn as the channel passes it: it names the run as much as the kind does.
    TReportRun run(TReportPlot::AChH, CodeWordCaption(*Signal) + QStringLiteral(", ")
                                          + RadioGroup1->ItemText(RadioGroup1->ItemIndex()).simplified());
    RecordRun(std::move(run), *GrafImage);
}

} // namespace ock
