// SPDX-License-Identifier: GPL-3.0-or-later
// The read-only rich-text view the lesson pages are shown in.
#pragma once

#include "Graphics.h"

#include <QTextEdit>

namespace ock {

class TRichView : public QTextEdit {
    Q_OBJECT
public:
    explicit TRichView(QWidget* parent = nullptr);

    // Replaces the whole content with the file's, shown formatted, and scrolls
    // to the top. Throws EFOpenError naming the file when it cannot be opened;
    // the view then keeps what it showed.
    void LoadFromFile(const QString& fileName);

    void SetColor(TColor colour);
    TColor Color() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace ock
