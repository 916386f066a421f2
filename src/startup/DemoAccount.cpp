/*
 * Creates a new user account filled with years of generated history, then logs off. A randomly
 * drawn person gets the demo's own foods, recipes, a saved menu and diet goals, then every day
 * from the first to yesterday is simulated: the plan block, training, recovery, an intake target,
 * a food log or an unlogged day, weigh-ins and body measurements. Generator keeps the person's
 * true bodyweight and moves it by each day's energy balance. The program clock is held at fixed
 * days while records are written and restored when the generator ends. Any exception discards and
 * erases the account before it is rethrown.
 */
#include "startup/DemoAccount.h"

#include "accounts/UsersData.h"
#include "base/ConfData.h"
#include "base/Formatting.h"
#include "energy/CalorieStat.h"
#include "energy/DietGoalStat.h"
#include "energy/DietGoals.h"
#include "energy/WeightGoalPlan.h"
#include "energy/WeightStat.h"
#include "nutrition/FoodDatabase.h"
#include "nutrition/FoodLogs.h"
#include "nutrition/FrequentFoods.h"
#include "nutrition/Menus.h"
#include "nutrition/Recipes.h"
#include "nutrition/UserFoods.h"
#include "startup/DemoBody.h"
#include "startup/DemoDraws.h"
#include "startup/DemoTraining.h"
#include "startup/Session.h"
#include "storage/DateTime.h"
#include "storage/Errors.h"
#include "storage/PData.h"
#include "storage/ProgramRandom.h"

#include <QDateTime>
#include <cmath>
#include <random>

