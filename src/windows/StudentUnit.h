// SPDX-License-Identifier: GPL-3.0-or-later
// The student's name and group, asked before every report is saved: they go
// on its title page and into the proposed file name, and are remembered for
// the next run.
#pragma once

#include "ReportUnit.h"
#include "ui_StudentForm.h"

#include <QDialog>

#include <optional>

class QPushButton;

namespace ock {

class TStudentForm : public QDialog, public Ui::TStudentFormLayout {
    Q_OBJECT
public:
    explicit TStudentForm(QWidget* parent = nullptr);

    void SetStudent(const TStudent& student);
    // What was typed, each field with its blanks made single.
    TStudent Student() const;
    QPushButton* OkButton() const;

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void EnableOk();
};

// Asks for the student's name and group, the fields filled with these;
// nothing when the student cancels.
std::optional<TStudent> AskStudent(const TStudent& filled);

} // namespace ock
