// Entry fields that keep metric values and show them in the chosen system (weight, distance),
// and the time-of-day field; all follow setting changes at once.
#pragma once

#include "base/UnitFields.h"

#include <QTimeEdit>
#include <QWidget>

class QLabel;
class QLineEdit;

// A line edit with the unit label to its right. The text is checked when the field is left and
// when a screen calls Check().
class TUnitEdit : public QWidget {
    Q_OBJECT
public:
    ~TUnitEdit() override;

    // The explicit check of a screen: false after a warning (the field then has the focus).
    bool Check();
    QLineEdit* Edit() const { return fEdit; }
    QLabel* UnitLabel() const { return fUnitLabel; }

protected:
    TUnitEdit(TUnitFieldLogic::Kind kind, QWidget* parent);
    bool eventFilter(QObject* watched, QEvent* event) override;
    void redisplay();

    TUnitFieldLogic fLogic;

private:
    bool runCheck(bool explicitCheck);
    void onMetricChange();
    void onFloatingChange();

    QLineEdit* fEdit;
    QLabel* fUnitLabel;
};

class TWeightEdit : public TUnitEdit {
    Q_OBJECT
public:
    explicit TWeightEdit(QWidget* parent = nullptr);
    // kg; -1 = no value.
    double Weight() const { return fLogic.Value(); }
    void SetWeight(double kg);
    double MinWeight() const { return fLogic.Min(); }
    double MaxWeight() const { return fLogic.Max(); }
    void SetMinWeight(double kg) { fLogic.SetMin(kg); }
    void SetMaxWeight(double kg) { fLogic.SetMax(kg); }
};

class TDistEdit : public TUnitEdit {
    Q_OBJECT
public:
    explicit TDistEdit(QWidget* parent = nullptr);
    // cm; -1 = no value.
    double Dist() const { return fLogic.Value(); }
    void SetDist(double cm);
    double MinDist() const { return fLogic.Min(); }
    double MaxDist() const { return fLogic.Max(); }
    void SetMinDist(double cm) { fLogic.SetMin(cm); }
    void SetMaxDist(double cm) { fLogic.SetMax(cm); }
    // The field's name in its messages, "Height" by default.
    QString DistString() const { return fLogic.FieldName(); }
    void SetDistString(const QString& name) { fLogic.SetFieldName(name); }
};

// A time picker showing HH:mm or hh:mm AM/PM after the time-format setting.
class TTimeOfDay : public QTimeEdit {
    Q_OBJECT
public:
    explicit TTimeOfDay(QWidget* parent = nullptr);
    ~TTimeOfDay() override;
    // The time of day as a day fraction.
    double DayTime() const;
    void SetDayTime(double t);

private:
    void applyFormat();
};
