/*
 * Supplies the personal information screen's opening values and checks the fields on OK in a fixed
 * order. The order is name, birth date, height, then the password change, stopping at the first
 * problem with its message and the field to focus. A successful check yields a changed copy of the
 * user. Saving writes that copy's file before the live user is changed and the calorie estimations
 * are recomputed.
 */
#include "energy/PersonalInfo.h"

#include "base/StringResources.h"
#include "energy/CalorieStat.h"
#include "storage/DateTime.h"
#include "storage/Errors.h"

namespace {
const QString kBirthDate = QStringLiteral("Please, enter a valid birth date");

TPIField heightField(THeightField f) {
    return f == THeightField::Cm   ? TPIField::HeightCm
           : f == THeightField::Ft ? TPIField::HeightFt
                                   : TPIField::HeightIn;
}
} // namespace

TPersonalInfoInput PersonalInfoOpening(const TUser& user, bool metric) {
    TPersonalInfoInput in;
    in.Name = user.UName;
    const QDate birth = DaysToDate(user.UBirthDate);
    in.Day = birth.day();
    in.Month = birth.month();
    in.YearText = QString::number(birth.year());
    in.Height = HeightForDisplay(user.UHeight, metric);
    return in;
}

int FirstBirthYear() {
    return 1900;
}

int LastBirthYear() {
    // The latest selectable year is ten years before the current one, matching the minimum age
    // checked in ValidatePersonalInfo.
    return DaysToDate(Clock::Today()).year() - 10;
}

QString BlankNameMessage() {
    return QStringLiteral("Please, enter a user name");
}

QString PasswordText(int entry) {
    try {
        return LoadStringResource(entry);
    } catch (const EInternalError&) {
        // Without the string store the program still names its fields.
        switch (entry) {
        // Entries 17 to 20 have fixed fallbacks; every other entry, including 21, gets the
        // mismatch message.
        case 17:
            return QStringLiteral("Current password:");
        case 18:
            return QStringLiteral("New password:");
        case 19:
            return QStringLiteral("Confirm new password:");
        case 20:
            return QStringLiteral("The current password is not correct.");
        default:
            return QStringLiteral("The new password and its confirmation are not the same.");
        }
    }
}

std::optional<TPIProblem> ValidatePersonalInfo(const TPersonalInfoInput& in, const TUser& current,
                                               TUser& out) {
    // A blank name is refused here too: the check on leaving the field can be skipped by
    // pressing Enter or clicking OK at once.
    if (in.Name.trimmed().isEmpty())
        return TPIProblem{BlankNameMessage(), TPIField::Name};

    bool yearOk = false;
    // A year that is not an integer fails toInt; a day that does not exist in the month, such as
    // 30 February, makes the QDate invalid.
    const int year = in.YearText.trimmed().toInt(&yearOk);
    const QDate birth(year, in.Month, in.Day);
    if (!yearOk || !birth.isValid())
        return TPIProblem{kBirthDate, TPIField::BirthDate};
    const double birthDay = DateToDays(birth);
    const int today = Clock::Today();
    const int age = YearsBetween(birthDay, today);
    // The birth day must lie before today and the age in whole years must be 10 to 100 inclusive.
    if (birthDay >= today || age < 10 || age > 100)
        return TPIProblem{kBirthDate, TPIField::BirthDate};

    double height = 0;
    // ReadHeight returns a problem only on failure; its height field is mapped to the screen's
    // field to focus.
    if (const auto p = ReadHeight(in.Height, THeightMessages::Personal, height))
        return TPIProblem{p->Message, heightField(p->Field)};

    // Without a password change the stored password is carried over unchanged.
    QString password = current.UPass;
    if (in.ChangePassword) {
        // The current password must match exactly before the new one and its confirmation are
        // compared.
        if (in.CurrentPassword != current.UPass)
            return TPIProblem{PasswordText(20), TPIField::CurrentPassword};
        if (in.NewPassword != in.ConfirmPassword)
            return TPIProblem{PasswordText(21), TPIField::NewPassword};
        password = in.NewPassword;
    }

    out = current;
    out.UName = in.Name;
    out.UBirthDate = birthDay;
    out.UHeight = height;
    out.UPass = password;
    return std::nullopt;
}

std::optional<QString> SavePersonalInfo(const TUser& values) {
    try {
        // The file is written before the live user is touched, so a failed write changes nothing.
        values.SaveLogFile();
    } catch (const EHalvoraError&) {
        return QStringLiteral("Your personal information could not be saved. Please, check that "
                              "the data folder can be written and try again.");
    }
    // Without a current user only the file is updated, but the estimations are still recomputed.
    if (TUser* u = CurrentUser()) {
        u->UName = values.UName;
        u->UBirthDate = values.UBirthDate;
        u->UHeight = values.UHeight;
        u->UPass = values.UPass;
    }
    UpdateCalorieEstimations();
    return std::nullopt;
}
