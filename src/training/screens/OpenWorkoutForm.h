// "Open a workout": a logged workout of a chosen day or a workout template.
#pragma once

#include <QDialog>

class QCalendarWidget;
class QTabWidget;
class QTreeWidget;
class QPushButton;

// What the user chose: a logged workout (the whole day and its position in that day's workout
// list) or a template (its position in the template list).
struct TWorkoutChoice {
    bool IsTemplate = false;
    double Day = -1;
    int Index = -1;
};

class TFOpenW : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 103;
    explicit TFOpenW(double day, QWidget* parent = nullptr);
    TWorkoutChoice Choice() const;

private:
    void fillLogged();
    void updateOpen();
    QTreeWidget* currentList() const;

    QCalendarWidget* fCalendar;
    QTabWidget* fTabs;
    QTreeWidget* fLogged;
    QTreeWidget* fTemplates;
    QPushButton* fOpen;
};

// Shows the dialog on `day`; true and the choice when the user opened one.
bool ChooseWorkoutToOpen(QWidget* parent, double day, TWorkoutChoice& choice);
