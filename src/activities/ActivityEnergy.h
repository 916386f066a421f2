// The energy figures of an activity (what it burns and what it adds to the day's expenditure),
// the resting metabolic rate they are computed with, and the checks of the activity editor.
#pragma once

#include "base/Configurator.h"

#include <QString>
#include <optional>

class TSport;

// The ranges the editor and the activities log accept.
constexpr double kMinActivityMET = 0.9;
constexpr double kMaxActivityMET = 23;
constexpr int kMinActivityMinutes = 1;
constexpr int kMaxActivityMinutes = 1440;

// 4.184 under kilojoules, else 1.
double ActivityEnergyFactor(TEnergySystem energy);
// "kj" or "cal", as the lists show it after a figure.
QString ActivityEnergyUnit(TEnergySystem energy);

// Burned = M x D x RMR / 1440 and added = max(M - 1.2, 0) x D x RMR / 1440, in the energy unit.
struct TActivityEnergy {
    double Burned = 0;
    double Added = 0;
};
// None unless the MET value lies in 0.9..23, the minutes in 1..1440 and the RMR is a positive
// number: a stored activity outside the editor's ranges shows no figures.
std::optional<TActivityEnergy> ActivityEnergyFigures(double met, qint64 minutes, double rmr,
                                                     TEnergySystem energy);
// The figures as whole numbers (the configured formatting), both empty when there are none.
struct TActivityEnergyTexts {
    QString Burned;
    QString Added;
};
TActivityEnergyTexts ActivityEnergyTexts(double met, qint64 minutes, double rmr,
                                         TEnergySystem energy);

// The RMR of the activity screens: EstimateRMR of the logged-in user with today's projected body
// fat and weight; -1 without a logged-in user or a known weight.
double TodayActivityRMR();
// The RMR of a day of the activities log: the day's energy record's when it holds a weight,
// otherwise TodayActivityRMR.
double DayActivityRMR(double day);

// A MET value as the editor and the lists show it: at most 2 decimals.
QString METText(double met);
// A typed duration: digits only, an integer from 1 to 1440.
std::optional<qint32> ReadActivityMinutes(const QString& text);
// A typed MET value: a number from 0.9 to 23.
std::optional<double> ReadActivityMET(const QString& text);

// The editor's figures for what its duration and MET fields hold; empty while either is invalid.
TActivityEnergyTexts SportEditorFigures(const QString& minutes, const QString& met, double rmr,
                                        TEnergySystem energy);

enum class TSportField { None, Name, Duration, MET, Energy };

// The outcome of a check: the field to return to and the warning, or no field when it passed.
struct TSportCheck {
    TSportField Field = TSportField::None;
    QString Message;
    bool Passed() const { return Field == TSportField::None; }
};

// The editor's OK: the trimmed name must not be empty, the duration an integer from 1 to 1440
// and the MET value a number from 0.9 to 23. On success the trimmed name, the duration and the
// MET value are put into sport; on failure sport is left as it was.
TSportCheck CheckSportEditor(const QString& name, const QString& minutes, const QString& met,
                             TSport& sport);

// "Calculate MET": the MET value of an average person who burned energy (in the configured unit)
// in the given minutes.
struct TMETCalculation {
    TSportCheck Check;
    double MET = 0;
    QString Text; // at most 2 decimals; empty on failure
};
TMETCalculation CalculateMET(const QString& energy, const QString& minutes, TEnergySystem unit);
