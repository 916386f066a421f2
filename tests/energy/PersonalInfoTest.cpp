/*
 * Tests the personal-information form. PersonalInfoOpening fills the input from the stored user in
 * metric or feet-and-inches form. ValidatePersonalInfo checks fields in a fixed order and returns
 * the first problem with its message and field. On success it fills a separate TUser and leaves
 * the logged-in user untouched. SavePersonalInfo then stores that TUser, makes it the current user
 * and replays the calorie estimation, and it changes nothing if writing fails.
 */
#include "energy/PersonalInfo.h"
#include "TestAccount.h"
#include "energy/CalorieStat.h"
#include "storage/PData.h"

namespace {

class PersonalInfoTest : public LoggedInTest {
protected:
    // Metric input opened from the stored profile; each case changes one thing in it.
    TPersonalInfoInput valid() const {
        TPersonalInfoInput in = PersonalInfoOpening(*user, true);
        return in;
    }
};

// Sets the birth date fields; the year goes in as text, as the form holds it.
TPersonalInfoInput born(TPersonalInfoInput in, int day, int month, int year) {
    in.Day = day;
    in.Month = month;
    in.YearText = QString::number(year);
    return in;
}

} // namespace

TEST_F(PersonalInfoTest, OpensWithTheStoredValues) {
    TPersonalInfoInput in = PersonalInfoOpening(*user, true);
    EXPECT_EQ(in.Name, QStringLiteral("Ada"));
    EXPECT_EQ(in.Day, 1);
    EXPECT_EQ(in.Month, 3);
    EXPECT_EQ(in.YearText, QStringLiteral("1990"));
    EXPECT_EQ(in.Height.Cm, QStringLiteral("165"));
    in = PersonalInfoOpening(*user, false);
    EXPECT_EQ(in.Height.Ft, QStringLiteral("5"));
    // 165 cm / 2.54 = 64.96 in, which is 5 ft 4.96 in.
    EXPECT_EQ(in.Height.In, QStringLiteral("4.96"));
    // The test day falls in 2025, so the latest birth year offered is ten years back.
    EXPECT_EQ(LastBirthYear(), 2015);
}

// Each case changes one field of the valid input and expects either acceptance with a height in
// cm, or the first failing check's message and field.
TEST_F(PersonalInfoTest, ChecksInOrder) {
    // On 15 June 2024 whole years of 365.25 days agree with the calendar at both ends.
    FixedClock earlier(2024, 6, 15);
    struct Case {
        const char* name;
        std::function<TPersonalInfoInput(TPersonalInfoInput)> change;
        const char* message; // nullptr: accepted
        // Checked only when message is set; heightCm is checked only when the input is accepted.
        TPIField field;
        double heightCm;
    };
    // Builds a change that replaces the whole height entry: the metric flag plus the cm, ft and in
    // texts.
    const auto height = [](bool metric, const char* cm, const char* ft, const char* in) {
        return [=](TPersonalInfoInput i) {
            i.Height = {metric, QLatin1String(cm), QLatin1String(ft), QLatin1String(in)};
            return i;
        };
    };
    const std::vector<Case> cases = {
        {"unchanged", [](auto i) { return i; }, nullptr, TPIField::Name, 165},
        {"blank name",
         [](auto i) {
             i.Name = QStringLiteral("  ");
             return i;
         },
         "Please, enter a user name", TPIField::Name, 0},
        {"31 February", [](auto i) { return born(i, 31, 2, 1990); },
         "Please, enter a valid birth date", TPIField::BirthDate, 0},
        {"year not a number",
         [](auto i) {
             i.YearText = QStringLiteral("19x0");
             return i;
         },
         "Please, enter a valid birth date", TPIField::BirthDate, 0},
        {"exactly 10 years ago", [](auto i) { return born(i, 15, 6, 2014); }, nullptr,
         TPIField::Name, 165},
        {"a day short of 10 years", [](auto i) { return born(i, 16, 6, 2014); },
         "Please, enter a valid birth date", TPIField::BirthDate, 0},
        {"101 years ago", [](auto i) { return born(i, 15, 6, 1923); },
         "Please, enter a valid birth date", TPIField::BirthDate, 0},
        {"no height", height(true, "", "", ""), "Please, enter your height", TPIField::HeightCm, 0},
        {"height not a number", height(true, "nan", "", ""), "You have entered an invalid height",
         TPIField::HeightCm, 0},
        {"height 49.9", height(true, "49.9", "", ""), "Please, enter a valid height",
         TPIField::HeightCm, 0},
        {"5 ft 11 in", height(false, "", "5", "11"), nullptr, TPIField::Name, 180.34},
        {"4 ft 11 in", height(false, "", "4", "11"), nullptr, TPIField::Name, 149.86},
        {"8 ft 3 in", height(false, "", "8", "3"), "Please, enter a valid height",
         TPIField::HeightFt, 0},
        {"no feet", height(false, "", "", "3"), "Please, enter your height in feet and inches",
         TPIField::HeightFt, 0},
        {"feet not a number", height(false, "", "inf", "3"),
         "You have entered an invalid height in the feet field", TPIField::HeightFt, 0},
        {"no inches", height(false, "", "5", ""), "Please, enter your height in feet and inches",
         TPIField::HeightIn, 0},
        {"inches not a number", height(false, "", "5", "1e400"),
         "You have entered an invalid height in the inches field", TPIField::HeightIn, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TUser out;
        // The input is rebuilt for every case, so changes never carry over between cases.
        const auto problem = ValidatePersonalInfo(c.change(valid()), *user, out);
        if (!c.message) {
            ASSERT_FALSE(problem) << problem->Message.toStdString();
            EXPECT_NEAR(out.UHeight, c.heightCm, 1e-9);
            // Fields the form does not edit, such as UDir, are copied from the current user into
            // out.
            EXPECT_EQ(out.UDir, user->UDir);
            continue;
        }
        ASSERT_TRUE(problem);
        EXPECT_EQ(problem->Message, QLatin1String(c.message));
        EXPECT_EQ(problem->Field, c.field);
    }
}

// Age is the day span divided by 365.25: the 15 June span is 36890 days (100.9993 years) and
// passes, while 14 June is 36891 days (101.0014 years) and fails.
TEST_F(PersonalInfoTest, AgeCountsYearsOf365Days) {
    // On 15 June 2025 a birth 101 calendar years back is only 100.999 years of 365.25 days.
    TUser out;
    EXPECT_FALSE(ValidatePersonalInfo(born(valid(), 15, 6, 1924), *user, out));
    EXPECT_TRUE(ValidatePersonalInfo(born(valid(), 14, 6, 1924), *user, out));
}

// A wrong current password is reported first, on CurrentPassword; a mismatched confirmation is
// then reported on NewPassword; only a matching pair sets out.UPass.
TEST_F(PersonalInfoTest, PasswordChange) {
    user->UPass = QStringLiteral("old");
    TPersonalInfoInput in = valid();
    in.ChangePassword = true;
    in.CurrentPassword = QStringLiteral("wrong");
    in.NewPassword = in.ConfirmPassword = QStringLiteral("new");
    TUser out;
    auto problem = ValidatePersonalInfo(in, *user, out);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->Message, PasswordText(20));
    EXPECT_EQ(problem->Field, TPIField::CurrentPassword);
    in.CurrentPassword = QStringLiteral("old");
    in.ConfirmPassword = QStringLiteral("neu");
    problem = ValidatePersonalInfo(in, *user, out);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->Message, PasswordText(21));
    EXPECT_EQ(problem->Field, TPIField::NewPassword);
    in.ConfirmPassword = QStringLiteral("new");
    ASSERT_FALSE(ValidatePersonalInfo(in, *user, out));
    EXPECT_EQ(out.UPass, QStringLiteral("new"));
    EXPECT_EQ(user->UPass, QStringLiteral("old")); // not before saving
    EXPECT_FALSE(PasswordText(17).isEmpty());
}

