// What the personal information screen decides without widgets: the values it opens with, the
// checks of OK in their order with messages and focus, and the saving of the new values.
#pragma once

#include "accounts/UsersData.h"
#include "base/HeightEntry.h"

#include <QString>
#include <optional>

struct TPersonalInfoInput {
    QString Name;
    int Day = 1;   // 1..31
    int Month = 1; // 1..12
    QString YearText;
    THeightText Height;
    bool ChangePassword = false;
    QString CurrentPassword;
    QString NewPassword;
    QString ConfirmPassword;
};

enum class TPIField { Name, BirthDate, HeightCm, HeightFt, HeightIn, CurrentPassword, NewPassword };

struct TPIProblem {
    QString Message;
    TPIField Field;
};

// The fields as the screen opens for the user (no password change).
TPersonalInfoInput PersonalInfoOpening(const TUser& user, bool metric);
// The lowest and highest year of the year field.
int FirstBirthYear();
int LastBirthYear();

QString BlankNameMessage();
// String-store entries 17 to 21: the three password labels and the two password messages.
QString PasswordText(int entry);

// Checks in the screen's order and stops at the first problem. On success `out` is a copy of
// `current` holding the new name, birth date, height and (when changed) password.
std::optional<TPIProblem> ValidatePersonalInfo(const TPersonalInfoInput& in, const TUser& current,
                                               TUser& out);

// Saves the new values: first the copy's login file, then they are taken into the current user
// and the estimation is replayed. When the file cannot be written the current user is left as
// it was and the message to show is returned.
std::optional<QString> SavePersonalInfo(const TUser& values);
