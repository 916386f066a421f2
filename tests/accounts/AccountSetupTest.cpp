/*
 * Checks ValidateQuickSetup against a fixed clock date. Each case spoils part of a known-good
 * input and expects the first problem found, with its message and the field to focus. Afterwards a
 * good imperial input and the youngest accepted birth date must pass and fill the output. The
 * configurator is started before validation and stopped at the end.
 */
#include "accounts/AccountSetup.h"
#include "TestSupport.h"
#include "base/Configurator.h"
#include "storage/DateTime.h"

#include <gtest/gtest.h>

namespace {
// A baseline that passes validation; each case changes only what it tests. The padded height " 170
// " shows that surrounding blanks are accepted.
TQuickSetupInput valid() {
    TQuickSetupInput in;
    in.Name = QStringLiteral("Ada");
    in.Day = 17;
    in.Month = 5;
    in.YearText = QStringLiteral("1980");
    in.Metric = true;
    in.HeightCm = QStringLiteral(" 170 ");
    in.Sex = 1;
    return in;
}
} // namespace

TEST(AccountSetup, ValidationOrderAndMessages) {
    FixedClock clock(2025, 1, 30);
    StartConfigurator();
    // Each case holds its change to the input, the answer of the weight callback, the expected
    // message and the field that should be reported.
    const struct {
        std::function<void(TQuickSetupInput&)> change;
        bool weightOk;
        const char* message;
        TSetupField field;
    } cases[] = {
        {[](auto& i) {
             // Both the name and the year are bad here, but the name is reported, so the name is
             // checked before the birth date.
             i.Name.clear();
             i.YearText = QStringLiteral("x");
         },
         true, "Please enter your name", TSetupField::Name},
        {[](auto& i) { i.Name = QStringLiteral("   \t"); }, true, "Please enter your name",
         TSetupField::Name},
        {[](auto& i) { i.YearText = QStringLiteral("19a0"); }, true,
         "Please, enter a valid birth date", TSetupField::BirthDate},
        {[](auto& i) {
             i.Day = 31;
             i.Month = 2;
         },
         true, "Please, enter a valid birth date", TSetupField::BirthDate},
        {[](auto& i) {
             i.YearText = QStringLiteral("2025");
             i.Month = 1;
             i.Day = 30;
         },
         true, "Please, enter a valid birth date", TSetupField::BirthDate}, // born today
        {[](auto& i) {
             // Born 1 February 2015, the user is nine on the clock date of 30 January 2025. That
             // is one day short of ten, and it is refused.
             i.YearText = QStringLiteral("2015");
             i.Month = 2;
             i.Day = 1;
         },
         true, "Please, enter a valid birth date", TSetupField::BirthDate}, // aged 9
        {[](auto& i) {
             i.YearText = QStringLiteral("1923");
             i.Month = 1;
             i.Day = 1;
         },
         true, "Please, enter a valid birth date", TSetupField::BirthDate}, // aged 102
        {[](auto& i) { i.HeightCm.clear(); }, false, "", TSetupField::Weight},
        {[](auto& i) { i.HeightCm = QStringLiteral("  "); }, true, "Please, enter your height",
         TSetupField::HeightCm},
        {[](auto& i) { i.HeightCm = QStringLiteral("tall"); }, true,
         "You have entered an invalid height", TSetupField::HeightCm},
        {[](auto& i) { i.Metric = false; }, true, "Please, enter your height in feet and inches",
         TSetupField::HeightFt},
        {[](auto& i) {
             i.Metric = false;
             i.HeightFt = QStringLiteral("five");
         },
         true, "You have entered an invalid height in the feet field", TSetupField::HeightFt},
        {[](auto& i) {
             i.Metric = false;
             i.HeightFt = QStringLiteral("5");
         },
         true, "Please, enter your height in feet and inches", TSetupField::HeightIn},
        {[](auto& i) {
             i.Metric = false;
             i.HeightFt = QStringLiteral("5");
             i.HeightIn = QStringLiteral("nine");
         },
         true, "You have entered an invalid height in the inches field", TSetupField::HeightIn},
        {[](auto& i) {
             i.Metric = false;
             // 1 ft 7 in is 19 in, and 19 × 2.54 = 48.26 cm, which is out of range. The feet field
             // is the one reported.
             i.HeightFt = QStringLiteral("1");
             i.HeightIn = QStringLiteral("7");
         },
         true, "Please, enter a valid height", TSetupField::HeightFt}, // 48.26 cm
        {[](auto& i) { i.HeightCm = QStringLiteral("251"); }, true, "Please, enter a valid height",
         TSetupField::HeightCm},
        {[](auto& i) {
             // Protect turns on the password check. Two different entries are reported on the
             // password field.
             i.Protect = true;
             i.Password = QStringLiteral("a");
             i.Confirm = QStringLiteral("b");
         },
         true, "The passwords that you entered are NOT the same", TSetupField::Password},
        {[](auto& i) { i.Sex = -1; }, true, "Please, select your sex (male/man or female/woman)",
         TSetupField::Sex},
    };
    for (const auto& c : cases) {
        TQuickSetupInput in = valid();
        c.change(in);
        TValidAccount out;
        // The weight check is passed in as a callback. A false answer is reported on the weight
        // field with an empty message, ahead even of an empty height.
        const auto problem = ValidateQuickSetup(
            in, [&] { return c.weightOk; }, out);
        ASSERT_TRUE(problem.has_value()) << c.message;
        EXPECT_EQ(problem->Message, QString::fromLatin1(c.message));
        EXPECT_EQ(problem->Field, c.field) << c.message;
    }

    TQuickSetupInput imperial = valid();
    imperial.Metric = false;
    imperial.HeightFt = QStringLiteral("5");
    // 5 ft 9 in is 69 in, and 69 × 2.54 = 175.26 cm, the height the output must carry.
    imperial.HeightIn = QStringLiteral("9");
    TValidAccount out;
    EXPECT_FALSE(ValidateQuickSetup(
                     imperial, [] { return true; }, out)
                     .has_value());
    EXPECT_NEAR(out.HeightCm, 175.26, 1e-9);
    EXPECT_EQ(out.BirthDate, DateToDays(QDate(1980, 5, 17)));

    // Born 30 January 2015, the user turns ten exactly on the clock date, and this input passes.
    // Together with the nine-year-old case, this makes ten the youngest age accepted.
    TQuickSetupInput tenToday = valid();
    tenToday.YearText = QStringLiteral("2015");
    tenToday.Month = 1;
    tenToday.Day = 30;
    EXPECT_FALSE(ValidateQuickSetup(
                     tenToday, [] { return true; }, out)
                     .has_value());
    StopConfigurator();
}
