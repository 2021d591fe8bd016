// SPDX-License-Identifier: GPL-3.0-or-later
#include "RadioGroup.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QRadioButton>

namespace ock {

// Stacks radio buttons in one column and turns a change of selection into a single Click signal.
// An exclusive button group holds the selection: SetItems gives each button its list position as
// id, and the index methods and LayOut rely on those ids running from 0 without gaps. A change
// toggles one button off and another on, so the handler passes on only the checked half. The
// buttons are placed again after SetItems and on a resize.
TRadioGroup::TRadioGroup(QWidget* parent) : QGroupBox(parent), group_(new QButtonGroup(this))
{
    group_->setExclusive(true);
    connect(group_, &QButtonGroup::idToggled, this, [this](int, bool checked) {
        if (checked)
            emit Click();
    });
}

void TRadioGroup::SetItems(const QStringList& items)
{
    for (QAbstractButton* b : group_->buttons()) {
        group_->removeButton(b);
        delete b;
    }
    for (int i = 0; i < items.size(); ++i) {
        auto* item = new QRadioButton(items[i], this);
        group_->addButton(item, i);
        item->show();
    }
    LayOut();
}

QString TRadioGroup::ItemText(int index) const
{
    const QAbstractButton* b = group_->button(index);
    return b ? b->text() : QString();
}

int TRadioGroup::ItemCount() const { return static_cast<int>(group_->buttons().size()); }

int TRadioGroup::ItemIndex() const { return group_->checkedId(); }

void TRadioGroup::SetItemIndex(int index)
{
    if (QAbstractButton* b = group_->button(index))
        b->setChecked(true); // reports Click through the group when it changes the selection
}

void TRadioGroup::resizeEvent(QResizeEvent* event)
{
    QGroupBox::resizeEvent(event);
    LayOut();
}

void TRadioGroup::LayOut()
{
    // Items share the space under the caption evenly, as a one-column group does.
    const QList<QAbstractButton*> items = group_->buttons();
    if (items.isEmpty())
        return;
    const int top = fontMetrics().height() + 4;
    // With height 100, top 20 and three items a row gets (100 - 20 - 4) / 3 = 25 pixels.
    const int rowHeight = std::max(1, (height() - top - 4) / static_cast<int>(items.size()));
    for (int i = 0; i < items.size(); ++i) {
        QAbstractButton* b = group_->button(i);
        const int h = b->sizeHint().height();
        b->setGeometry(8, top + i * rowHeight + (rowHeight - h) / 2, width() - 16, h);
    }
}

} // namespace ock
