// SPDX-License-Identifier: GPL-3.0-or-later
#include "UpDown.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

namespace ock {

// Arrow button clicks and Up or Down keys pressed in the associated edit all end in Step, which
// moves position_ and emits Click last. The keys arrive through the event filter that SetAssociate
// installs, while the buttons work without an edit. SetRange and SetPosition change position_
// silently: they neither write the field nor emit Click.
TUpDown::TUpDown(QWidget* parent) : QWidget(parent)
{
    up_ = new QToolButton(this);
    down_ = new QToolButton(this);
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {up_, down_}) {
        // Without focus on the buttons, a click leaves the keyboard in the edit, where the arrow
        // keys are caught.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRepeat(true);
        b->setIconSize(QSize(6, 6));
    }
    connect(up_, &QToolButton::clicked, this, [this] { StepUp(); });
    connect(down_, &QToolButton::clicked, this, [this] { StepDown(); });
}

void TUpDown::SetAssociate(QLineEdit* edit)
{
    // The former edit must lose the filter, or its keys would still pass through here. Null
    // detaches; the edit is not owned.
    if (edit_)
        edit_->removeEventFilter(this);
    edit_ = edit;
    if (edit_)
        edit_->installEventFilter(this);
}

void TUpDown::SetRange(int min, int max)
{
    min_ = min;
    // std::clamp needs its low bound not above the high one, so SetRange(5, 2) becomes 5..5.
    max_ = std::max(min, max);
    position_ = std::clamp(position_, min_, max_);
}

void TUpDown::SetPosition(int position) { position_ = std::clamp(position, min_, max_); }

void TUpDown::Step(int direction)
{
    if (edit_) {
        // The field may have been typed in since the last step; go on from what it says.
        bool ok = false;
        const int typed = edit_->text().trimmed().toInt(&ok);
        if (ok)
            position_ = std::clamp(typed, min_, max_);
    }
    // In 0..100, a typed 250 is first cut to 100, and a step down then gives 99. At a limit the
    // position stays, yet Click is still emitted.
    position_ = std::clamp(position_ + direction, min_, max_);
    if (edit_) {
        const QString text = QString::number(position_);
        if (edit_->text() != text)
            edit_->setText(text);
    }
    emit Click(direction > 0);
}

bool TUpDown::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edit_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            Step(key == Qt::Key_Up ? +1 : -1);
            // True stops the key here, so the edit does not handle it as well.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TUpDown::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int half = height() / 2;
    up_->setGeometry(0, 0, width(), half);
    // The lower button takes the odd pixel: a height of 25 splits into 12 and 13.
    down_->setGeometry(0, half, width(), height() - half);
}

} // namespace ock
