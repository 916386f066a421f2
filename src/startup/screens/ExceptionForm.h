// "Unexpected Program Behavior!": what the user sees when an error reaches no screen that
// expects it, before the program ends.
#pragma once

#include <QDialog>
#include <exception>
#include <functional>

class QObject;

// The support address named on the report and in help.
QString SupportAddress();

// The report text for an error and the class name of the object that reported it.
QString UnexpectedErrorReport(const QString& message, const QString& senderClass);

class TFException : public QDialog {
    Q_OBJECT
public:
    TFException(const QString& message, const QString& senderClass, QWidget* parent = nullptr);
    QString ReportText() const;

private:
    QString fText;
};

// The program's error handler: shows the report for the error and its sender, then ends the
// program (whichever way the screen was closed).
void HandleUnexpectedError(QObject* sender, const std::exception& error);

// How the program ends after the report (tests replace it).
using ProgramEndHook = std::function<void()>;
void SetProgramEndHook(ProgramEndHook hook);
