// A demonstration account: a complete person with years of believable history, made through the
// program's own units (account creation, food logs, weigh-ins, goals, ...), so that every screen,
// graph and report shows what it looks like with real use. The same seed on the same day gives
// the same files byte for byte.
#pragma once

#include "base/Configurator.h"

#include <QString>

struct TDemoOptions {
    QString Name;
    int Years = 1; // 1..30
    TMetricSystem MetricSystem = msMetric;
    TEnergySystem EnergySystem = eCalories;
    quint64 Seed = 1;
};

struct TDemoSummary {
    QString Folder;
    double FirstDay = 0;
    double LastDay = 0;
    int FoodLogs = 0;
    int LoggedFoods = 0;
    int WeighIns = 0;
    int WeightGoals = 0;
    int Workouts = 0;
    int PersonalRecords = 0;
    int Activities = 0;
    int Measurements = 0;
    int Phases = 0;
    int RecoveryDays = 0;
    double StartWeightKg = 0;
    double EndWeightKg = 0;
};

// True when an account of that user name (trimmed, case ignored) is in the loaded account list.
bool AccountNameTaken(const QString& name);

// Creates the account in the data folder (the shipped dictionaries loaded, nobody logged in) with
// history from `Years` years ago up to yesterday, replays its estimation, commits and logs it off.
// The demo's own foods, recipes and menus are added to the shared dictionaries unless ones of the
// same names exist. EInternalError for a taken name or years outside 1..30; storage errors pass
// through, and then the new account is removed again.
TDemoSummary CreateDemoAccount(const TDemoOptions& options);
