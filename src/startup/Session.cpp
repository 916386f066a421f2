/*
 * Opens and releases everything a login needs: the account settings in gAccountSettings, the meal
 * dictionary, frequent foods, food-log files, the user collections and the current user.
 * CreateAccount and LoginAccount open these in a fixed order, and on any exception they call
 * releaseLogin to undo them before rethrowing. LogOffAccount optionally commits first, then always
 * discards and frees everything, keeping the first failure to rethrow at the end.
 * CommitAccountData and PreloadRecentRecords only act while the user collections are open.
 */
#include "startup/Session.h"

#include "base/ConfData.h"
#include "energy/CalorieStat.h"
#include "energy/WeightStat.h"
#include "nutrition/FoodData.h"
#include "nutrition/FoodLogSession.h"
#include "nutrition/FoodLogs.h"
#include "nutrition/FrequentFoods.h"
#include "storage/DateTime.h"
#include "storage/Errors.h"
#include "storage/PData.h"
#include "training/TrainingCollections.h"

#include <exception>
#include <memory>

namespace {
// Non-null only from a successful open in CreateAccount or LoginAccount until releaseLogin or
// LogOffAccount resets it.
std::unique_ptr<TConfigData> gAccountSettings;

QString settingsFile(const TUser& u) {
    return u.FilePath(QStringLiteral("CI.DAT"));
}

// Releases whatever a login has opened so far, without committing.
void releaseLogin() {
    // Called from the failure paths of both CreateAccount and LoginAccount, whichever step threw,
    // so it runs every release step, including those whose open was never reached.
    DiscardFoodLogFiles();
    DiscardFrequentFoodsFile();
    FreeFrequentFoods();
    DiscardUserCollections();
    FreeMealDictionary();
    gAccountSettings.reset();
    SetCurrentUser(nullptr);
}
} // namespace

TUser* CreateAccount(const TNewAccount& account) {
    // The user is added to Users() before any step can fail, so the catch block must remove it
    // again. Ownership moves to the list, and u stays a non-owning pointer.
    std::unique_ptr<TUser> created = TUser::Create();
    TUser* u = created.get();
    Users().push_back(std::move(created));
    try {
        u->UName = account.Name;
        u->UPass = account.Password;
        u->UAutoLogin = false;
        u->UHeight = account.HeightCm;
        u->UBirthDate = WholeDay(account.BirthDate);
        u->UCreationDate = Clock::Today();
        u->UActivityLevel = account.ActivityLevel;
        u->USex = account.Sex;
        u->SaveLogFile();
        u->Login();

        // A new account starts from default settings, which are written at once to the file that
        // LoginAccount later reads them from.
        gAccountSettings = std::make_unique<TConfigData>();
        gAccountSettings->SaveToXML(settingsFile(*u));

        LoadMealDictionary(u->UDir);
        SaveMealDictionary(u->UDir);
        OpenFrequentFoodsFile(u->UDir);
        LoadFrequentFoods();
        OpenUserCollections(u->UDir);

        // The starting weight goes into today's record of two collections. The day record holding
        // TCalStat gets the weight and the activity coefficient for the sex and level, and the
        // weighing record gets the same weight. Only the weighing record is committed here.
        const double today = Clock::Today();
        TDBC* day = GetCollectionRecord(112, today);
        day->Load();
        TCalStat* cal = day->Data<TCalStat>();
        cal->PW = account.WeightKg;
        cal->AC = DefaultActivityCoefficient(account.Sex, account.ActivityLevel);
        day->Save();

        TDBC* weigh = GetCollectionRecord(111, today);
        weigh->Load();
        weigh->Data<TWeightStat>()->Weight = account.WeightKg;
        weigh->Save();
        weigh->Commit();

        ClearWeightChangeFlags();
        InitCalorieEstimations();
    } catch (...) {
        // The rollback releases the login and erases the folder, ignoring an EHalvoraError from
        // the erase so that the original exception is the one rethrown.
        releaseLogin();
        try {
            u->EraseFromDisk();
        } catch (const EHalvoraError&) {
        }
        RemoveUser(u);
        throw;
    }
    return u;
}

void LoginAccount(TUser& user) {
    try {
        user.Login();
        gAccountSettings = std::make_unique<TConfigData>(settingsFile(user));
        LoadMealDictionary(user.UDir);
        OpenFrequentFoodsFile(user.UDir);
        LoadFrequentFoods();
        // Each one-time upgrade runs only while its flag is false, and the flag is saved to the
        // login file right after. If the upgrade throws, the flag stays false and the upgrade runs
        // again at the next login.
        if (!user.UFreqFoodsUpgraded) {
            UpgradeFrequentFoods();
            user.UFreqFoodsUpgraded = true;
            user.SaveLogFile();
        }
        // The food-log files are opened only for the upgrade check and are closed again before the
        // collections are opened.
        OpenFoodLogFiles(user.UDir);
        if (!user.UFoodLogsUpgraded) {
            UpgradeFoodLogs();
            user.UFoodLogsUpgraded = true;
            user.SaveLogFile();
        }
        CloseFoodLogFiles();
        OpenUserCollections(user.UDir);
        ClearWeightChangeFlags();
        InitCalorieEstimations();
    } catch (...) {
        releaseLogin();
        throw;
    }
}

void CommitAccountData() {
    // Does nothing before a login or after a log-off, when no collections are open.
    if (UserCollectionsOpen())
        UserDBFManager().CommitAll();
}

void LogOffAccount(TLogOff how) {
    // With no current user, nothing is open, so there is nothing to commit or release.
    if (!CurrentUser())
        return;
    std::exception_ptr failure;
    // attempt keeps only the first exception and swallows later ones, so every commit and close is
    // still tried after one of them fails.
    auto attempt = [&failure](const auto& step) {
        try {
            step();
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    };
    if (how == TLogOff::Commit) {
        if (UserCollectionsOpen())
            for (auto& db : UserDBFManager().DBFList)
                attempt([&db] {
                    // Each collection file is committed and freed on its own, so one file that
                    // fails does not keep the others from being written.
                    db->Commit();
                    db->FreeComitted();
                });
        attempt([] { CloseFoodLogFiles(); });
        attempt([] { CloseFrequentFoodsFile(); });
    }
    // Whatever is still pending (all of it when discarding, what failed otherwise) is dropped.
    DiscardFoodLogFiles();
    DiscardFrequentFoodsFile();
    DiscardUserCollections();
    FreeFrequentFoods();
    FreeMealDictionary();
    ClearFoodLogClipboard();
    gAccountSettings.reset();
    SetCurrentUser(nullptr);
    // The failure is rethrown only after the account is fully released, so the caller sees it with
    // CurrentUser already null.
    if (failure)
        std::rethrow_exception(failure);
}

QString LogOffFailureMessage() {
    return QStringLiteral("Halvora could not save your latest changes. The files of your account "
                          "may be on a full disk or may not be writable.");
}

// Walks back from the newest day record, loading each one. Only records whose TCalStat has E > 0
// count toward the seven. If only every other day holds intake, fourteen records are loaded.
void PreloadRecentRecords() {
    if (!UserCollectionsOpen())
        return;
    auto& days = Collection(112);
    int withIntake = 0;
    for (auto it = days.rbegin(); it != days.rend() && withIntake < 7; ++it) {
        (*it)->Load();
        if (const TCalStat* s = (*it)->Data<TCalStat>(); s && s->E > 0)
            ++withIntake;
    }
    PreloadRecentWorkouts();
}
