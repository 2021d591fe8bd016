// SPDX-License-Identifier: GPL-3.0-or-later
#include "StudentUnit.h"

#include "Dialog.h"
#include "Placement.h"

#include <QPushButton>
#include <QShowEvent>

namespace ock {

// Runs a modal dialog that collects a surname, name and group and hands them back only when
// accepted. AskStudent fills the fields, blocks in exec() and reads them afterwards. Each edit of
// the surname or name rechecks whether OK may be pressed, so an accepted form has both.
TStudentForm::TStudentForm(QWidget* parent) : QDialog(parent)
{
    setupUi(this);
    setWindowFlags(DialogBorder);
    setModal(true);
    Buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Сохранить…"));
    Buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    for (QLineEdit* edit : {SurnameEdit, NameEdit})
        connect(edit, &QLineEdit::textChanged, this, [this] { EnableOk(); });
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    // No textChanged has fired yet, so the empty form needs this call to start with OK disabled;
    // SetStudent's setText calls later trigger the check themselves.
    EnableOk();
}

void TStudentForm::SetStudent(const TStudent& student)
{
    SurnameEdit->setText(student.Surname);
    NameEdit->setText(student.Name);
    GroupEdit->setText(student.Group);
}

TStudent TStudentForm::Student() const
{
    return {SurnameEdit->text().simplified(), NameEdit->text().simplified(), GroupEdit->text().simplified()};
}

QPushButton* TStudentForm::OkButton() const { return Buttons->button(QDialogButtonBox::Ok); }

// The title page and the file name need both; the group may be left out.
void TStudentForm::EnableOk()
{
    // Checks the simplified text, so a field holding only spaces counts as empty.
    const TStudent typed = Student();
    OkButton()->setEnabled(!typed.Surname.isEmpty() && !typed.Name.isEmpty());
}

void TStudentForm::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    KeepModalWindowShown(*this, *event);
}

void TStudentForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, such as a restore after minimizing; going
    // on would move the window and reset the focus.
    if (event->spontaneous())
        return;
    CentreOverMainWindow(*this);
    // The first field still to fill; a student who saves again finds the name
    // there and goes on with Enter.
    QLineEdit* first = SurnameEdit;
    if (!SurnameEdit->text().trimmed().isEmpty() && NameEdit->text().trimmed().isEmpty())
        first = NameEdit;
    first->setFocus();
    first->selectAll();
}

std::optional<TStudent> AskStudent(const TStudent& filled)
{
    // The form lives on the stack, so its fields are still readable after exec() returns.
    TStudentForm form(OwnerWindow());
    form.SetStudent(filled);
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    return form.Student();
}

} // namespace ock
