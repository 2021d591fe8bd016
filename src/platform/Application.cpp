// SPDX-License-Identifier: GPL-3.0-or-later
#include "Application.h"

#include "Canvas.h"
#include "Graphics.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QLocale>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QStyleFactory>
#include <QTranslator>

namespace ock {

namespace {

// Enter on a push button that has the keyboard focus presses it, in every
// window, as Windows users expect; Space already does. Enter anywhere else
// keeps its own meaning (nothing, in the input fields).
class TEnterPressesButtons : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || key->isAutoRepeat())
            return false;
        auto* button = qobject_cast<QPushButton*>(watched);
        if (!button || !button->isEnabled() || !button->hasFocus())
            return false;
        button->click();
        return true;
    }
};

} // namespace

void InitApplication()
{
    static QPointer<TEnterPressesButtons> enterPressesButtons;
    if (!enterPressesButtons) {
        enterPressesButtons = new TEnterPressesButtons(qApp);
        qApp->installEventFilter(enterPressesButtons);
    }

    // Qt's own dialogs (where a report is saved) speak the desktop's language,
    // as the rest of the program speaks Russian.
    static QPointer<QTranslator> qtTexts;
    if (!qtTexts) {
        qtTexts = new QTranslator(qApp);
        if (qtTexts->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(qtTexts);
    }

    if (QStyle* style = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(style);

    // Lesson files name the usual office fonts; the bundled Liberation faces have
    // the same metrics, so a page breaks its lines alike on every machine.
    const QString sans = BundledFontFamily();
    QString serif = QStringLiteral("Liberation Serif");
    for (const char* face : {":/fonts/LiberationSerif-Regular.ttf", ":/fonts/LiberationSerif-Bold.ttf",
                             ":/fonts/LiberationSerif-Italic.ttf", ":/fonts/LiberationSerif-BoldItalic.ttf"}) {
        const int id = AddBundledFont(QString::fromLatin1(face));
        if (id >= 0)
            serif = QFontDatabase::applicationFontFamilies(id).value(0, serif);
    }
    for (const char* name : {"MS Sans Serif", "Microsoft Sans Serif", "Arial", "Helvetica", "Tahoma", "Verdana"})
        QFont::insertSubstitution(QString::fromLatin1(name), sans);
    for (const char* name : {"Times New Roman", "Times", "MS Serif"})
        QFont::insertSubstitution(QString::fromLatin1(name), serif);

    QFont font(sans);
    font.setPixelSize(11);
    font.setHintingPreference(QFont::PreferNoHinting);
    QApplication::setFont(font);

    auto c = [](TColor colour) { return QColor::fromRgb(colour); };
    QPalette pal;
    pal.setColor(QPalette::Window, c(clBtnFace));
    pal.setColor(QPalette::Button, c(clBtnFace));
    pal.setColor(QPalette::WindowText, c(clWindowText));
    pal.setColor(QPalette::ButtonText, c(clWindowText));
    pal.setColor(QPalette::Text, c(clWindowText));
    pal.setColor(QPalette::Base, c(clWhite));
    pal.setColor(QPalette::AlternateBase, c(cl3DLight));
    pal.setColor(QPalette::Light, c(clWhite));
    pal.setColor(QPalette::Midlight, c(cl3DLight));
    pal.setColor(QPalette::Mid, c(RGB(160, 160, 160)));
    pal.setColor(QPalette::Dark, c(clGray));
    pal.setColor(QPalette::Shadow, c(RGB(64, 64, 64)));
    pal.setColor(QPalette::Highlight, c(clNavy));
    pal.setColor(QPalette::HighlightedText, c(clWhite));
    pal.setColor(QPalette::ToolTipBase, c(clInfoBk));
    pal.setColor(QPalette::ToolTipText, c(clWindowText));
    pal.setColor(QPalette::Disabled, QPalette::Text, c(clGray));
    pal.setColor(QPalette::Disabled, QPalette::ButtonText, c(clGray));
    pal.setColor(QPalette::Disabled, QPalette::WindowText, c(clGray));
    QApplication::setPalette(pal);
}

} // namespace ock
