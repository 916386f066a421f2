/*
 * Tests TSportsLog, which keeps edited copies of days' activity lists pending until Save writes
 * them into each day's energy record in collection 112. GetPendingEntries, LogActivity and
 * DeleteEntry work on the pending copy, Rows builds visible rows from it or from the stored
 * record, and Save writes the pending days in the order they became pending, after which the day's
 * exercise energy counts the entries. Entry indices address the stored list, in which entries of a
 * nonzero type are workout entries that stay in place and are not shown as rows.
 */
#include "activities/SportsLog.h"
#include "TestAccount.h"
#include "base/Configurator.h"
#include "base/Formatting.h"
#include "energy/CalorieStat.h"
#include "storage/PData.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

class SportsLogTest : public LoggedInTest {
protected:
    // The base SetUp logs in first; 24-hour time makes captions read as 09:00 and 18:00.
    void SetUp() override {
        LoggedInTest::SetUp();
        Configurator().SetEnergySystem(eCalories);
        Configurator().SetFloatingChar(QLatin1Char('.'));
        Configurator().SetTimeFormat(hr24);
    }
    const double today = DateToDays(QDate(2025, 6, 15));

    // Builds a stored entry; secTime is the fraction of the day, so the default 0.5 is noon, and
    // type 0 is a plain activity.
    static TSECERec entry(const QString& name, float met, qint32 minutes, qint32 type,
                          double time = 0.5) {
        TSECERec e;
        e.secTime = time;
        e.secName = name;
        e.secMET = met;
        e.secDUR = minutes;
        e.secType = type;
        return e;
    }
    // Stores the entries as the day's whole list.
    static void storeDay(double day, std::vector<TSECERec> entries) {
        TDBC* r = GetCollectionRecord(112, day);
        r->Load();
        r->Data<TCalStat>()->SECE = std::move(entries);
        r->Save();
    }
    // FindCollectionRecord does not create a record, so an absent day reads as an empty list.
    static std::vector<TSECERec> stored(double day) {
        TDBC* r = FindCollectionRecord(112, day);
        if (!r)
            return {};
        r->Load();
        return r->Data<TCalStat>()->SECE;
    }
    // Each entry as name/type, so list order and workout types are compared in one check.
    static QStringList names(const std::vector<TSECERec>& list) {
        QStringList out;
        for (const TSECERec& e : list)
            out << e.secName + QLatin1Char('/') + QString::number(e.secType);
        return out;
    }
};

} // namespace

TEST_F(SportsLogTest, FieldFiguresAndLogEnabling) {
    const struct {
        const char* name;
        const char* met;
        const char* minutes;
        TEnergySystem unit;
        const char* burned; // "" for none
        const char* additional;
        bool canLog;
    } cases[] = {
        {"Running", "5", "30", eCalories, "150", "114", true},
        {"Running", "5", "30", eKJ, "628", "477", true},
        {"  ", "5", "30", eCalories, "150", "114", false}, // figures, but no name to log
        {"Walking", "0.9", "1", eCalories, "1", "0", true},
        {"Sprint", "23", "1440", eCalories, "33120", "31392", true},
        {"Slow", "0.8", "30", eCalories, "", "", false},
        {"Fast", "23.01", "30", eCalories, "", "", false},
        {"Zero", "5", "0", eCalories, "", "", false},
        {"Day", "5", "1441", eCalories, "", "", false},
        {"Typed", "nan", "30", eCalories, "", "", false},
        {"Typed", "inf", "30", eCalories, "", "", false},
        {"Typed", "1e308", "30", eCalories, "", "", false},
        {"Digits", "5", "99999999999999999999", eCalories, "", "", false},
        {"Minus", "5", "-30", eCalories, "", "", false},
    };
    // Figures need only MET and minutes in range; CanLog also needs a name that is not blank. 150
    // calories in kJ is 150 × 4.184 = 627.6, shown 628.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.met) + " x " + c.minutes);
        const TActivityFieldState s = TSportsLog::FieldState(
            QLatin1String(c.name), QLatin1String(c.met), QLatin1String(c.minutes), 1440, c.unit);
        EXPECT_EQ(s.Burned, QLatin1String(c.burned));
        EXPECT_EQ(s.Additional, QLatin1String(c.additional));
        EXPECT_EQ(s.CanLog, c.canLog);
    }
}

