// SPDX-License-Identifier: GPL-3.0-or-later
#include "CheckBox.h"

namespace ock {

// Makes the whole widget rectangle, not just box and caption, clickable.
TCheckBox::TCheckBox(QWidget* parent) : QCheckBox(parent) { }

bool TCheckBox::hitButton(const QPoint& pos) const { return rect().contains(pos); }

} // namespace ock
