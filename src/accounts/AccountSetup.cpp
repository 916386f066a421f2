/*
 * Decides the quick account setup step by step, stopping at the first problem and returning its
 * message together with the field it belongs to. The birth date and height are written to out only
 * when every step passes. The login check compares the typed text with the stored password.
 */
#include "accounts/AccountSetup.h"

#include "base/Formatting.h"
#include "base/HeightEntry.h"
#include "storage/DateTime.h"
#include "storage/Errors.h"

namespace {
// Shared by both birth date failures: a date that does not parse or exist, and an age out of
// range.
const QString kBirthDate = QStringLiteral("Please, enter a valid birth date");
} // namespace

std::optional<TSetupProblem> ValidateQuickSetup(const TQuickSetupInput& in,
                                                const std::function<bool()>& checkWeight,
                                                TValidAccount& out) {
    if (in.Name.trimmed().isEmpty())
        return TSetupProblem{QStringLiteral("Please enter your name"), TSetupField::Name};

    bool yearOk = false;
    // An empty or non-numeric year fails toInt, and a day the month lacks, such as 31 February,
    // makes the QDate invalid. Both cases give the same message.
    const int year = in.YearText.trimmed().toInt(&yearOk);
    const QDate birth(year, in.Month, in.Day);
    if (!yearOk || !birth.isValid())
        return TSetupProblem{kBirthDate, TSetupField::BirthDate};
    const double birthDay = DateToDays(birth);
    const int today = Clock::Today();
    const int age = YearsBetween(birthDay, today);
    // The birth date must lie before today and the age must be 10 to 100 inclusive. With
    // YearsBetween truncating days / 365.25, 3652 days give age 9 and are refused, while 3653 days
    // give age 10 and pass.
    if (birthDay >= today || age < 10 || age > 100)
        return TSetupProblem{kBirthDate, TSetupField::BirthDate};

    // An empty function skips the weight check. A failed check returns an empty message, since the
    // weight field shows its own.
    if (checkWeight && !checkWeight())
        return TSetupProblem{QString(), TSetupField::Weight};

    double height = 0;
    const THeightText typed{in.Metric, in.HeightCm, in.HeightFt, in.HeightIn};
    if (const auto problem = ReadHeight(typed, THeightMessages::Personal, height)) {
        const TSetupField field = problem->Field == THeightField::Cm   ? TSetupField::HeightCm
                                  : problem->Field == THeightField::Ft ? TSetupField::HeightFt
                                                                       : TSetupField::HeightIn;
        return TSetupProblem{problem->Message, field};
    }

    // The confirmation is compared only when the account is protected.
    if (in.Protect && in.Password != in.Confirm)
        return TSetupProblem{QStringLiteral("The passwords that you entered are NOT the same"),
                             TSetupField::Password};
    // Any value other than 0 or 1, including the default -1, is refused.
    if (in.Sex != 0 && in.Sex != 1)
        return TSetupProblem{QStringLiteral("Please, select your sex (male/man or female/woman)"),
                             TSetupField::Sex};

    out.BirthDate = birthDay;
    out.HeightCm = height;
    return std::nullopt;
}

bool PasswordMatches(const TUser& user, const QString& typed) {
    return typed == user.UPass;
}