TEST_F(SportsLogTest, PendingCopyCreatesNoRecordAndSaveDoes) {
    const double day = today - 3;
    ASSERT_EQ(FindCollectionRecord(112, day), nullptr);
    TSportsLog log;
    // Taking the pending copy of a day with no record neither creates one nor returns entries, yet
    // makes the day pending; IsPending ignores the time of day.
    EXPECT_TRUE(log.GetPendingEntries(day).empty());
    EXPECT_EQ(FindCollectionRecord(112, day), nullptr);
    EXPECT_TRUE(log.IsPending(day + 0.75)); // any time of that day
    EXPECT_FALSE(
        log.LogActivity(day, 0.25, QStringLiteral(" "), QStringLiteral("5"), QStringLiteral("30")));
    // 24 is above the MET limit of 23, so nothing is logged.
    EXPECT_FALSE(log.LogActivity(day, 0.25, QStringLiteral("Run"), QStringLiteral("24"),
                                 QStringLiteral("30")));
    // The name is trimmed to Run; the record appears only on Save, and the logged activity gets
    // type 0.
    ASSERT_TRUE(log.LogActivity(day, 0.25, QStringLiteral("  Run  "), QStringLiteral("5"),
                                QStringLiteral("30")));
    EXPECT_EQ(FindCollectionRecord(112, day), nullptr);
    log.Save();
    EXPECT_FALSE(log.HasPending());
    const std::vector<TSECERec> s = stored(day);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].secName, QStringLiteral("Run"));
    EXPECT_FLOAT_EQ(s[0].secMET, 5);
    EXPECT_EQ(s[0].secDUR, 30);
    EXPECT_EQ(s[0].secType, 0);
    EXPECT_DOUBLE_EQ(s[0].secTime, 0.25);
}

TEST_F(SportsLogTest, WorkoutEntryFirstStaysInPlaceAndHidden) {
    const double day = today - 1;
    storeDay(day, {entry(QStringLiteral("Workout"), 6, 60, 1, 0.3),
                   entry(QStringLiteral("Swim"), 8, 30, 0, 0.375),
                   entry(QStringLiteral("Walk"), 3, 45, 0, 0.5),
                   entry(QStringLiteral("Workout 2"), 5, 20, 2, 0.6)});
    TSportsLog log;
    // Rows leave out the type 1 and type 2 workout entries, and each row's Entry is its index in
    // the stored list, so Swim is 1. At 0.375 of a day Swim starts at 9:00, and 8 MET for 30
    // minutes at RMR 1440 burns 240.
    std::vector<TLoggedActivityRow> rows = log.Rows(day, 1440, eCalories);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Entry, 1);
    EXPECT_EQ(rows[0].Caption, QStringLiteral("09:00 Swim"));
    EXPECT_EQ(rows[0].Duration, QStringLiteral("30 min"));
    EXPECT_EQ(rows[0].Burned, QStringLiteral("240 cal"));
    EXPECT_EQ(rows[0].Added, QStringLiteral("204 cal"));
    EXPECT_FALSE(log.HasPending()); // showing a day does not make it pending

    // Deleting the first activity row removes that activity, not the workout before it.
    EXPECT_FALSE(log.DeleteEntry(day, 0)); // the workout entry cannot be unlogged
    // DeleteEntry takes a stored index, not a row number: index 0 is the workout and is refused,
    // and rows[0].Entry removes Swim.
    ASSERT_TRUE(log.DeleteEntry(day, rows[0].Entry));
    // A new activity is appended after the last stored entry, here Workout 2, and keeps that place
    // on Save.
    ASSERT_TRUE(log.LogActivity(day, 0.75, QStringLiteral("Bike"), QStringLiteral("7"),
                                QStringLiteral("40")));
    rows = log.Rows(day, 1440, eCalories);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].Caption, QStringLiteral("12:00 Walk"));
    EXPECT_EQ(rows[1].Caption, QStringLiteral("18:00 Bike"));
    // Not stored before Save.
    EXPECT_EQ(names(stored(day)), QStringList({"Workout/1", "Swim/0", "Walk/0", "Workout 2/2"}));
    log.Save();
    const std::vector<TSECERec> s = stored(day);
    EXPECT_EQ(names(s), QStringList({"Workout/1", "Walk/0", "Workout 2/2", "Bike/0"}));
    EXPECT_FLOAT_EQ(s[0].secMET, 6);
    EXPECT_EQ(s[0].secDUR, 60);
    EXPECT_DOUBLE_EQ(s[0].secTime, 0.3);
}

