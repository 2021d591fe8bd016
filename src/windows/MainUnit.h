// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: every control the lesson pages use, the page engine and the
// lesson state shared with the other windows.
#pragma once

#include "ui_MainForm.h"

#include <QWidget>
#include <cstdint>

namespace ock {

// The signal model is only pointed to here: the units that use it include
// ClassUnit.h themselves, so a change to the model rebuilds only them.
class TSignal;
class TImage;

class TMainForm : public QWidget, public Ui::TMainFormLayout {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);

    // Runs when the window is shown: screen check, the signal object, the lesson
    // state, page 1.
    void FormShow();
    // The page engine: title, page text, then the page's own steps.
    void Main();

    void PredPageButtonClick();
    void NextPageButtonClick();

    void EnterSignalButtonClick();
    void EnterFdButtonClick();
    void ReMakingButtonClick();
    void EnterDeltaButtonClick();
    void CodeButtonClick();
    void ChPIButtonClick();
    void AChHButtonClick();
    void AHButtonClick();
    void TPButtonClick();
    void NextQuestionButtonClick();
    void CloseButtonClick();

    static QString TitleFor(int page);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // A run the student started, or was made to take (forced), kept for the
    // report; drawn on the image given.
    void Quantize(bool forced, TImage& image);
    void RecordCode(bool forced, const TImage& image);
    // The lesson's way of asking for a stage that is missing or no longer
    // belongs to the present variant, N and step: its message, then the step
    // window, or the coding done by itself.
    void QuantizeIfNeeded(TImage& image, bool askAnyway = false);
    void CodeIfNeeded(TImage& image);
    // Both, for a page past the ones that show them: drawn out of sight, for
    // the report alone.
    void BringStagesUpToDate();
    // Whether the typed answer is one of the numbers the question offers.
    bool AnswerOffered() const;

    void Page1();
    void Page2();
    void Page3();
    void Page4();
    void Page5();
    void Page6();
    void Page7();
    void Page8();
    void Page9();
    void Page10();
    void Page11();
    void Page12();
    void Page13();
    void Page14();
    void Page15();
    void Page16();
    void Page17();
    void Page18();
};

// Window references, filled once at start-up.
extern TMainForm* MainForm;

// Makes the six windows that come after the main one, in the program's order;
// the main window shows itself first, so its FormShow runs before they exist.
void CreateOtherWindows();

// Deletes the seven windows, the last made first, and the signal, and clears
// their references: for a host that goes on after the lab (the tests, the
// benchmark). The program itself leaves them to its end.
void DestroyWindows();

// The one signal object, created by FormShow and kept until the program ends.
extern TSignal* Signal;

// Lesson state.
extern std::uint8_t PageNumber;
extern std::uint8_t QuestionNumber;
extern std::uint8_t Answer;
extern double Score;

} // namespace ock
