// What the weight, distance and time-of-day entry fields decide, without a window: the unit
// label, the shown text, the checks and their messages, after the live settings.
#pragma once

#include "base/Configurator.h"

#include <QString>

class TUnitFieldLogic {
public:
    enum Kind { Weight, Distance };

    struct CheckResult {
        bool Valid = true;
        // The warning to show (empty for none); the field then takes the focus.
        QString Message;
        // The field shows DisplayText() again.
        bool Redisplay = false;
    };

    explicit TUnitFieldLogic(Kind kind);

    Kind FieldKind() const { return fKind; }
    // The value in kg or cm; -1 = no value.
    double Value() const { return fValue; }
    void SetValue(double metric) { fValue = metric; }
    double Min() const { return fMin; }
    double Max() const { return fMax; }
    void SetMin(double metric) { fMin = metric; }
    void SetMax(double metric) { fMax = metric; }
    // The distance field's name in its messages ("Height").
    QString FieldName() const { return fFieldName; }
    void SetFieldName(const QString& name) { fFieldName = name; }

    // "kg"/"lbs" or "cm"/"inches" after the measurement system.
    QString UnitLabel() const;
    double ToDisplay(double metric) const;
    double FromDisplay(double shown) const;
    // FormatNumber(value in the shown unit, 2); empty for no value.
    QString DisplayText() const;
    QString EmptyMessage() const;
    QString RangeMessage() const;

    // The check of the typed text, on leaving the field (explicitCheck false) or when a screen
    // validates it. `edited` tells whether the text changed since it was last shown.
    CheckResult Check(const QString& text, bool edited, bool explicitCheck);

private:
    Kind fKind;
    double fValue = -1;
    double fMin = 0;
    double fMax;
    QString fFieldName;
};

// The display format of the time-of-day field: HH:mm or hh:mm AP.
QString TimeOfDayDisplayFormat(TTimeFormat format);
