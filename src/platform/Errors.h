// SPDX-License-Identifier: GPL-3.0-or-later
// Exceptions raised by the toolkit layer and the lesson code. Only the guarded
// event-handler wrapper (Guarded, in Dialogs.h) catches them; everything else
// lets them travel.
#pragma once

#include <QString>
#include <stdexcept>

namespace ock {

// Base of every error the program raises on purpose. The text is what the
// standard error box shows (it adds the closing full stop itself).
class EError : public std::runtime_error {
public:
    explicit EError(const QString& message) : std::runtime_error(message.toStdString()), text_(message) { }
    const QString& Message() const { return text_; }

private:
    QString text_;
};

// A file that cannot be opened; the text names the file.
class EFOpenError : public EError {
public:
    using EError::EError;
};

// A file that opens but whose content cannot be used (a picture that does not decode).
class EInvalidGraphic : public EError {
public:
    using EError::EError;
};

// Text that is not a number.
class EConvertError : public EError {
public:
    using EError::EError;
};

// Arithmetic a processor would trap (division by zero), checked before it happens.
class EZeroDivide : public EError {
public:
    EZeroDivide() : EError(QStringLiteral("Floating point division by zero")) { }
};

// A guard against values that would overrun a fixed table or never finish.
class ERangeError : public EError {
public:
    using EError::EError;
};

// Builds the text for a file that cannot be opened, naming the file.
QString CannotOpenText(const QString& fileName, const QString& reason);

} // namespace ock