// Saving a new name updates the current user and the LI.DAT login file, and replays the
// estimation, which restores today's PW from the stale 70 back to 60.
TEST_F(PersonalInfoTest, SavingStoresTakesOverAndReplays) {
    // A stale projected weight today shows whether the estimation was replayed.
    TDBC* today = FindCollectionRecord(112, Clock::Today());
    today->Load();
    // Changes only the loaded copy in memory; the expected 60 after saving shows that the
    // estimation was run again.
    today->Data<TCalStat>()->PW = 70;
    TPersonalInfoInput in = valid();
    in.Name = QStringLiteral("Ada L.");
    TUser out;
    ASSERT_FALSE(ValidatePersonalInfo(in, *user, out));
    ASSERT_FALSE(SavePersonalInfo(out));
    EXPECT_EQ(user->UName, QStringLiteral("Ada L."));
    EXPECT_DOUBLE_EQ(today->Data<TCalStat>()->PW, 60);
    EXPECT_EQ(TUser::CreateFromLogFile(user->FilePath(QStringLiteral("LI.DAT")))->UName,
              QStringLiteral("Ada L."));
}

// With file writes capped at 16 bytes the save must fail and return a non-empty message, leaving
// the name and height unchanged both in memory and in LI.DAT.
TEST_F(PersonalInfoTest, FailedSaveLeavesTheUserAsItWas) {
    TPersonalInfoInput in = valid();
    in.Name = QStringLiteral("Someone Else");
    in.Height.Cm = QStringLiteral("170");
    TUser out;
    ASSERT_FALSE(ValidatePersonalInfo(in, *user, out));
    std::optional<QString> message;
    {
        FileSizeLimit full(16);
        message = SavePersonalInfo(out);
    }
    ASSERT_TRUE(message);
    EXPECT_FALSE(message->isEmpty());
    EXPECT_EQ(user->UName, QStringLiteral("Ada"));
    EXPECT_DOUBLE_EQ(user->UHeight, 165);
    EXPECT_EQ(TUser::CreateFromLogFile(user->FilePath(QStringLiteral("LI.DAT")))->UName,
              QStringLiteral("Ada"));
}