TEST_F(SportsLogTest, OneSaveStoresEveryPendingDayInOrder) {
    storeDay(today - 2, {entry(QStringLiteral("Old"), 4, 10, 0)});
    TSportsLog log;
    ASSERT_TRUE(log.LogActivity(today, 0.5, QStringLiteral("Tennis"), QStringLiteral("7.3"),
                                QStringLiteral("60")));
    ASSERT_TRUE(log.DeleteEntry(today - 2, 0));
    // Pending days keep the order in which they first changed: today was logged before the older
    // day was edited.
    ASSERT_EQ(log.Pending().size(), 2u);
    EXPECT_EQ(log.Pending()[0].LDate, today);
    EXPECT_EQ(log.Pending()[1].LDate, today - 2);
    // Rows show the pending deletion at once, while the stored record keeps its entry until Save.
    EXPECT_TRUE(log.Rows(today - 2, 1440, eCalories).empty());
    EXPECT_EQ(stored(today - 2).size(), 1u);
    log.Save();
    EXPECT_FALSE(log.HasPending());
    EXPECT_TRUE(stored(today - 2).empty());
    EXPECT_EQ(names(stored(today)), QStringList({"Tennis/0"}));
    // The replay ran: today's energy record counts the exercise.
    TDBC* r = FindCollectionRecord(112, today);
    r->Load();
    // secMET is a float, so 7.3 is not exact and the tolerance covers it; the expected value is
    // the added-energy rule for 7.3 MET over 60 minutes.
    EXPECT_NEAR(r->Data<TCalStat>()->GetSECE(), (7.3 - 1.2) * 60 * GetRMROnDate(today) / 1440,
                1e-3);
    EXPECT_GT(GetRMROnDate(today), 0);
}

TEST_F(SportsLogTest, TimesAreMinutesOfTheDayAndStoredFiguresOutOfRangeShowNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    TSportsLog log;
    const struct {
        double time;
        double stored;
    } times[] = {{0.5, 0.5}, {0.9999999, 1439.0 / 1440}, {today + 0.25, 0.25}, {nan, 0}};
    // 0.9999999 × 1440 = 1439.99986 is stored as 1439/1440, so the minute is taken downward and
    // does not reach a full day; today + 0.25 keeps only its fraction, and NaN becomes 0.
    for (const auto& t : times) {
        ASSERT_TRUE(log.LogActivity(today, t.time, QStringLiteral("A"), QStringLiteral("2"),
                                    QStringLiteral("10")));
        EXPECT_DOUBLE_EQ(log.GetPendingEntries(today).back().secTime, t.stored) << t.time;
    }
    // An entry stored with MET 40 and 5000 minutes lies outside the ranges: its duration still
    // shows, its figures stay empty.
    storeDay(today - 5, {entry(QStringLiteral("Odd"), 40, 5000, 0)});
    const std::vector<TLoggedActivityRow> rows = log.Rows(today - 5, 1440, eCalories);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].Duration, QStringLiteral("5000 min"));
    EXPECT_TRUE(rows[0].Burned.isEmpty());
    EXPECT_TRUE(rows[0].Added.isEmpty());
    EXPECT_EQ(TSportsLog::ListCaption(today), QStringLiteral("Logged Activities 15 June 2025"));
    EXPECT_EQ(TSportsLog::DeleteQuestion(QStringLiteral("Swim")),
              QStringLiteral("Do you really want to delete(unlog)  Swim ?"));
}
