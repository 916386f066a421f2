// halvora-data commands on one day's food log and on one serving of a food.
#include "app/DataTool.h"

#include "accounts/UsersData.h"
#include "base/ConfData.h"
#include "base/Configurator.h"
#include "base/DataFolder.h"
#include "base/DialogService.h"
#include "nutrition/FoodDatabase.h"
#include "nutrition/FoodLogSession.h"
#include "nutrition/FoodXML.h"
#include "nutrition/Recipes.h"
#include "nutrition/ServingEdit.h"
#include "nutrition/UserFoods.h"
#include "reports/FoodLogReport.h"
#include "storage/DateTime.h"
#include "storage/Errors.h"
#include "storage/PData.h"
#include "storage/XMLDatabase.h"
#include "storage/XMLUtil.h"

#include <QDate>
#include <QFileInfo>

namespace {

// The file signature and record type that readDay passes to XMLDB when it opens the food log files
// and loads a day.
constexpr qint32 kFoodLogSignature = 394857;
constexpr qint32 kFoodLogRecord = 12;

// The live settings when the tool runs without them (number texts need them).
class SettingsInUse {
public:
    // fStarted is true only when no configurator was running, so the destructor stops only a
    // configurator this object started itself.
    SettingsInUse() : fStarted(!ConfiguratorIfStarted()) {
        if (fStarted)
            StartConfigurator();
    }
    ~SettingsInUse() {
        if (fStarted)
            StopConfigurator();
    }

private:
    bool fStarted;
};

// The order of these figures matches kFigureColumns: grams, kcal, protein, fat, carbohydrate,
// alcohol, fibre.
QStringList figures(const TDietComp& d) {
    return {ToolNumber(d.G), ToolNumber(d.Calories), ToolNumber(d.P), ToolNumber(d.F),
            ToolNumber(d.C), ToolNumber(d.A),        ToolNumber(d.Fi)};
}

QString unitText(const TWFoodItem& f) {
    // For a food that does not use grams, WIndex selects the entry of Weights that names the unit.
    return f.IsGramsUnit() ? QStringLiteral("grams") : f.Weights[f.WIndex].Name;
}

const QStringList kFigureColumns = {QStringLiteral("grams"),        QStringLiteral("kcal"),
                                    QStringLiteral("protein"),      QStringLiteral("fat"),
                                    QStringLiteral("carbohydrate"), QStringLiteral("alcohol"),
                                    QStringLiteral("fibre")};

// The stored log of a day as the food log screen reads it (current file first, then the
// archive), without opening the files for writing or moving anything.
std::unique_ptr<TDaysMeals> readDay(const TUser& u, int day) {
    // The current file is tried first. A missing file, or one without a record for the day, falls
    // through to the archive, and the function returns null when neither file has the day.
    for (const char* name : {"FDBC.DAT", "FDBA.DAT"}) {
        const QString path = u.FilePath(QString::fromLatin1(name));
        if (!QFileInfo::exists(path))
            continue;
        XMLDB db(path, kFoodLogSignature);
        const XMLNode* doc = db.Load(kFoodLogRecord, day, GetDataPassword());
        if (!doc)
            continue;
        auto log = DayFromXML(*doc);
        log->SortMealsByTime();
        return log;
    }
    return nullptr;
}

// Takes ACCOUNT and DAY as positional arguments. The Cleanup object frees the users on every exit
// after LoadUsers, including a throw from ToolAccount.
int foodLogCommand(const QStringList& args, DataToolIO& io) {
    ToolArgs a;
    if (!a.parse(args, {QStringLiteral("data"), QStringLiteral("password")}) ||
        a.positional.size() != 2)
        throw ToolUsageError{};
    const QDate date = QDate::fromString(a.positional[1], QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        throw ToolUsageError{QStringLiteral("DAY is a date as yyyy-mm-dd")};
    UseDataFolderOption(a);
    LoadUsers();
    struct Cleanup {
        ~Cleanup() { FreeUsers(); }
    } cleanup;
    TUser* u = ToolAccount(a);

    // The date is turned into the whole-day number that keys a day's record in both files.
    const int day = WholeDay(DateToDays(date));
    std::unique_ptr<TDaysMeals> log;
    try {
        log = readDay(*u, day);
    } catch (const EHalvoraError&) {
        throw ToolDataError{QStringLiteral("the food log of %1 is damaged").arg(a.positional[1])};
    }
    QByteArray out = ToolCsvRow(QStringList{QStringLiteral("meal"), QStringLiteral("food"),
                                            QStringLiteral("amount"), QStringLiteral("unit")} +
                                kFigureColumns);
    TDietComp total;
    // With no stored log the output is only the header and a Total row built from a default
    // TDietComp.
    if (log) {
        for (const auto& meal : log->Meals)
            for (const auto& f : meal->WFL) {
                const TDietComp d = f->GetDietComp();
                total += d;
                // Each logged food gives one row, and its figures are added to the total.
                out += ToolCsvRow(
                    QStringList{meal->MealName, f->Name, f->WModifierString, unitText(*f)} +
                    figures(d));
            }
    }
    out += ToolCsvRow(QStringList{QStringLiteral("Total"), QString(), QString(), QString()} +
                      figures(total));
    io.out.write(out);
    return 0;
}

// The printout of a day's log (a new day when none is stored), dated with the account's own
// settings, written as the report viewer writes its page.
int printDayCommand(const QStringList& args, DataToolIO& io) {
    // --html is required and must not be empty.
    ToolArgs a;
    if (!a.parse(args, {QStringLiteral("data"), QStringLiteral("password"),
                        QStringLiteral("html")}) ||
        a.positional.size() != 2 || a.value(QStringLiteral("html")).isEmpty())
        throw ToolUsageError{};
    const QDate date = QDate::fromString(a.positional[1], QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        throw ToolUsageError{QStringLiteral("DAY is a date as yyyy-mm-dd")};
    UseDataFolderOption(a);
    LoadUsers();
    // Cleanup is declared before settings, so settings is destroyed first and the users and meal
    // dictionary are freed last.
    struct Cleanup {
        ~Cleanup() {
            FreeMealDictionary();
            FreeUsers();
        }
    } cleanup;
    TUser* u = ToolAccount(a);
    SettingsInUse settings;
    std::unique_ptr<TConfigData> accountSettings;
    // An unreadable CI.DAT only produces a warning; the day is then printed with the default
    // settings.
    try {
        if (QFileInfo::exists(u->FilePath(QStringLiteral("CI.DAT"))))
            accountSettings = std::make_unique<TConfigData>(u->FilePath(QStringLiteral("CI.DAT")));
    } catch (const EHalvoraError&) {
        io.err << "warning: the account's settings cannot be read; the defaults are used\n";
    }

    const int day = WholeDay(DateToDays(date));
    std::unique_ptr<TDaysMeals> log;
    try {
        log = readDay(*u, day);
        if (!log) {
            // The meal dictionary is loaded only for a day that has no stored log, before an empty
            // TDaysMeals is made for it.
            LoadMealDictionary(u->UDir);
            log = std::make_unique<TDaysMeals>(day);
        }
    } catch (const EHalvoraError&) {
        throw ToolDataError{QStringLiteral("the food log of %1 is damaged").arg(a.positional[1])};
    }
    const QString file = a.value(QStringLiteral("html"));
    QString reason;
    // SaveReportFile fills in reason when it fails, and that reason goes into the error message.
    if (!SaveReportFile(FoodLogReport(*log), file, &reason))
        throw ToolDataError{QStringLiteral("%1 cannot be written: %2").arg(file, reason)};
    return 0;
}

// ---------------------------------------------------------------------------------------------

void loadFoods() {
    // foods.dat is required. Without UA.DAT an empty "User-Added Foods" category is still added.
    // The Recipes category is always added, and RBOX.DAT, when present, is opened, loaded and
    // closed again.
    const QString folder = GetDataFolder();
    if (!QFileInfo::exists(folder + QStringLiteral("foods.dat")))
        throw ToolDataError{QStringLiteral("no food database (foods.dat) in %1").arg(folder)};
    LoadFoodFile();
    if (QFileInfo::exists(folder + QStringLiteral("UA.DAT")))
        LoadUserFoods();
    else
        AddCategory(QStringLiteral("User-Added Foods"));
    AddCategory(QStringLiteral("Recipes"));
    if (QFileInfo::exists(folder + QStringLiteral("RBOX.DAT"))) {
        OpenRecipeFile();
        LoadRecipes();
        CloseRecipeFile();
    }
}

const TFoodItem* findFood(const QString& name) {
    // Names are compared in upper case, so the match ignores case. The first match wins, going
    // through the categories and their foods in tree order.
    const QString upper = name.toUpper();
    for (const auto& c : FoodTree()->Categories)
        for (const auto& f : c->FList)
            if (f->UpperName() == upper)
                return f.get();
    return nullptr;
}

int servingCommand(const QStringList& args, DataToolIO& io) {
    // At most one of these targets may be given. With none, the serving is printed as
    // MakeLoggedFood and the chosen unit leave it.
    const QStringList targets = {QStringLiteral("quantity"), QStringLiteral("protein"),
                                 QStringLiteral("fat"), QStringLiteral("carbs"),
                                 QStringLiteral("kcal")};
    ToolArgs a;
    QStringList valueOptions = targets;
    valueOptions << QStringLiteral("unit") << QStringLiteral("data");
    QStringList rest;
    bool ingredient = false;
    // --ingredient is a flag, so it is removed before the value options are parsed.
    for (const QString& s : args) {
        if (s == QLatin1String("--ingredient"))
            ingredient = true;
        else
            rest << s;
    }
    if (!a.parse(rest, valueOptions) || a.positional.size() != 1)
        throw ToolUsageError{};
    int given = 0;
    for (const QString& t : targets)
        given += a.has(t) ? 1 : 0;
    if (given > 1)
        throw ToolUsageError{
            QStringLiteral("give one of --quantity, --protein, --fat, --carbs, --kcal")};
    UseDataFolderOption(a);
    SettingsInUse settings;
    struct Cleanup {
        ~Cleanup() { FreeFoodDatabase(); }
    } cleanup;
    loadFoods();
    const TFoodItem* food = findFood(a.positional[0]);
    if (!food)
        throw ToolDataError{QStringLiteral("no food named %1").arg(a.positional[0])};

    ToolDialogs dialogs(io.err);
    auto item = MakeLoggedFood(*food, 0);
    TServingEdit edit(*item, ingredient ? TServingMode::Ingredient : TServingMode::Log);
    if (a.has(QStringLiteral("unit"))) {
        // The unit must equal one of the edit's unit choices exactly, since indexOf compares
        // case-sensitively.
        const int u = edit.UnitChoices().indexOf(a.value(QStringLiteral("unit")));
        if (u < 0)
            throw ToolDataError{QStringLiteral("%1 has no unit %2")
                                    .arg(food->Name, a.value(QStringLiteral("unit")))};
        edit.ChooseUnit(u);
    }
    bool ok = true;
    // --quantity is applied first; the count check above means at most one commit runs in total.
    if (a.has(QStringLiteral("quantity")))
        ok = edit.CommitQuantity(a.value(QStringLiteral("quantity")));
    const struct {
        const char* option;
        TServingTarget field;
    } fields[] = {{"protein", TServingTarget::Protein},
                  {"fat", TServingTarget::Fat},
                  {"carbs", TServingTarget::Carbs},
                  {"kcal", TServingTarget::Calories}};
    for (const auto& f : fields)
        if (a.has(QString::fromLatin1(f.option)))
            ok = edit.LogByTarget(f.field, a.value(QString::fromLatin1(f.option)));
    // When the commit is rejected, the command exits with 1 and prints no CSV; io.err is flushed
    // first.
    if (!ok) {
        io.err.flush();
        return 1;
    }
    // A negative selected unit is printed as grams.
    const int u = edit.SelectedUnit();
    QByteArray out = ToolCsvRow(
        QStringList{QStringLiteral("food"), QStringLiteral("amount"), QStringLiteral("unit")} +
        kFigureColumns);
    out += ToolCsvRow(QStringList{item->Name, item->WModifierString,
                                  u >= 0 ? edit.UnitChoices()[u] : QStringLiteral("grams")} +
                      figures(edit.Serving()));
    io.out.write(out);
    return 0;
}

} // namespace

void AddFoodLogCommands(std::vector<ToolCommandInfo>& commands) {
    commands.push_back({QStringLiteral("foodlog"),
                        QStringLiteral("foodlog ACCOUNT DAY [--data DIR] [--password P]"),
                        foodLogCommand});
    commands.push_back({QStringLiteral("serving"),
                        QStringLiteral("serving FOOD [--unit NAME] [--quantity Q | --protein G | "
                                       "--fat G | --carbs G | --kcal E] [--ingredient] "
                                       "[--data DIR]"),
                        servingCommand});
    commands.push_back({QStringLiteral("print-day"),
                        QStringLiteral("print-day ACCOUNT DAY --html FILE [--data DIR] "
                                       "[--password P]"),
                        printDayCommand});
}
