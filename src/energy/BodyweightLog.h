// What the bodyweight log screen decides without widgets: the rows of its list, the fields shown
// for a day, the checks and messages of logging and deleting a weigh-in, and the changed flag.
#pragma once

#include "energy/WeightStat.h"

#include <QString>
#include <functional>
#include <vector>

// One row of the list "Reported Bodyweights and Body Fat %".
struct TWeighInRow {
    double Day = 0;
    QString Date;
    QString Bodyweight;
    QString BodyFat;
    QString LeanMass;
    QString FatMass;
};

// What the "Bodyweight Report" fields show for a day.
struct TWeighInFields {
    bool Found = false;
    // kg; -1 empties the field.
    double Weight = -1;
    // The typed text of the body fat box; empty when "I don't know" is selected.
    QString BodyFatText;
    bool Restart = false;
    bool CanDelete = false;
};

enum class TWeighInField { None, Date, Weight, BodyFat };

// The result of "Log Bodyweight": a refusal to show (empty when none) and the field to focus.
struct TWeighInOutcome {
    bool Logged = false;
    QString Message;
    TWeighInField Focus = TWeighInField::None;
};

class TBodyweightLog {
public:
    // The only list item of the body fat box.
    static QString UnknownBodyFatText();

    TBodyweightLog() = default;
    explicit TBodyweightLog(TWeighInList list) : fList(std::move(list)) {}

    // A fresh working copy of the stored log; the changed flag is cleared.
    void Open();
    const TWeighInList& List() const { return fList; }
    bool Changed() const { return fChanged; }

    // The list rows, newest first, in the live measurement system.
    std::vector<TWeighInRow> Rows() const;
    TWeighInFields FieldsFor(double day) const;

    // "Log Bodyweight" for a day. checkWeight validates the weight field (showing its own message)
    // and returns kg, or -1 when it holds no valid weight. bodyFatText is the body fat box's text.
    TWeighInOutcome Log(double day, const std::function<double()>& checkWeight,
                        const QString& bodyFatText, bool restart);

    // The warning that refuses "Delete", or empty when the question may be asked.
    QString DeleteRefusal() const;
    static QString DeleteQuestion(const QString& dateText);
    // Removes the entry of the day (after the user said Yes); false when there was none.
    bool Delete(double day);

    static QString ExitQuestion();
    // Closing with OK: replaces the stored log by the working list and replays the estimation.
    void Save();

private:
    TWeighInList fList;
    bool fChanged = false;
};

// Reads the body fat box: -1 for "I don't know"; false when the text is not a percentage from 1
// to 60.
bool ReadBodyFat(const QString& text, float& bodyFat);
