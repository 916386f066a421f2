// halvora-data commands on foods and accounts' logs: search and export.
#include "app/DataTool.h"

#include "accounts/UsersData.h"
#include "base/DataFolder.h"
#include "base/DialogService.h"
#include "energy/CalorieStat.h"
#include "energy/WeightStat.h"
#include "nutrition/FoodDatabase.h"
#include "nutrition/FoodXML.h"
#include "nutrition/UserFoods.h"
#include "storage/DateTime.h"
#include "storage/Errors.h"
#include "storage/PData.h"
#include "storage/RecordFile.h"
#include "storage/XMLDatabase.h"
#include "storage/XMLUtil.h"

#include <QDir>
#include <QFileInfo>
#include <functional>
#include <map>

namespace {

// The records of a shared record database that read; the others are skipped with a warning, and
// a file that is not a readable database at all is skipped as a whole.
void readSharedRecords(const QString& path, qint32 signature, const char* description,
                       DataToolIO& io,
                       const std::function<void(qint32 id, const XMLNode& doc)>& take) {
    // Unlike forEachStoredRecord, a file that cannot be opened only warns here, and its records
    // are left out. Callers check that the file exists before calling.
    TRecordFile file(signature, description);
    try {
        file.Open(path);
    } catch (const EHalvoraError& e) {
        ToolWarning(
            io, ErrorText(e) +
                    QStringLiteral("; its %1 are left out").arg(QString::fromLatin1(description)));
        return;
    }
    file.ForEachReadableRecord(take, [&io](const EHalvoraError& e) {
        ToolWarning(io, ErrorText(e) + QStringLiteral("; skipped"));
    });
    file.Close(); // nothing is pending: this writes nothing
}

// The food database as start-up reads it (without its one-time upgrades, which write). A damaged
// food database stops the command; damaged user foods and recipes are skipped with a warning.
void loadFoodDatabase(DataToolIO& io) {
    const QString folder = GetDataFolder();
    const QString foods = folder + QStringLiteral("foods.dat");
    // foods.dat is required: if it is missing the command stops, and a load failure goes to
    // ToolFailOnFile, which always throws.
    if (!QFileInfo::exists(foods))
        throw ToolDataError{QStringLiteral("no food database (foods.dat) in %1").arg(folder)};
    try {
        LoadFoodFile();
    } catch (const std::exception& e) {
        ToolFailOnFile(foods, e);
    }
    // Both categories are added whether or not UA.DAT and RBOX.DAT exist, so the category count
    // checked by search always includes them.
    TFoodList* userFoods = AddCategory(QStringLiteral("User-Added Foods"));
    const QString ua = folder + QStringLiteral("UA.DAT");
    if (QFileInfo::exists(ua)) {
        readSharedRecords(ua, 10293948, "user foods", io,
                          [userFoods](qint32 id, const XMLNode& doc) {
                              auto food = UserFoodFromXML(doc);
                              // The record id becomes the food's FID.
                              food->FID = id;
                              userFoods->FList.push_back(std::move(food));
                          });
    }
    TFoodList* recipes = AddCategory(QStringLiteral("Recipes"));
    const QString rbox = folder + QStringLiteral("RBOX.DAT");
    if (QFileInfo::exists(rbox)) {
        // This uses the same signature as the recipes command. A record without Recepta raises
        // EInvalidXMLFile inside the callback.
        readSharedRecords(rbox, 1394257, "recipes", io, [recipes](qint32 id, const XMLNode& doc) {
            auto recipe = FoodFromXML(doc);
            if (!recipe->Recepta)
                ThrowWithDetail<EInvalidXMLFile>(QStringLiteral("not a recipe"));
            recipe->Recepta->RID = id;
            recipes->FList.push_back(std::move(recipe));
        });
    }
}

int search(const QStringList& args, DataToolIO& io) {
    ToolArgs a;
    if (!a.parse(args, {QStringLiteral("category"), QStringLiteral("data")}) ||
        a.positional.size() != 1)
        throw ToolUsageError{};
    // The value is -1 when --category is absent, and that value passes the range check below.
    int category = -1;
    if (a.has(QStringLiteral("category"))) {
        bool ok = false;
        category = a.value(QStringLiteral("category")).toInt(&ok);
        if (!ok)
            throw ToolUsageError{QStringLiteral("--category needs a category number")};
    }
    UseDataFolderOption(a);
    // The food database is freed on every exit, including a throw from loadFoodDatabase.
    struct Cleanup {
        ~Cleanup() { FreeFoodDatabase(); }
    } cleanup;
    loadFoodDatabase(io);
    // Accepted values run from -1 to the category count minus one. For example, with 12
    // categories, 12 is refused as "no category 12 (there are 12)".
    if (category < -1 || category >= static_cast<int>(FoodTree()->Categories.size()))
        throw ToolDataError{QStringLiteral("no category %1 (there are %2)")
                                .arg(category)
                                .arg(FoodTree()->Categories.size())};
    // The dialogs object is bound to the error stream and stays alive while SearchFoods runs.
    ToolDialogs dialogs(io.err);
    TSearchResults hits;
    SearchFoods(hits, a.positional[0].trimmed(), category, true);
    QByteArray out;
    for (const auto& h : hits) {
        // A hit whose category is negative gets an empty category column. Each line holds the
        // search index, category, name and energy, separated by tabs.
        const int c = CategoryOfFood(h.Original);
        const QString name = c >= 0 ? FoodTree()->Categories[c]->Category : QString();
        out += QStringList({QString::number(h.SearchIndex), name, h.Name, ToolNumber(h.Energy)})
                   .join(QLatin1Char('\t'))
                   .toUtf8() +
               '\n';
    }
    io.out.write(out);
    io.err.flush();
    return 0;
}

// ---------------------------------------------------------------------------------------------

QByteArray exportEnergy() {
    QByteArray out = ToolCsvRow(
        {QStringLiteral("date"), QStringLiteral("E"), QStringLiteral("P"), QStringLiteral("F"),
         QStringLiteral("C"), QStringLiteral("A"), QStringLiteral("Fi"), QStringLiteral("AC"),
         QStringLiteral("CalsPerKg"), QStringLiteral("PW"), QStringLiteral("RMR"),
         QStringLiteral("PAL"), QStringLiteral("TEF"), QStringLiteral("SECE"),
         QStringLiteral("TDEE"), QStringLiteral("Balance")});
    // Each record of collection 112 is loaded before its TCalStat is read. CalsPerKg is written
    // with QString::number, and the other figures with ToolNumber.
    for (const auto& r : Collection(112)) {
        r->Load();
        TCalStat& s = *r->Data<TCalStat>();
        out +=
            ToolCsvRow({ToolIsoDate(r->IDDate), ToolNumber(s.E), ToolNumber(s.P), ToolNumber(s.F),
                        ToolNumber(s.C), ToolNumber(s.A), ToolNumber(s.Fi), ToolNumber(s.AC),
                        QString::number(s.CalsPerKg), ToolNumber(s.PW), ToolNumber(s.GetRMR()),
                        ToolNumber(s.GetPAL()), ToolNumber(s.GetTEF()), ToolNumber(s.GetSECE()),
                        ToolNumber(s.GetTDEE()), ToolNumber(s.GetCalBalance())});
    }
    return out;
}

QByteArray exportWeights() {
    QByteArray out = ToolCsvRow({QStringLiteral("date"), QStringLiteral("weight_kg"),
                                 QStringLiteral("body_fat_percent"), QStringLiteral("restart")});
    // A body fat of -1 is written as an empty field, and the restart flag is written as 1 or 0.
    for (const TWeightData& w : CopyWeighIns())
        out +=
            ToolCsvRow({ToolIsoDate(w.WeighInDate), ToolNumber(w.Weight),
                        w.BodyFatPerc == -1 ? QString() : ToolNumber(w.BodyFatPerc),
                        w.RestartCalorieEstimations ? QStringLiteral("1") : QStringLiteral("0")});
    return out;
}

// Every food log of the account, oldest first (a day in both files counts from the current one).
// A log that cannot be read is skipped with a warning.
std::map<int, std::unique_ptr<TDaysMeals>> readFoodLogs(const TUser& u, DataToolIO& io) {
    // The map is keyed by WholeDay(date), so iterating it runs oldest first. FDBC.DAT is read
    // after FDBA.DAT, so a day found in both files is replaced by its FDBC.DAT log.
    std::map<int, std::unique_ptr<TDaysMeals>> logs;
    for (const char* name : {"FDBA.DAT", "FDBC.DAT"}) {
        const QString path = u.FilePath(QString::fromLatin1(name));
        if (!QFileInfo::exists(path))
            continue;
        std::unique_ptr<XMLDB> db;
        try {
            db = std::make_unique<XMLDB>(path, 394857);
        } catch (const std::exception& e) {
            // A file that exists but cannot be opened stops the command, because ToolFailOnFile
            // throws.
            ToolFailOnFile(path, e);
        }
        for (int i = 0; i < db->Count(); ++i) {
            const XMLHandle& h = db->Handle(i);
            // Only id 12 records are taken, and only the handle that FindXMLHandle returns for
            // that id and date, so a day with several handles is read once.
            if (h.hXMLID != 12 || db->FindXMLHandle(h.hXMLID, h.hXMLDate) != i)
                continue;
            const double date = h.hXMLDate;
            try {
                // An invalid date is raised as an error, so it is skipped with the same warning as
                // an unreadable record.
                if (!IsValidDayNumber(date))
                    ThrowWithDetail<EInvalidXMLFile>(QStringLiteral("no valid date"));
                const XMLNode* doc = db->Load(h.hXMLID, date, GetDataPassword());
                // A record that loads to no document is skipped without a warning.
                if (!doc)
                    continue;
                auto log = DayFromXML(*doc);
                log->SortMealsByTime();
                logs[WholeDay(date)] = std::move(log);
            } catch (EHalvoraError& e) {
                // An error that carries no file name gets the database path and the record name,
                // so the warning shows which day failed.
                if (e.fileName().isEmpty()) {
                    e.setFileName(path);
                    e.prefixDetail(XMLDB::RecordName(12, date));
                }
                ToolWarning(io, ErrorText(e) + QStringLiteral("; skipped"));
            }
        }
        db->FreeComitted();
    }
    return logs;
}

QByteArray exportFoods(const TUser& u, DataToolIO& io) {
    QByteArray out = ToolCsvRow(
        {QStringLiteral("date"), QStringLiteral("meal"), QStringLiteral("meal_time"),
         QStringLiteral("food"), QStringLiteral("quantity"), QStringLiteral("unit"),
         QStringLiteral("grams"), QStringLiteral("energy_kcal"), QStringLiteral("protein_g"),
         QStringLiteral("fat_g"), QStringLiteral("carbohydrate_g"), QStringLiteral("alcohol_g"),
         QStringLiteral("fiber_g")});
    for (const auto& [day, log] : readFoodLogs(u, io)) {
        for (const auto& meal : log->Meals) {
            const QString time = DayFractionToTime(meal->TOD).toString(QStringLiteral("HH:mm"));
            for (const auto& f : meal->WFL) {
                const TDietComp d = f->GetDietComp();
                // The unit is "grams" or the name of the weight selected by WIndex.
                const QString unit =
                    f->IsGramsUnit() ? QStringLiteral("grams") : f->Weights[f->WIndex].Name;
                out += ToolCsvRow({ToolIsoDate(day), meal->MealName, time, f->Name,
                                   f->WModifierString, unit, ToolNumber(d.G),
                                   ToolNumber(d.Calories), ToolNumber(d.P), ToolNumber(d.F),
                                   ToolNumber(d.C), ToolNumber(d.A), ToolNumber(d.Fi)});
            }
        }
    }
    return out;
}

int exportCommand(const QStringList& args, DataToolIO& io) {
    ToolArgs a;
    if (!a.parse(args, {QStringLiteral("data"), QStringLiteral("password")}) ||
        a.positional.size() != 2)
        throw ToolUsageError{};
    // KIND is checked before login, so a wrong kind is a usage error and loads no account.
    const QString kind = a.positional[1];
    if (kind != QLatin1String("energy") && kind != QLatin1String("weights") &&
        kind != QLatin1String("foods"))
        throw ToolUsageError{QStringLiteral("KIND is energy, weights or foods")};
    UseDataFolderOption(a);
    // The login opens the account's collections, and its destructor releases them on every exit.
    ToolLogin login(a, io);
    TUser* u = login.User();

    QByteArray out;
    if (kind == QLatin1String("energy"))
        out = exportEnergy();
    else if (kind == QLatin1String("weights"))
        out = exportWeights();
    else
        out = exportFoods(*u, io);
    io.out.write(out);
    // Finish runs after the output is written, so the figures are printed even when storing the
    // recomputed records only produces a warning.
    login.Finish();
    return 0;
}

} // namespace

// Registers "search" and "export" with their usage lines.
void AddNutritionCommands(std::vector<ToolCommandInfo>& commands) {
    commands.push_back({QStringLiteral("search"),
                        QStringLiteral("search QUERY [--category N] [--data DIR]"), search});
    commands.push_back(
        {QStringLiteral("export"),
         QStringLiteral("export ACCOUNT energy|weights|foods [--data DIR] [--password P]"),
         exportCommand});
}