namespace {
// Energy per kilogram of bodyweight: a 770 kcal surplus adds 0.1 kg.
constexpr double kKcalPerKg = 7700;

using Draws = TDemoDraws;

// Switches the program's clock to a day (at noon) while it lives.
class ClockAt {
public:
    // The fixed time in force when this object is built is captured by the member initializer
    // below.
    ClockAt() = default;
    // Restores that time, or clears it if there was none, even when the generator ends by an
    // exception.
    ~ClockAt() { Clock::SetFixedNow(fPrevious); }
    ClockAt(const ClockAt&) = delete;
    ClockAt& operator=(const ClockAt&) = delete;
    void Set(double day) { Clock::SetFixedNow(QDateTime(DaysToDate(day), QTime(12, 0))); }

private:
    std::optional<QDateTime> fPrevious = Clock::FixedNow();
};

// A food of a meal: the food's exact name, the preferred unit (name prefix; empty for grams)
// and the usual amount in that unit. Whole amounts (eggs, slices) are rounded to whole numbers.
struct Portion {
    // Must match a food name exactly, ignoring case, for findFood to find it.
    const char* food;
    const char* unit;
    double amount;
    bool whole = false;
};
using Meal = std::vector<Portion>;

// Built once on first use; logDay and menus point into it, so the vectors never change after that.
const std::vector<Meal>& breakfasts() {
    static const std::vector<Meal> m = {
        {{"Cereals, oats, regular and quick, not fortified, dry", "cup", 0.5},
         {"Milk, reduced fat, fluid, 2% milkfat, with added vitamin A and vitamin D", "cup", 1},
         {"Bananas, raw", "medium", 1, true}},
        {{"Egg, whole, cooked, scrambled", "large", 2, true},
         {"Bread, whole-wheat, commercially prepared", "slice", 2, true},
         {"Beverages, coffee, brewed, prepared with tap water", "cup", 1, true}},
        {{"Yogurt, Greek, plain, nonfat", "container", 1, true},
         {"Strawberries, raw", "cup, halves", 1},
         {"Nuts, almonds", "oz", 1}},
        {{"Overnight Oats with Berries", "", 1, true},
         {"Beverages, coffee, brewed, prepared with tap water", "cup", 1, true}},
        {{"Protein Pancakes", "pancake", 3, true},
         {"Strawberries, raw", "cup, halves", 0.5},
         {"Beverages, coffee, brewed, prepared with tap water", "cup", 1, true}},
    };
    return m;
}

const std::vector<Meal>& lunches() {
    static const std::vector<Meal> m = {
        {{"Chicken, broilers or fryers, breast, meat only, cooked, roasted", "cup", 1},
         {"Rice, white, long-grain, regular, cooked, enriched, with salt", "cup", 1},
         {"Broccoli, cooked, boiled, drained, without salt", "cup", 1}},
        {{"Fish, tuna, light, canned in water, drained solids", "can", 1, true},
         {"Bread, whole-wheat, commercially prepared", "slice", 2, true},
         {"Tomatoes, red, ripe, raw, year round average", "cup, chopped", 1}},
        {{"Chickpeas (garbanzo beans, bengal gram), mature seeds, cooked, boiled, without salt",
          "cup", 1},
         {"Quinoa, cooked", "cup", 1},
         {"Kale, raw", "cup", 2},
         {"Oil, olive, salad or cooking", "tablespoon", 1}},
        {{"Chicken and Rice Bowl", "", 1, true}, {"Apples, raw, with skin", "medium", 1, true}},
    };
    return m;
}

const std::vector<Meal>& suppers() {
    static const std::vector<Meal> m = {
        {{"Fish, salmon, Atlantic, farmed, cooked, dry heat", "fillet", 1},
         {"Potatoes, baked, flesh, without salt", "potato", 1, true},
         {"Broccoli, cooked, boiled, drained, without salt", "cup", 1}},
        {{"Beef, ground, 85% lean meat / 15% fat, raw", "oz", 5},
         {"Pasta, cooked, enriched, without added salt", "cup spaghetti not packed", 1.5},
         {"Tomatoes, red, ripe, raw, year round average", "cup, chopped", 1},
         {"Cheese, cheddar", "oz", 0.5}},
        {{"Chicken, broilers or fryers, breast, meat only, cooked, roasted", "cup", 1.25},
         {"Rice, brown, long-grain, raw", "cup", 0.33},
         {"Carrots, raw", "medium", 2, true},
         {"Oil, olive, salad or cooking", "tablespoon", 1}},
    };
    return m;
}

const std::vector<Meal>& snacks() {
    static const std::vector<Meal> m = {
        {{"Apples, raw, with skin", "medium", 1, true}},
        {{"Bananas, raw", "medium", 1, true}},
        {{"Nuts, almonds", "oz", 1}},
        {{"Yogurt, plain, low fat, 12 grams protein per 8 ounce", "container (6 oz)", 1, true}},
        {{"Bread, whole-wheat, commercially prepared", "slice", 1, true},
         {"Peanut butter, smooth style, with salt", "tbsp", 1}},
        {{"Oranges, raw, all commercial varieties", "fruit", 1, true}},
        {{"Granola, Homemade", "cup", 0.5}},
        {{"Cheese, cheddar", "oz", 1}},
    };
    return m;
}

// The demo's own foods and recipes, added to the shared dictionaries when missing.
struct OwnFood {
    const char* name;
    double energy, protein, fat, carbs, fiber;
    const char* unit;
    double unitGrams;
};
// Fields follow OwnFood: energy, protein, fat, carbs, fibre, then one named unit and its grams.
const OwnFood kOwnFoods[] = {
    {"Protein Pancakes", 227, 17, 7, 24, 2, "pancake", 60},
    {"Granola, Homemade", 471, 12, 20, 61, 7, "cup", 122},
};

struct RecipeSpec {
    const char* name;
    double servings;
    const char* description;
    Meal ingredients;
};
const std::vector<RecipeSpec>& recipeSpecs() {
    static const std::vector<RecipeSpec> r = {
        {"Chicken and Rice Bowl",
         2,
         "Cook the rice, roast the chicken, steam the broccoli, dress with the oil.",
         {{"Chicken, broilers or fryers, breast, meat only, cooked, roasted", "cup", 2},
          {"Rice, white, long-grain, regular, cooked, enriched, with salt", "cup", 2},
          {"Broccoli, cooked, boiled, drained, without salt", "cup", 1},
          {"Oil, olive, salad or cooking", "tablespoon", 1}}},
        {"Overnight Oats with Berries",
         1,
         "Mix the oats with the milk and yogurt, leave overnight, top with the berries.",
         {{"Cereals, oats, regular and quick, not fortified, dry", "cup", 0.5},
          {"Milk, reduced fat, fluid, 2% milkfat, with added vitamin A and vitamin D", "cup", 0.5},
          {"Yogurt, Greek, plain, nonfat", "container", 0.5},
          {"Strawberries, raw", "cup, halves", 0.5}}},
    };
    return r;
}

// Returns the first case-insensitive name match: recipes, then the user's own foods, then the
// database's categories, so a demo name also found in the database resolves to the demo's entry;
// null when there is no food tree or no match.
const TFoodItem* findFood(const QString& name) {
    const TFoodTree* tree = FoodTree();
    if (!tree)
        return nullptr;
    // Recipes and the user's own foods first: their names are the demo's own.
    std::vector<const TFoodList*> order;
    if (TFoodList* r = RecipesCategory())
        order.push_back(r);
    if (TFoodList* u = UserFoodsCategory())
        order.push_back(u);
    for (const auto& c : tree->Categories)
        order.push_back(c.get());
    for (const TFoodList* c : order)
        for (const auto& f : c->FList)
            if (f->Name.compare(name, Qt::CaseInsensitive) == 0)
                return f.get();
    return nullptr;
}

// A logged food of `amount` in the unit named by the prefix (grams when there is none).
std::unique_ptr<TWFoodItem> portionOf(const TFoodItem& food, const Portion& p, double amount) {
    auto w = std::make_unique<TWFoodItem>(food);
    const QString prefix = QString::fromUtf8(p.unit);
    // A plain food starts one past its listed weights (the grams case above) and a recipe starts
    // at its first weight.
    int unit = food.HasRecipe() ? 0 : static_cast<int>(food.Weights.size());
    // The first weight whose name starts with the prefix wins, so "cup" would also match a "cup,
    // chopped" listed earlier; an empty prefix on a recipe matches its first weight.
    if (!prefix.isEmpty() || food.HasRecipe())
        for (size_t i = 0; i < food.Weights.size(); ++i)
            if (food.Weights[i].Name.startsWith(prefix, Qt::CaseInsensitive)) {
                unit = static_cast<int>(i);
                break;
            }
    w->WIndex = unit;
    w->WModifier = amount;
    // The displayed quantity is the amount with at most two decimals.
    w->WModifierString = NormalizeQuantityText(FormatNumber(amount, 2));
    return w;
}

// Rounds to whole units or quarters and never below one step: 0.5 scaled by 1.3 is 0.65, which
// rounds to 0.75; a whole amount of 0.4 rounds to 0 and becomes 1.
double roundAmount(double amount, bool whole) {
    const double step = whole ? 1.0 : 0.25;
    return std::max(step, std::round(amount / step) * step);
}

// Runs the whole generation: Run must be called once, and it fills the summary as it goes.
class Generator {
public:
    // All randomness comes from fDraw, seeded from the options.
    Generator(const TDemoOptions& o, TDemoSummary& s) : fOpt(o), fSum(s), fDraw(o.Seed) {}

