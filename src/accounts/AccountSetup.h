// What "Quick User Setup" and the login screen decide, without widgets: the validation order and
// messages of a new account, and the password check.
#pragma once

#include "accounts/UsersData.h"

#include <QString>
#include <functional>
#include <optional>

struct TQuickSetupInput {
    QString Name;
    int Day = 1;   // 1..31
    int Month = 1; // 1..12
    QString YearText;
    bool Metric = true;
    QString HeightCm;
    QString HeightFt;
    QString HeightIn;
    bool Protect = false;
    QString Password;
    QString Confirm;
    // -1 when neither Male nor Female is chosen.
    int Sex = -1;
    int ActivityLevel = 0;
};

enum class TSetupField { Name, BirthDate, Weight, HeightCm, HeightFt, HeightIn, Password, Sex };

struct TSetupProblem {
    QString Message; // empty for the weight field, which shows its own message
    TSetupField Field;
};

struct TValidAccount {
    double BirthDate = 0;
    double HeightCm = 0;
};

// Validates in the screen's order and stops at the first failure. checkWeight runs the weight
// field's own check (which shows its own message) and tells whether it holds a valid weight.
std::optional<TSetupProblem> ValidateQuickSetup(const TQuickSetupInput& in,
                                                const std::function<bool()>& checkWeight,
                                                TValidAccount& out);

// The login check: the typed text must equal the password exactly (empty for no password).
bool PasswordMatches(const TUser& user, const QString& typed);
