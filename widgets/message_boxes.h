// The program's own message boxes: every one application-modal, titled
// after the program file and named, so that tests and scripts find it.
// The error box (error_box.h) is one of them; here are the others, which
// tell what happened or ask before acting.
#pragma once

#include <QMessageBox>
#include <QString>

namespace velorn {

inline constexpr const char* kInfoBoxName = "velornInfoBox";
inline constexpr const char* kQuestionBoxName = "velornQuestionBox";

// The program file's name without directory and without everything from
// its first ".", every character after the first in lower case.
QString boxTitle(const QString& programFilePath);

// Makes `box` one of the program's boxes, named `name`.
void makeProgramBox(QMessageBox& box, const char* name);

// A box with OK and the information icon.
void showInfoBox(const QString& text);

// A question with `buttons`; returns the button pressed.
QMessageBox::StandardButton askQuestion(const QString& text, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton byDefault);

}  // namespace velorn
