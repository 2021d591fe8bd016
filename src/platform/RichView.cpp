// SPDX-License-Identifier: GPL-3.0-or-later
#include "RichView.h"

#include "RtfReader.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <QTextDocument>

namespace ock {

TRichView::TRichView(QWidget* parent) : QTextEdit(parent)
{
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setUndoRedoEnabled(false);
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Sunken);
    setAutoFillBackground(true);
}

void TRichView::LoadFromFile(const QString& fileName)
{
    // Read into a fresh document first, so a file that fails leaves the view as it was.
    auto* doc = new QTextDocument(this);
    doc->setDefaultFont(font());
    try {
        LoadRichTextFile(fileName, *doc);
    } catch (...) {
        delete doc;
        throw;
    }
    // A document is laid out when the view takes it and again when the view
    // gives it its width; a null page size makes the first a no-op, halving
    // the cost of a page switch.
    doc->setPageSize(QSizeF(0, 0));
    // The first document belongs to QTextEdit and goes with setDocument; the
    // ones loaded here are ours to delete.
    QTextDocument* old = document();
    const bool ours = old && old->parent() == this;
    setDocument(doc);
    if (ours)
        delete old;
    verticalScrollBar()->setValue(0);
}

void TRichView::SetColor(TColor colour)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Base, QColor::fromRgb(colour));
    pal.setColor(QPalette::Window, QColor::fromRgb(colour));
    setPalette(pal);
    viewport()->update();
}

TColor TRichView::Color() const { return palette().color(QPalette::Base).rgb(); }

void TRichView::keyPressEvent(QKeyEvent* event)
{
    // The view does not take Enter: it goes to the window like in any dialog.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->ignore();
        return;
    }
    QTextEdit::keyPressEvent(event);
}

} // namespace ock
