/*
 * Brings the process-wide state up and down around the accounts. ModuleStartup checks the data
 * folder, registers the payloads, starts the configurator, recovers an unfinished restore, loads
 * the accounts and upgrade flags, then opens the string store. ModuleShutdown logs off and frees
 * all of it. LoadSharedDictionaries runs separately, and gLoaded records it so that shutdown frees
 * the dictionaries only when they were loaded.
 */
#include "startup/Startup.h"

#include "accounts/UsersData.h"
#include "activities/Activities.h"
#include "base/Configurator.h"
#include "base/DataFolder.h"
#include "base/DialogService.h"
#include "base/HelpSystem.h"
#include "base/StringResources.h"
#include "energy/EnergyCollections.h"
#include "exchange/Restore.h"
#include "nutrition/FoodDatabase.h"
#include "nutrition/Menus.h"
#include "nutrition/Recipes.h"
#include "nutrition/UserFoods.h"
#include "startup/Session.h"
#include "startup/UpgradeData.h"
#include "storage/PData.h"
#include "storage/XMLDatabase.h"
#include "training/ExerciseDictionary.h"
#include "training/SetArithmetic.h"
#include "training/TrainingCollections.h"
#include "training/WorkoutTemplates.h"

#include <QDir>
#include <QFileInfo>
#include <memory>

namespace {
// Set at the start of LoadSharedDictionaries, before any step can throw, so a load that stops
// partway is still freed at shutdown.
bool gLoaded = false;

QString dataFile(const char* name) {
    return GetDataFolder() + QString::fromLatin1(name);
}
} // namespace

void RegisterCollectionPayloads() {
    RegisterEnergyCollections();
    RegisterTrainingCollections();
}

QStringList ModuleStartup() {
    const QString folder = GetDataFolder();
    // Checked before anything is started, so this error needs no cleanup.
    if (!QFileInfo(folder).isDir())
        throw EStartupError(
            QStringLiteral("Halvora cannot start: its data folder %1 does not exist.")
                .arg(QDir::toNativeSeparators(QDir::cleanPath(folder))));
    RegisterCollectionPayloads();
    StartConfigurator();
    // Runs before LoadUsers, so the account list is read from the folder as the recovery left it.
    RecoverUnfinishedRestore(GetDataFolder());
    const QStringList skipped = LoadUsers();
    FillRMFraction();
    LoadUpgradeInfo();
    // Only this failure stops what was started before rethrowing. An exception from an earlier
    // step propagates without that cleanup.
    try {
        OpenStringResources();
    } catch (const EHalvoraError&) {
        ModuleShutdown();
        throw EStartupError(
            QStringLiteral("Halvora cannot start: the file %1 cannot be opened or is damaged.")
                .arg(QDir::toNativeSeparators(dataFile("rs.dat"))));
    }
    return skipped;
}

void WarnAboutSkippedAccounts(const QStringList& folders) {
    if (folders.isEmpty())
        return;
    // The wording follows the count: one folder gets the singular sentence, two or more get the
    // plural one.
    QString text = folders.size() == 1
                       ? QStringLiteral("Halvora could not read the account in the folder\n")
                       : QStringLiteral("Halvora could not read the accounts in the folders\n");
    text += folders.join(QLatin1Char('\n'));
    text += QStringLiteral("\n\nTheir login file is missing or damaged. The folders have been left "
                           "as they are and are not listed on the login screen.");
    Dialogs().Warning(text);
}

void ModuleShutdown(TLogOff how) {
    // A failed commit derived from std::exception is reported once and swallowed, so the rest of
    // the shutdown still runs. With no account logged in, LogOffAccount returns at once.
    try {
        LogOffAccount(how);
    } catch (const std::exception&) {
        Dialogs().Error(LogOffFailureMessage());
    }
    if (gLoaded)
        FreeSharedDictionaries();
    CloseHelpDatabase();
    CloseStringResources();
    FreeUpgradeInfo();
    FreeUsers();
    ClearCollectionPayloads();
    StopConfigurator();
}

void LoadSharedDictionaries() {
    // When foods.dat is missing, gLoaded stays false, so SharedDictionariesLoaded reports false
    // and shutdown frees nothing.
    if (!QFileInfo::exists(dataFile("foods.dat")))
        return;
    gLoaded = true;
    LoadFoodFile();
    LoadUserFoods();
    AddCategory(QStringLiteral("Recipes"));

    OpenRecipeFile();
    LoadRecipes();
    // The same one-time pattern as at login: the flag is saved right after the pass, so a pass
    // that throws runs again at the next start.
    if (!UpgradeInfo().RecipesUpgraded) {
        UpgradeRecipes();
        UpgradeInfo().RecipesUpgraded = true;
        UpgradeInfo().Save();
    }
    CloseRecipeFile();

    LoadServingUnits();

    OpenMenusFile();
    LoadSavedMenus();
    if (!UpgradeInfo().MenusUpgraded) {
        UpgradeMenus();
        UpgradeInfo().MenusUpgraded = true;
        UpgradeInfo().Save();
    }
    CloseMenusFile();

    LoadActivities();
    LoadExerciseDictionary();
    LoadWorkoutTemplates();
    OpenHelpDatabase();
}

void FreeSharedDictionaries() {
    FreeActivities();
    FreeExerciseDictionary();
    FreeWorkoutTemplates();
    FreeSavedMenus();
    FreeServingUnits();
    FreeFoodDatabase();
    gLoaded = false;
}

bool SharedDictionariesLoaded() {
    return gLoaded;
}
