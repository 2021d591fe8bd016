// SPDX-License-Identifier: GPL-3.0-or-later
// A check box that answers a click anywhere on it, as the lesson's windows
// draw each box as a coloured strip wider than its caption; a plain QCheckBox
// reacts only on its square and its text.
#pragma once

#include <QCheckBox>

namespace ock {

class TCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit TCheckBox(QWidget* parent = nullptr);

protected:
    bool hitButton(const QPoint& pos) const override;
};

} // namespace ock
