// The main screen's dashboard of the selected day: calorie balance, composition, nutrition plan
// with goal marks and calorie target, weight profile and activity zone.
#pragma once

#include "energy/DayDashboard.h"

#include <QSet>
#include <QWidget>
#include <array>

class QGroupBox;
class QLabel;
class QPixmap;

// The picture of a goal mark (met, not met, not applicable; nothing when hidden).
QPixmap GoalMarkPixmap(TGoalMark mark);

class TDashboardPanel : public QWidget {
    Q_OBJECT
public:
    explicit TDashboardPanel(QWidget* parent = nullptr);

    // Shows a recomputed dashboard; warns once about each unreadable record and asks the
    // weigh-in question when the dashboard says so.
    void Show(const TDayDashboard& dash);
    // CalendarChange(day) and Show.
    void ShowDay(double day);

Q_SIGNALS:
    // The weigh-in question was answered Yes: the bodyweight log is to be opened.
    void WeighInRequested();

private:
    QLabel* value(const char* name, QWidget* parent);
    void setMark(QLabel* label, TGoalMark mark);

    QLabel* fUser;
    QGroupBox* fBalance;
    QLabel* fBalanceDay;
    std::array<QLabel*, TDayDashboard::kRowCount> fCaptions{};
    std::array<QLabel*, TDayDashboard::kRowCount> fValues{};
    std::array<QLabel*, TDayDashboard::kRowCount> fUnits{};
    QGroupBox* fComposition;
    QLabel* fCompositionDay;
    std::array<std::array<QLabel*, 3>, 4> fCells{};
    QLabel* fPlanHeading;
    std::array<QLabel*, 3> fGoalTexts{};
    std::array<QLabel*, 3> fGoalMarks{};
    QLabel* fTargetCaption;
    QLabel* fTargetValue;
    QLabel* fTargetAdvice;
    QLabel* fTargetMark;
    QLabel* fWeightDay;
    QLabel* fLastWeighIn;
    QLabel* fProjected;
    QLabel* fTargetWeight;
    QLabel* fTargetDate;
    QLabel* fRemaining;
    QLabel* fActivityDay;
    QLabel* fZone;
    QLabel* fHint1;
    QLabel* fHint2;
    QWidget* fScale;
    QWidget* fPointer;
    QSet<QString> fWarned;
};
