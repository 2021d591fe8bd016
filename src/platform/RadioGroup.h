// SPDX-License-Identifier: GPL-3.0-or-later
// A captioned group of radio items, one column. Selecting an item, by the
// student or from the program, reports Click only when the selection changes.
#pragma once

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;

namespace ock {

class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit TRadioGroup(QWidget* parent = nullptr);

    void SetItems(const QStringList& items);
    int ItemCount() const;
    int ItemIndex() const; // -1 when none is selected
    QString ItemText(int index) const; // empty for no such item
    void SetItemIndex(int index);

signals:
    void Click();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void LayOut();

    QButtonGroup* group_ = nullptr;
};

} // namespace ock
