// halvora-data commands on the shared recipes and saved menus: every recipe with its ingredients,
// and every menu as the logged-in account would see it, with their figures.
#include "app/DataTool.h"

#include "accounts/UsersData.h"
#include "base/DataFolder.h"
#include "nutrition/FoodXML.h"
#include "storage/DateTime.h"
#include "storage/Errors.h"
#include "storage/RecordFile.h"

#include <QDir>
#include <QFileInfo>
#include <functional>

namespace {

// These are the signatures that TRecordFile checks for RBOX.DAT and FM.DAT. The recipe value is
// the same one the food search passes for RBOX.DAT.
constexpr qint32 kRecipeSignature = 1394257;
constexpr qint32 kMenuSignature = 834763;

// The records of a shared record database that read, in file order; a damaged record is skipped
// with a warning. A missing file has none (and is not created); one that cannot be opened at all
// stops the command. Nothing is written.
void forEachStoredRecord(const QString& path, qint32 signature, const char* description,
                         DataToolIO& io,
                         const std::function<void(qint32 id, const XMLNode& doc)>& take) {
    // A missing file yields no records and is not created.
    if (!QFileInfo::exists(path))
        return;
    TRecordFile file(signature, description);
    try {
        file.Open(path);
    } catch (const std::exception& e) {
        // ToolFailOnFile always throws, so a file that cannot be opened stops the command and
        // Discard is reached only on an opened file.
        ToolFailOnFile(path, e);
    }
    // take receives the id and document of each record that reads. The second callback turns each
    // unreadable record into a warning ending in "; skipped".
    file.ForEachReadableRecord(take, [&io](const EHalvoraError& e) {
        ToolWarning(io, ErrorText(e) + QStringLiteral("; skipped"));
    });
    file.Discard();
}

// Formats the six figures in the order energy, protein, fat, carbohydrate, alcohol and fiber. This
// is the order of kFigureColumns after "grams".
QStringList figures(double kcal, double p, double f, double c, double a, double fi) {
    return {ToolNumber(kcal), ToolNumber(p), ToolNumber(f),
            ToolNumber(c),    ToolNumber(a), ToolNumber(fi)};
}

// Puts grams in front of the six figures, giving the seven values that fill the seven
// kFigureColumns.
QStringList servingFigures(const TDietComp& d) {
    return QStringList{ToolNumber(d.G)} + figures(d.Calories, d.P, d.F, d.C, d.A, d.Fi);
}

// Returns "grams" for a gram quantity, or the name of the chosen weight when WIndex is in range.
// For example, WIndex 1 with three weights gives Weights[1].Name, while WIndex -1 gives an empty
// unit.
QString unitText(const TWFoodItem& f) {
    if (f.IsGramsUnit())
        return QStringLiteral("grams");
    if (f.WIndex >= 0 && f.WIndex < static_cast<int>(f.Weights.size()))
        return f.Weights[f.WIndex].Name;
    return QString();
}

// These are the trailing columns shared by the recipes and menus CSV headers; servingFigures fills
// them row by row.
const QStringList kFigureColumns = {QStringLiteral("grams"),          QStringLiteral("energy_kcal"),
                                    QStringLiteral("protein_g"),      QStringLiteral("fat_g"),
                                    QStringLiteral("carbohydrate_g"), QStringLiteral("alcohol_g"),
                                    QStringLiteral("fiber_g")};

// Writes one "recipe" row for each stored recipe, followed by its "ingredient" rows. Recipe rows
// leave ingredient, quantity and unit empty, and ingredient rows leave servings empty.
int recipesCommand(const QStringList& args, DataToolIO& io) {
    ToolArgs a;
    if (!a.parse(args, {QStringLiteral("data")}) || !a.positional.isEmpty())
        throw ToolUsageError{};
    // This is applied before GetDataFolder() builds the RBOX.DAT path below.
    UseDataFolderOption(a);
    QByteArray out = ToolCsvRow(QStringList{QStringLiteral("kind"), QStringLiteral("rid"),
                                            QStringLiteral("recipe"), QStringLiteral("servings"),
                                            QStringLiteral("ingredient"),
                                            QStringLiteral("quantity"), QStringLiteral("unit")} +
                                kFigureColumns);
    forEachStoredRecord(
        GetDataFolder() + QStringLiteral("RBOX.DAT"), kRecipeSignature, "recipes", io,
        [&out](qint32 id, const XMLNode& doc) {
            std::unique_ptr<TFoodItem> recipe = FoodFromXML(doc);
            if (!recipe->Recepta)
                ThrowWithDetail<EInvalidXMLFile>(QStringLiteral("not a recipe"));
            // The record id becomes the recipe's RID. DietCompRecalc runs before the recipe
            // figures are read, so those figures reflect the ingredients as loaded.
            recipe->Recepta->RID = id;
            recipe->DietCompRecalc();
            const QString rid = QString::number(id);
            // grams sums the ingredients' weights, so ingredients of 200 g and 50 g put 250 in the
            // recipe row's grams column.
            double grams = 0;
            QByteArray rows;
            for (const auto& ingredient : recipe->Recepta->Ingredients) {
                const TDietComp d = ingredient->GetDietComp();
                grams += d.G;
                rows += ToolCsvRow(QStringList{QStringLiteral("ingredient"), rid, recipe->Name,
                                               QString(), ingredient->Name,
                                               ingredient->WModifierString, unitText(*ingredient)} +
                                   servingFigures(d));
            }
            // The recipe's values are the totals of its ingredients, read per 100 nominal grams.
            out += ToolCsvRow(QStringList{QStringLiteral("recipe"), rid, recipe->Name,
                                          recipe->Recepta->ServingsStr, QString(), QString(),
                                          QString(), ToolNumber(grams)} +
                              figures(recipe->Energy, recipe->Proteins, recipe->Fats, recipe->Carbs,
                                      recipe->Alcohol, recipe->Fiber));
            // The ingredient rows are collected first, because the recipe row needs their grams
            // total yet must be written before them.
            out += rows;
        });
    // The CSV is built in memory and written once, so nothing reaches standard output until every
    // record has been read.
    io.out.write(out);
    return 0;
}

int menusCommand(const QStringList& args, DataToolIO& io) {
    ToolArgs a;
    if (!a.parse(args, {QStringLiteral("data"), QStringLiteral("password")}) ||
        a.positional.size() != 1)
        throw ToolUsageError{};
    UseDataFolderOption(a);
    LoadUsers();
    // The Cleanup object is declared after LoadUsers. From this point on, the meal dictionary and
    // the users are freed on every exit, including throws from ToolAccount or LoadMealDictionary.
    struct Cleanup {
        ~Cleanup() {
            FreeMealDictionary();
            FreeUsers();
        }
    } cleanup;
    TUser* u = ToolAccount(a);
    try {
        // The account's meal dictionary is needed by SyncMealsWithDictionary below. A failure to
        // load it is reported against MI.DAT in the account's folder.
        LoadMealDictionary(u->UDir);
    } catch (const std::exception& e) {
        ToolFailOnFile(u->FilePath(QStringLiteral("MI.DAT")), e);
    }

    QByteArray out = ToolCsvRow(QStringList{QStringLiteral("mid"), QStringLiteral("menu"),
                                            QStringLiteral("meal"), QStringLiteral("meal_time"),
                                            QStringLiteral("food"), QStringLiteral("quantity"),
                                            QStringLiteral("unit")} +
                                kFigureColumns);
    forEachStoredRecord(
        GetDataFolder() + QStringLiteral("FM.DAT"), kMenuSignature, "menus", io,
        [&out](qint32 id, const XMLNode& doc) {
            std::unique_ptr<TDaysMeals> menu = DayFromXML(doc);
            menu->MID = id;
            // As the food log opens it: aligned with the account's meals of the day.
            SyncMealsWithDictionary(*menu, MealDictionary());
            const QString mid = QString::number(id);
            QByteArray rows;
            TDietComp total;
            for (const auto& meal : menu->Meals) {
                const QString time = DayFractionToTime(meal->TOD).toString(QStringLiteral("HH:mm"));
                const QStringList head{mid, menu->MenuName, meal->MealName, time};
                // A meal with no foods still gets one row, with empty food columns and empty
                // figures, because QStringList(n) holds n empty strings. This way every meal of
                // the synced menu appears.
                if (meal->WFL.empty())
                    rows += ToolCsvRow(head + QStringList{QString(), QString(), QString()} +
                                       QStringList(kFigureColumns.size()));
                for (const auto& f : meal->WFL) {
                    const TDietComp d = f->GetDietComp();
                    // total sums the composition of every food in every meal. It is written after
                    // the menu's rows as a row whose meal column reads "Total".
                    total += d;
                    rows +=
                        ToolCsvRow(head + QStringList{f->Name, f->WModifierString, unitText(*f)} +
                                   servingFigures(d));
                }
            }
            out += rows;
            out += ToolCsvRow(QStringList{mid, menu->MenuName, QStringLiteral("Total"), QString(),
                                          QString(), QString(), QString()} +
                              servingFigures(total));
        });
    io.out.write(out);
    return 0;
}

} // namespace

// Registers "recipes" and "menus" with their usage lines.
void AddMenuCommands(std::vector<ToolCommandInfo>& commands) {
    commands.push_back(
        {QStringLiteral("recipes"), QStringLiteral("recipes [--data DIR]"), recipesCommand});
    commands.push_back({QStringLiteral("menus"),
                        QStringLiteral("menus ACCOUNT [--data DIR] [--password P]"), menusCommand});
}