    void Run();

private:
    void person();
    void ownFoods();
    void recipes();
    void menus();
    void plan(double day);
    void logDay(double day, double intake, double exercise);
    void weighIn(double day);
    void dietGoals();
    double rmr(double day) const;

    // Held by reference: the options and summary must outlive the generator.
    const TDemoOptions& fOpt;
    TDemoSummary& fSum;
    Draws fDraw;
    // Declared as a member so the clock is restored only when the generator is destroyed.
    ClockAt fClock;
    TNewAccount fAccount;
    TUser* fUser = nullptr;
    // Day numbers of the first and last generated day.
    double fFirst = 0, fLast = 0;
    double fWeight = 0;  // true bodyweight, kg
    double fBodyFat = 0; // percent
    // Multiplies the resting rate to give daily spending before food and exercise.
    double fAC = 1.5;    // true activity coefficient
    double fAim = 0;     // the weight the person aims for, kg
    // The current block of the plan: lose, maintain or gain, until fBlockEnd.
    int fGoal = TWeightGoalStat::kLose;
    double fBlockEnd = 0;
    double fNextWeighIn = 0;
    std::unique_ptr<TDemoTraining> fTraining;
    std::unique_ptr<TDemoBody> fBody;
};

void Generator::person() {
    // Each draw takes the next value from fDraw, so reordering these lines changes every later
    // value for a given seed.
    const bool female = fDraw.Chance(0.5);
    fAccount.Name = fOpt.Name.trimmed();
    fAccount.Sex = female ? sexFemale : sexMale;
    fAccount.ActivityLevel = 1 + fDraw.Below(2);
    const double age = fDraw.Between(27, 44);
    // Age is drawn in years and turned into days: 30 years puts birth 10957.5 days before the
    // first day, floored to a whole day.
    fAccount.BirthDate = std::floor(fFirst - age * 365.25);
    fAccount.HeightCm = std::round(female ? fDraw.Between(158, 172) : fDraw.Between(172, 190));
    fWeight = female ? fDraw.Between(70, 80) : fDraw.Between(86, 98);
    // Rounded to 0.1 kg, like a scale reading.
    fWeight = std::round(fWeight * 10) / 10;
    fAccount.WeightKg = fWeight;
    // The aim lies 5 to 8 kg below the start for women, 7 to 11 kg for men.
    fAim = fWeight - (female ? fDraw.Between(5, 8) : fDraw.Between(7, 11));
    fBodyFat = female ? fDraw.Between(30, 36) : fDraw.Between(22, 28);
    // A little more active than the starting estimate says: the model has something to learn.
    fAC = DefaultActivityCoefficient(fAccount.Sex, fAccount.ActivityLevel) +
          fDraw.Between(0.04, 0.12);
}

double Generator::rmr(double day) const {
    // Age is taken on the given day, so the rate follows birthdays as well as the current weight.
    const int age = YearsBetween(fAccount.BirthDate, day);
    return EstimateRMR(age, fAccount.Sex, fBodyFat, fAccount.HeightCm, fWeight);
}

void Generator::ownFoods() {
    TFoodList* category = UserFoodsCategory();
    if (!category)
        return;
    for (const OwnFood& o : kOwnFoods) {
        // Foods already present are skipped, so a second account does not add them twice.
        if (findFood(QString::fromUtf8(o.name)))
            continue;
        auto u = std::make_unique<TUserFood>(QString::fromUtf8(o.name));
        u->Energy = o.energy;
        u->Proteins = o.protein;
        u->Fats = o.fat;
        u->Carbs = o.carbs;
        u->Fiber = o.fiber;
        u->CategoryID = UserFoodsCategoryIndex();
        // Two weights: the named unit with its grams, then plain grams.
        u->Weights.emplace_back(QString::fromUtf8(o.unit), o.unitGrams, 1);
        u->Weights.emplace_back(QStringLiteral("grams"), 100, 100);
        SaveUserFood(*u);
        category->FList.push_back(std::move(u));
    }
}

void Generator::recipes() {
    TFoodList* category = RecipesCategory();
    if (!category)
        return;
    // The recipe file is open only around the saves.
    OpenRecipeFile();
    for (const RecipeSpec& spec : recipeSpecs()) {
        if (findFood(QString::fromUtf8(spec.name)))
            continue;
        auto r = std::make_unique<TFoodItem>(QString::fromUtf8(spec.name));
        r->Recepta = std::make_unique<TRecepta>();
        r->Recepta->NumServings = spec.servings;
        r->Recepta->ServingsStr = FormatNumber(spec.servings, 2);
        r->Recepta->Description = QString::fromUtf8(spec.description);
        // Ingredients not found in any category are left out of the recipe.
        for (const Portion& p : spec.ingredients)
            if (const TFoodItem* f = findFood(QString::fromUtf8(p.food)))
                r->Recepta->Ingredients.push_back(portionOf(*f, p, p.amount));
        r->Weights.emplace_back(QStringLiteral("serving(s)"), 100, spec.servings);
        // The recipe's composition is worked out from its ingredients before it is saved.
        r->DietCompRecalc();
        SaveRecipe(*r);
        category->FList.push_back(std::move(r));
    }
    CloseRecipeFile();
}

void Generator::menus() {
    OpenMenusFile();
    // Existing menus are loaded first so the name check sees them.
    LoadSavedMenus();
    TMenuList* list = SavedMenus();
    const QString name = QStringLiteral("Training Day");
    bool exists = false;
    for (const auto& m : *list)
        exists = exists || m->MenuName.compare(name, Qt::CaseInsensitive) == 0;
    if (!exists) {
        auto menu = std::make_unique<TDaysMeals>(0.0);
        menu->MenuName = name;
        menu->MenuNotes = QStringLiteral("More carbohydrate around the evening workout.");
        // The two arrays pair up: breakfast into meal 0, lunch into 2, a snack into 3, supper into
        // 4; the loop stops if the menu has fewer meals.
        const Meal* plan[] = {&breakfasts()[0], &lunches()[0], &snacks()[4], &suppers()[1]};
        const int meals[] = {0, 2, 3, 4};
        for (int i = 0; i < 4 && meals[i] < static_cast<int>(menu->Meals.size()); ++i)
            for (const Portion& p : *plan[i])
                if (const TFoodItem* f = findFood(QString::fromUtf8(p.food)))
                    menu->Meals[meals[i]]->WFL.push_back(portionOf(*f, p, p.amount));
        SaveMenu(*menu);
        list->push_back(std::move(menu));
    }
    CloseMenusFile();
}

// Starts the next block of the plan on `day`: a few months of losing, then maintaining, then a
// slow gain, each adopted as the weight goal on its first day.
void Generator::plan(double day) {
    // Does nothing inside a block; the first call starts one because fBlockEnd is still 0.
    if (day < fBlockEnd)
        return;
    const bool first = fBlockEnd == 0;
    // Blocks cycle lose, maintain, gain, then lose again.
    fGoal = first || fGoal == TWeightGoalStat::kGain ? TWeightGoalStat::kLose
            : fGoal == TWeightGoalStat::kLose        ? TWeightGoalStat::kMaintain
                                                     : TWeightGoalStat::kGain;
    // Lose lasts 10 to 15 weeks, maintain 6 to 10, gain 8 to 12.
    const int weeks = fGoal == TWeightGoalStat::kLose       ? 10 + fDraw.Below(6)
                      : fGoal == TWeightGoalStat::kMaintain ? 6 + fDraw.Below(5)
                                                            : 8 + fDraw.Below(5);
    fBlockEnd = day + 7 * weeks;
    // Losing aims at 0.5 kg a week but not below the aim: at 90 kg, aim 82 kg, 12 weeks gives
    // max(82, 84) = 84. Maintain and gain both use +0.27 kg a week: 8 weeks from 80 kg gives
    // 82.16.
    const double target = fGoal == TWeightGoalStat::kLose ? std::max(fAim, fWeight - 0.5 * weeks)
                                                          : fWeight + 0.27 * weeks;
    // The goal is adopted as on the block's first day.
    fClock.Set(day);
    AdoptWeightGoal(fGoal, fWeight, std::round(target * 10) / 10, fBlockEnd);
    ++fSum.WeightGoals;
    // The body's phase ends on the day before the next block starts.
    fBody->Phase(day, fBlockEnd - 1, fGoal, fWeight, target);
}

void Generator::dietGoals() {
    // The goals are dated the first day: protein at least 1.6 g per kg within 10, fat at most 35
    // percent within 5.
    fClock.Set(fFirst);
    TDietConstraint protein;
    protein.Nutrient = TDietConstraint::kProtein;
    protein.Qualifier = TDietConstraint::kAtLeast;
    protein.Quantity = 1.6;
    protein.Measurement = TDietConstraint::kGramsPerKg;
    protein.ErrorAllowance = 10;
    TDietConstraint fats;
    fats.Nutrient = TDietConstraint::kFats;
    fats.Qualifier = TDietConstraint::kAtMost;
    fats.Quantity = 35;
    fats.Measurement = TDietConstraint::kPercent;
    fats.ErrorAllowance = 5;
    AdoptDietGoals({protein, fats});
}

void Generator::logDay(double day, double intake, double exercise) {
    auto log = std::make_unique<TDaysMeals>(day);
    const int mealCount = static_cast<int>(log->Meals.size());
    struct Planned {
        int meal;
        const Meal* foods;
    };
    // Breakfast, lunch and supper always appear; snacks go into meals 1, 3 and 5 with chances of
    // 0.5, 0.6 and 0.25.
    std::vector<Planned> planned;
    planned.push_back({0, &breakfasts()[fDraw.Below(static_cast<int>(breakfasts().size()))]});
    if (fDraw.Chance(0.5))
        planned.push_back({1, &snacks()[fDraw.Below(static_cast<int>(snacks().size()))]});
    planned.push_back({2, &lunches()[fDraw.Below(static_cast<int>(lunches().size()))]});
    if (fDraw.Chance(0.6))
        planned.push_back({3, &snacks()[fDraw.Below(static_cast<int>(snacks().size()))]});
    planned.push_back({4, &suppers()[fDraw.Below(static_cast<int>(suppers().size()))]});
    if (fDraw.Chance(0.25))
        planned.push_back({5, &snacks()[fDraw.Below(static_cast<int>(snacks().size()))]});

    // The usual portions, then scaled together towards the day's intake.
    double usual = 0;
    for (const Planned& p : planned)
        for (const Portion& portion : *p.foods)
            if (const TFoodItem* f = findFood(QString::fromUtf8(portion.food)))
                usual += portionOf(*f, portion, portion.amount)->GetDietComp().Calories;
    // With usual portions worth 2000 kcal, an intake of 2600 scales by 1.3; 5000 would clamp to
    // 1.9 and 800 to 0.6. No known calories leaves the scale at 1.
    const double scale = usual > 0 ? std::clamp(intake / usual, 0.6, 1.9) : 1.0;
    for (const Planned& p : planned) {
        // Meals past the log's meal count are skipped, though their calories were counted in usual
        // above.
        if (p.meal >= mealCount)
            continue;
        for (const Portion& portion : *p.foods) {
            const TFoodItem* f = findFood(QString::fromUtf8(portion.food));
            if (!f)
                continue;
            auto w = portionOf(*f, portion, roundAmount(portion.amount * scale, portion.whole));
            // Counts towards frequent foods, committed after the loop.
            CountFoodUse(*w);
            log->Meals[p.meal]->WFL.push_back(std::move(w));
            ++fSum.LoggedFoods;
        }
    }
    SaveFoodLog(*log);
    ++fSum.FoodLogs;

    // The body follows what was really eaten.
    const TDietComp eaten = log->GetDietComp();
    // Spending is resting rate times activity, plus 10 percent of what was eaten, plus exercise:
    // eaten 2500, rate 1700, coefficient 1.5 and 300 exercise give 3100 spent, so weight falls by
    // 600/7700, about 0.08 kg.
    const double spent = rmr(day) * fAC + 0.1 * eaten.Calories + exercise;
    fWeight += (eaten.Calories - spent) / kKcalPerKg;
}

void Generator::weighIn(double day) {
    if (day < fNextWeighIn)
        return;
    // Next weigh-in comes at least two days later.
    fNextWeighIn = day + 2 + fDraw.Below(3);
    // Morning water and food: a scale reading scatters around the body's weight.
    const double reading = std::round((fWeight + fDraw.Normal(0, 0.45)) * 10) / 10;
    TDBC* r = GetCollectionRecord(111, day);
    // Loaded before the change, so saving writes the day's record with the new values.
    r->Load();
    TWeightStat* w = r->Data<TWeightStat>();
    w->Weight = reading;
    // Body fat comes with about 30 percent of weigh-ins, with its own noise.
    if (fDraw.Chance(0.3))
        w->BodyFatPerc =
            static_cast<float>(std::round((fBodyFat + fDraw.Normal(0, 0.8)) * 10) / 10);
    r->Save();
    ++fSum.WeighIns;
}

void Generator::Run() {
    const double today = Clock::Today();
    // History ends yesterday and starts the given years back: 2 years is 731 days before today.
    fLast = today - 1;
    fFirst = today - std::round(fOpt.Years * 365.25);
    fSum.FirstDay = fFirst;
    fSum.LastDay = fLast;
    person();
    fSum.StartWeightKg = fWeight;

    // The account is created as on the first day.
    fClock.Set(fFirst);
    fUser = CreateAccount(fAccount);
    fSum.Folder = fUser->UDir;
    // From here on, any failure removes the account in the handler below.
    try {
        TLocalizationChoice choice = CurrentLocalizationChoice();
        choice.MetricSystem = fOpt.MetricSystem;
        choice.EnergySystem = fOpt.EnergySystem;
        ApplyLocalizationChoice(choice, fUser->FilePath(QStringLiteral("CI.DAT")));
        ownFoods();
        recipes();
        menus();
        dietGoals();
        const bool metric = fOpt.MetricSystem == msMetric;
        fTraining = std::make_unique<TDemoTraining>(fDraw, fAccount.Sex == sexFemale, metric);
        fTraining->AddTemplates();
        fBody = std::make_unique<TDemoBody>(fDraw, fAccount.Sex == sexFemale, metric, fWeight);
        TDemoTrainingDay yesterday;
        // The first weigh-in falls two days in.
        fNextWeighIn = fFirst + 2;
        OpenFoodLogFiles(fUser->UDir);
        {
            // The batch ends at the closing brace, before the log files are closed.
            TFoodLogBatch batch;
            for (double day = fFirst; day <= fLast; ++day) {
                plan(day);
                // The logs are written as from the last day: the archive pass has nothing to move.
                fClock.Set(fLast + 1);
                // Cutting happens only in a losing block and only while the true weight is above
                // the aim.
                const bool cutting = fGoal == TWeightGoalStat::kLose && fWeight > fAim;
                const TDemoTrainingDay trained = fTraining->Train(day, rmr(day), cutting);
                fBody->Recover(day, yesterday, cutting);
                yesterday = trained;
                // Dividing by 0.9 balances the 10 percent of intake counted as spent: an intake of
                // 2550/0.9 = 2833 leaves 2833 - 2550 - 283 = 0.
                const double maintenance = rmr(day) * fAC / 0.9;
                // Losing stops at the weight the person aims for; gaining is slow. Training days
                // bring most of their energy back as appetite.
                const double offset = cutting                           ? -550
                                      : fGoal == TWeightGoalStat::kGain ? 300
                                                                        : 0;
                const int weekday = DaysToDate(day).dayOfWeek();
                // At a maintenance of 2800, cutting, with 400 training kcal on a Saturday, the
                // mean is 2800 - 550 + 320 + 250 = 2820, with noise of spread 180.
                const double intake = maintenance + offset + 0.8 * trained.ExtraKcal +
                                      fDraw.Normal(0, 180) + (weekday >= 6 ? 250 : 0);
                // Some days go unlogged (travel, a busy week): the model sees them as unknown.
                if (fDraw.Chance(0.93)) {
                    logDay(day, intake, trained.ExtraKcal);
                } else {
                    // An unlogged day moves the weight by the planned intake instead of a log.
                    const double spent = rmr(day) * fAC + 0.1 * intake + trained.ExtraKcal;
                    fWeight += (intake - spent) / kKcalPerKg;
                }
                weighIn(day);
                // Measured after the weigh-in, from the updated true weight.
                fBody->Measure(day, fWeight, fTraining->StrengthGain());
            }
        }
        CloseFoodLogFiles();
        CommitFrequentFoods();
        fBody->Save();
        UserDBFManager().CommitAll();
        // Back to today before the activities are stored.
        fClock.Set(today);
        // Storing the activities replays the estimation over the whole history.
        fTraining->SaveActivities();
        UserDBFManager().CommitAll();
        fSum.EndWeightKg = fWeight;
        fSum.Workouts = fTraining->Workouts();
        fSum.PersonalRecords = fTraining->Records();
        fSum.Activities = fTraining->Activities();
        fSum.Measurements = fBody->Measurements();
        fSum.Phases = fBody->Phases();
        fSum.RecoveryDays = fBody->RecoveryDays();
        LogOffAccount();
    } catch (...) {
        // Each clean-up step has its own try so the later ones still run; only EHalvoraError is
        // swallowed, and the original exception is rethrown.
        try {
            LogOffAccount(TLogOff::Discard);
        } catch (const EHalvoraError&) {
        }
        try {
            fUser->EraseFromDisk();
        } catch (const EHalvoraError&) {
        }
        RemoveUser(fUser);
        throw;
    }
}
} // namespace

// Names match after trimming and ignoring case, so " Ann" and "ann" clash.
bool AccountNameTaken(const QString& name) {
    const QString n = name.trimmed();
    for (const auto& u : Users())
        if (u->UName.trimmed().compare(n, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

TDemoSummary CreateDemoAccount(const TDemoOptions& options) {
    // Checks run in this order, so an empty name is reported before a clash or a bad range.
    if (options.Name.trimmed().isEmpty())
        throw EInternalError(QStringLiteral("The account needs a user name."));
    if (AccountNameTaken(options.Name))
        throw EInternalError(
            QStringLiteral("An account named %1 exists already.").arg(options.Name.trimmed()));
    if (options.Years < 1 || options.Years > 30)
        throw EInternalError(QStringLiteral("The years of history must lie between 1 and 30."));
    // Kept alive for the whole run, seeded with the same seed as the generator.
    TSeededProgramRandom random(options.Seed);
    TDemoSummary summary;
    Generator(options, summary).Run();
    return summary;
}
