#include "accounts/AccountSetup.h"

#include "base/Formatting.h"
#include "storage/DateTime.h"
#include "storage/Errors.h"

namespace {
const QString kBirthDate = QStringLiteral("Please, enter a valid birth date");

std::optional<double> number(const QString& text) {
    try {
        return ParseNumber(text.trimmed());
    } catch (const EConvertError&) {
        return std::nullopt;
    }
}
} // namespace

std::optional<TSetupProblem> ValidateQuickSetup(const TQuickSetupInput& in,
                                                const std::function<bool()>& checkWeight,
                                                TValidAccount& out) {
    if (in.Name.trimmed().isEmpty())
        return TSetupProblem{QStringLiteral("Please enter your name"), TSetupField::Name};

    bool yearOk = false;
    const int year = in.YearText.trimmed().toInt(&yearOk);
    const QDate birth(year, in.Month, in.Day);
    if (!yearOk || !birth.isValid())
        return TSetupProblem{kBirthDate, TSetupField::BirthDate};
    const double birthDay = DateToDays(birth);
    const int today = Clock::Today();
    const int age = YearsBetween(birthDay, today);
    if (birthDay >= today || age < 10 || age > 100)
        return TSetupProblem{kBirthDate, TSetupField::BirthDate};

    if (checkWeight && !checkWeight())
        return TSetupProblem{QString(), TSetupField::Weight};

    double height = 0;
    if (in.Metric) {
        const QString cm = in.HeightCm.trimmed();
        if (cm.isEmpty())
            return TSetupProblem{QStringLiteral("Please, enter your height"),
                                 TSetupField::HeightCm};
        const auto v = number(cm);
        if (!v)
            return TSetupProblem{QStringLiteral("You have entered an invalid height"),
                                 TSetupField::HeightCm};
        height = *v;
    } else {
        const QString ft = in.HeightFt.trimmed();
        const QString inches = in.HeightIn.trimmed();
        const QString both = QStringLiteral("Please, enter your height in feet and inches");
        if (ft.isEmpty())
            return TSetupProblem{both, TSetupField::HeightFt};
        const auto f = number(ft);
        if (!f)
            return TSetupProblem{
                QStringLiteral("You have entered an invalid height in the feet field"),
                TSetupField::HeightFt};
        if (inches.isEmpty())
            return TSetupProblem{both, TSetupField::HeightIn};
        const auto i = number(inches);
        if (!i)
            return TSetupProblem{
                QStringLiteral("You have entered an invalid height in the inches field"),
                TSetupField::HeightIn};
        height = *f * 12 * 2.54 + *i * 2.54;
    }
    if (height < 50 || height > 250)
        return TSetupProblem{QStringLiteral("Please, enter a valid height"),
                             in.Metric ? TSetupField::HeightCm : TSetupField::HeightFt};

    if (in.Protect && in.Password != in.Confirm)
        return TSetupProblem{QStringLiteral("The passwords that you entered are NOT the same"),
                             TSetupField::Password};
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
