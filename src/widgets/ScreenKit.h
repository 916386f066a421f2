// Small pieces every screen builds itself from.
#pragma once

#include <QString>

class QPushButton;
class QWidget;

// A push button with the object name tests and help find it by; Enter does not click it unless
// the screen makes it the default button.
QPushButton* NamedButton(const QString& text, const char* name, QWidget* parent);
