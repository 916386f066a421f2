// The food log screen without widgets: opening it on an account with ten years of logs and
// 2,000 frequent foods, the rows of a 40-food day, and one keystroke in the quantity field.
#include "BenchSupport.h"
#include "base/Configurator.h"
#include "nutrition/FoodLogSession.h"
#include "nutrition/FoodLogs.h"
#include "nutrition/FoodXML.h"
#include "nutrition/FrequentFoods.h"
#include "nutrition/Menus.h"
#include "nutrition/ServingEdit.h"
#include "storage/XMLDatabase.h"
#include "storage/XMLUtil.h"

#include <benchmark/benchmark.h>

namespace {

// Dialogs that never appear: logging a food accepts the serving edit as it stands, menu options
// always go through, and opening a day or a menu, editing a food or making a new one are all
// declined.
class NoDialogs : public TFoodLogDialogs {
public:
    TWFoodItem* LogFood(TServingEdit& edit) override { return edit.Accept(); }
    bool MenuOptions(TDaysMeals&) override { return true; }
    std::optional<double> OpenLogDay() override { return std::nullopt; }
    TDaysMeals* OpenMenu() override { return nullptr; }
    bool EditFood(TUserFood&) override { return false; }
    bool NewFood() override { return false; }
};

// A day of four meals with ten foods each.
std::unique_ptr<TDaysMeals> fortyFoodDay(double day) {
    // TypicalDay fills up to four meals with three to five foods each; every meal that has foods
    // is then padded to ten with copies of its first food.
    auto log = TypicalDay(day);
    for (auto& meal : log->Meals) {
        // Padding copies front(), which an empty meal does not have.
        if (meal->WFL.empty())
            continue;
        while (meal->WFL.size() < 10)
            meal->WFL.push_back(std::make_unique<TWFoodItem>(*meal->WFL.front()));
    }
    return log;
}

void BM_OpenFoodLogScreen(benchmark::State& state) {
    FreshDataFolder(QStringLiteral("foodlogscreen"));
    const int days = 3650;
    const double start = DateToDays(QDate(2015, 1, 1));
    TUser* u = AccountWithHistory(start, days);
    const double today = start + days - 1;
    OpenFoodLogFiles(u->UDir);
    for (int i = 0; i < days; ++i) {
        const double d = start + i;
        // Days fewer than kCurrentLogDays before today go to the current file, and older ones go
        // to the archive.
        XMLDB& file = today - d < kCurrentLogDays ? CurrentFoodLogFile() : ArchivedFoodLogFile();
        file.Save(DayToXML(*TypicalDay(d)), 12, d, GetDataPassword());
        // Every 200 days the file is committed and its committed entries are freed, so the pending
        // set stays bounded over ten years of days.
        if (i % 200 == 0) {
            file.Commit();
            file.FreeComitted();
        }
    }
    CloseFoodLogFiles();
    for (int i = 0; i < 2000; ++i) {
        TFoodItem f(QStringLiteral("Frequent food number %1").arg(i));
        f.Energy = 100 + i % 300;
        f.Weights.emplace_back(QStringLiteral("cup"), 240, 1);
        auto q = std::make_unique<TFrequentFood>(f);
        // One frequent food in three is marked as shown.
        q->Showed = i % 3 == 0;
        SaveFrequentFood(*q);
        FrequentFoodList()->push_back(std::move(q));
    }
    CommitFrequentFoods();
    NoDialogs dialogs;
    for (auto _ : state) {
        // Only opening the session on yesterday and reading the favorites rows is timed; closing
        // without saving and freeing the saved menus are untimed, so each iteration opens from the
        // same state.
        auto s = TFoodLogSession::Open(today - 1, dialogs);
        benchmark::DoNotOptimize(s->Rows(kFavoritesTab).size());
        state.PauseTiming();
        s->Close(false);
        s.reset();
        FreeSavedMenus();
        state.ResumeTiming();
    }
    LogOffAccount();
    ModuleShutdown();
}
BENCHMARK(BM_OpenFoodLogScreen)->Unit(benchmark::kMillisecond);

void BM_FortyFoodDayRows(benchmark::State& state) {
    FreshDataFolder(QStringLiteral("foodlogrows"));
    const double today = DateToDays(QDate(2025, 6, 1));
    AccountWithHistory(today, 1);
    NoDialogs dialogs;
    auto s = TFoodLogSession::Open(today, dialogs);
    auto day = fortyFoodDay(today);
    // The forty foods are moved into the session's first document, meal by meal with the same
    // index.
    for (size_t m = 0; m < day->Meals.size(); ++m)
        for (auto& f : day->Meals[m]->WFL)
            s->Document(0).Meals[m]->WFL.push_back(std::move(f));
    // Only row building is timed, over a day that does not change.
    for (auto _ : state)
        benchmark::DoNotOptimize(s->Rows(kFirstDocumentTab).size());
    s->Close(false);
    s.reset();
    FreeSavedMenus();
    LogOffAccount();
    ModuleShutdown();
}
BENCHMARK(BM_FortyFoodDayRows)->Unit(benchmark::kMicrosecond);

void BM_QuantityKeystroke(benchmark::State& state) {
    StartConfigurator();
    TFoodItem food(QStringLiteral("Oat flakes, rolled, dry"));
    food.Energy = 379;
    food.Proteins = 13;
    food.Fats = 6.5;
    food.Carbs = 68;
    food.Weights.emplace_back(QStringLiteral("cup"), 81, 1);
    food.Weights.emplace_back(QStringLiteral("tbsp"), 5, 1);
    TWFoodItem item(food);
    item.WIndex = 0;
    item.WModifier = 1;
    item.WModifierString = QStringLiteral("1");
    TDaysMeals day;
    day.Meals.push_back(std::make_unique<TMeal>(QStringLiteral("Breakfast"), 0.3));
    int defaultMeal = 0;
    TServingEdit edit(item, TServingMode::Log, &day, &defaultMeal);
    const QString texts[] = {QStringLiteral("1"), QStringLiteral("1 1/2")};
    int i = 0;
    for (auto _ : state) {
        // Alternating "1" and "1 1/2" makes every keystroke change the quantity: i++ & 1 gives 0,
        // 1, 0, 1 and so on.
        edit.TypeQuantity(texts[i++ & 1]);
        benchmark::DoNotOptimize(edit.GramsText());
        // Every figure the edit shows is read back, as the screen does after a keystroke.
        for (auto f : {TServingTarget::Protein, TServingTarget::Fat, TServingTarget::Carbs,
                       TServingTarget::Calories})
            benchmark::DoNotOptimize(edit.FigureText(f));
        benchmark::DoNotOptimize(edit.OkLabel());
    }
    StopConfigurator();
}
BENCHMARK(BM_QuantityKeystroke)->Unit(benchmark::kMicrosecond);

} // namespace
