// SPDX-License-Identifier: GPL-3.0-or-later
#include "ErrorUnit.h"
#include "ClassUnit.h"

#include "Dialogs.h"
#include "MainUnit.h"
#include "ReportUnit.h"
#include "RunCaptions.h"

#include <QScopeGuard>

namespace ock {

TErrorForm* ErrorForm = nullptr;

TErrorForm::TErrorForm(QWidget* parent) : TDialog(parent)
{
    setupUi(this);
    SetDesign(327, 291, 18, 161);
    // Floats above the main window, as the window it belongs to, and leaves it
    // usable. Not above every window: a dialog of the lab opened meanwhile
    // must come above it, as must other programs' windows.
    setModal(false);
    LoadFormPicture(*Image1, QStringLiteral("ErrorFone.jpg"));
    // The boxes take their colours from their palettes (the layout's) rather than
    // from a style sheet, which would paint the tick square in the box's colour
    // too and hide an unticked box on it.
    for (QCheckBox* box : {IPCheckBox, DCheckBox, FNCHCheckBox, ISCheckBox}) {
        QFont face = box->font();
        face.setPixelSize(11);
        face.setBold(true);
        face.setItalic(true);
        box->setFont(face);
    }

    OnShow = [this] { FormShow(); };
    // A change made by the program counts as a click, as the window's own clearing relies on.
    connect(IPCheckBox, &QCheckBox::toggled, this, [this] { Guarded([this] { IPCheckBoxClick(); }); });
    connect(DCheckBox, &QCheckBox::toggled, this, [this] { Guarded([this] { DCheckBoxClick(); }); });
    connect(FNCHCheckBox, &QCheckBox::toggled, this, [this] { Guarded([this] { FNCHCheckBoxClick(); }); });
    connect(ISCheckBox, &QCheckBox::toggled, this, [this] { Guarded([this] { ISCheckBoxClick(); }); });
}

void TErrorForm::FormShow()
{
    clearing_ = true;
    const auto cleared = qScopeGuard([this] { clearing_ = false; });
    IPCheckBox->setChecked(false);
    DCheckBox->setChecked(false);
    FNCHCheckBox->setChecked(false);
    ISCheckBox->setChecked(false);
}

void TErrorForm::Redraw()
{
    Signal->DrawTP(*MainForm->ImageGrafUp, IPCheckBox->isChecked(), DCheckBox->isChecked(), FNCHCheckBox->isChecked(),
                   ISCheckBox->isChecked());
    QStringList stages;
    for (const QCheckBox* box : {IPCheckBox, DCheckBox, FNCHCheckBox, ISCheckBox})
        if (box->isChecked())
            stages << box->text().simplified();
    // The window clears its switches when it opens: that is no run.
    if (clearing_ || stages.isEmpty())
        return;
    TReportRun run(TReportPlot::TP,
                   CodeWordCaption(*Signal) + QStringLiteral(", показаны ") + stages.join(QStringLiteral(", ")));
    RecordRun(std::move(run), *MainForm->ImageGrafUp);
}

} // namespace ock
