// Small pieces every screen builds itself from.
#pragma once

#include <QString>

class QCheckBox;
class QPushButton;
class QWidget;

// A push button with the object name tests and help find it by; Enter does not click it unless
// the screen makes it the default button.
QPushButton* NamedButton(const QString& text, const char* name, QWidget* parent);

// A check box whose long text wraps: the box with a word-wrapped label beside it that toggles it
// when clicked. Returns the row to lay out; *box is the check box (named name).
QWidget* WrappedCheckBox(const QString& text, const char* name, QWidget* parent, QCheckBox** box);
