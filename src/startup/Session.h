// The life of a login: creating an account, logging in, committing, logging off.
#pragma once

#include "accounts/UsersData.h"

#include <QString>

struct TNewAccount {
    QString Name;
    QString Password;
    double BirthDate = 0;
    double HeightCm = 0;
    double WeightKg = 0;
    TSex Sex = sexMale;
    int ActivityLevel = 0;
};

// Creates the account folder and its files from the live settings, logs the account in and
// starts its energy record. On failure nothing of the new account is left behind.
TUser* CreateAccount(const TNewAccount& account);
// Logs an account in: its settings, meals, frequent foods, upgrades, food-log archive,
// collections and energy model. On failure the account is logged off again and the error
// propagates.
void LoginAccount(TUser& user);
// Commits every collection file of the logged-in account.
void CommitAccountData();
// Loads the recent daily energy records (from the newest back until seven with food intake) and
// the recent days of workouts (until seven hold a workout).
void PreloadRecentRecords();
enum class TLogOff {
    Commit,  // what is pending is written first
    Discard, // what is pending is lost (the program ends after an unexpected error)
};
// Closes the account's files and logs it off. The account is released whatever happens; when
// writing what was pending fails, the first error is raised after everything is closed.
void LogOffAccount(TLogOff how = TLogOff::Commit);
// The message that tells the user a log-off or the end of the program could not save changes.
QString LogOffFailureMessage();
