// A logged-in account in a private data folder, for tests of everything that needs one:
// Ada, a woman born on 1 March 1990, 165 cm, 60 kg, created on 15 June 2025.
#pragma once

#include "TestSupport.h"
#include "startup/Session.h"
#include "storage/DateTime.h"

#include <gtest/gtest.h>

inline TNewAccount TestAccount() {
    TNewAccount a;
    a.Name = QStringLiteral("Ada");
    a.BirthDate = DateToDays(QDate(1990, 3, 1));
    a.HeightCm = 165;
    a.WeightKg = 60;
    a.Sex = sexFemale;
    return a;
}

class LoggedInTest : public ::testing::Test {
protected:
    TempDataFolder dir;
    FixedClock clock{2025, 6, 15};
    TUser* user = nullptr;

    void SetUp() override {
        StartModules();
        user = CreateAccount(TestAccount());
    }
    void TearDown() override { StopModules(); }

    // Module start-up and shutdown, for tests that need the modules without the account.
    static void StartModules();
    static void StopModules();
};
