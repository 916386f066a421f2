/*
 * Drives the model behind the food editor with no window. TUserFoodEdit opens in New, Existing or
 * Copy mode. LeaveField checks and stores one field's text as the user leaves it. Accept checks
 * every field and the unit grid again before anything is written, and Cancel or destruction puts
 * an edited food back. Figures are shown per serving but kept on the food per 100 g, so the tests
 * trace numbers through that scaling. Each test gets a fresh data folder with the small food tree
 * and the frequent-foods file, and some tests read UA.DAT back to prove what reached disk.
 */
#include "nutrition/UserFoodEdit.h"
#include "ScriptedDialogs.h"
#include "SmallFoodTree.h"
#include "TestSupport.h"
#include "base/Configurator.h"
#include "nutrition/FrequentFoods.h"

#include <QFile>
#include <cmath>
#include <gtest/gtest.h>

namespace {

using F = TFoodField;

// The small food database (Fruits 0, Baked 1, User-Added Foods 2, Recipes 3) and an account's
// frequent foods, in a private data folder.
class UserFoodEditTest : public ::testing::Test {
protected:
    // Order matters: the configurator starts first, and the food tree is written into the data
    // folder before the frequent-foods file there is opened and loaded. TearDown undoes these
    // steps in reverse.
    void SetUp() override {
        StartConfigurator();
        LoadSmallFoodTree(dir.path());
        OpenFrequentFoodsFile(dir.path());
        LoadFrequentFoods();
    }
    void TearDown() override {
        FreeFrequentFoods();
        CloseFrequentFoodsFile();
        FreeFoodDatabase();
        StopConfigurator();
    }

    // The category that Accept adds new foods and copies to; tests count its FList to see whether
    // anything was added.
    TFoodList& userFoods() { return *UserFoodsCategory(); }
    // Indexes are category, then position in it; for example (0, 1) is the Banana that the copy
    // tests open.
    const TFoodItem& databaseFood(int category, int index) {
        return *FoodTree()->Categories[category]->FList[index];
    }
    // A stored user food: 200 kcal, 10 g protein, 5 g fat, 20 g carbohydrate per 100 g, entered
    // per 50 g, one unit "bar" of 40 g.
    TUserFood& storedFood() {
        auto u = std::make_unique<TUserFood>(QStringLiteral("Oat bar"));
        u->Energy = 200;
        u->Proteins = 10;
        u->Fats = 5;
        u->Carbs = 20;
        // EN[4] holds the 2 g saturated fats per 100 g, which the OK tests meet as 1 g per 50 g
        // serving.
        u->EN[4] = 2;
        u->ServingSize = 50;
        u->CategoryID = 1;
        u->Weights.emplace_back(QStringLiteral("bar"), 40, 1);
        // Saved to UA.DAT before it joins the list, so reloadUserFoods finds the record and a test
        // can compare disk with what the editor changed in memory.
        SaveUserFood(*u);
        userFoods().FList.push_back(std::move(u));
        // Returns the list's own object, so an editor given this reference changes the same food
        // the category holds.
        return static_cast<TUserFood&>(*userFoods().FList.back());
    }
    // UA.DAT read again as start-up reads it.
    std::vector<std::unique_ptr<TFoodItem>> reloadUserFoods() {
        // Freeing and reloading the tree drops foods kept only in memory. The last two categories
        // are removed so that the foods read by LoadUserFoods are taken from the last category,
        // and Recipes is appended again so the category indexes match SetUp.
        FreeFoodDatabase();
        LoadSmallFoodTree(dir.path());
        auto& categories = FoodTree()->Categories;
        categories.erase(categories.end() - 2, categories.end());
        LoadUserFoods();
        auto foods = std::move(categories.back()->FList);
        AddCategory(QStringLiteral("Recipes"));
        return foods;
    }

    TempDataFolder dir;
    ScriptedDialogs dialogs;
};

// A unit grid with no rows, for tests where units do not matter.
TUnitsGrid noUnits() {
    return TUnitsGrid(TUnitsGridKind::FoodUnits);
}

} // namespace

TEST_F(UserFoodEditTest, EveryFieldCheckTakesOrRefusesItsText) {
    // 1e400 overflows to infinity and is refused like nan and inf. The 2000000 g fiber and 200000
    // g serving rows show upper bounds, and 0 is taken for protein but not for the serving size.
    const QString satMore = QStringLiteral(
        "Error: the amount of Saturated Fats must be lower than the amount of Total Fats");
    const QString sugarMore = QStringLiteral(
        "Error: the amount of Total Sugars must be lower than the amount of Total Carbs");
    // The percent rows show the daily amounts behind a %DV entry: 10% stores 2 g saturated fats,
    // 30 mg cholesterol, 240 mg sodium, 350 mg potassium and 100 mg calcium. Those daily amounts
    // are therefore 20 g, 300 mg, 2400 mg, 3500 mg and 1000 mg. Sugars take no percent at all.
    const struct {
        F field;
        const char* text;
        double stored; // NaN: refused
        QString message;
    } cases[] = {
        {F::Protein, "12.5", 12.5, {}},
        {F::Protein, "0", 0, {}},
        {F::Protein, "-1", NAN, QStringLiteral("Invalid protein grams")},
        {F::Protein, "ten", NAN, QStringLiteral("Invalid protein grams")},
        {F::Fat, "", NAN, QStringLiteral("Invalid fat grams")},
        {F::Carbs, "nan", NAN, QStringLiteral("Invalid carb grams")},
        {F::Alcohol, "1e400", NAN, QStringLiteral("Invalid alcohol grams")},
        {F::Fiber, "2000000", NAN, QStringLiteral("Invalid fiber grams")},
        {F::Fiber, "10%", NAN, QStringLiteral("Invalid fiber grams")},
        {F::Energy, "-5", NAN, QStringLiteral("Invalid number of calories specified")},
        {F::Energy, "inf", NAN, QStringLiteral("Invalid number of calories specified")},
        {F::Energy, "250", 250, {}},
        {F::ServingSize, "0", NAN, QStringLiteral("Invalid Number Supplied For Portion Size")},
        {F::ServingSize, "200000", NAN, QStringLiteral("Invalid Number Supplied For Portion Size")},
        {F::ServingSize, "30", 30, {}},
        // %DV entries: 20 g fat and 50 g carbohydrate per serving are set below.
        {F::SaturatedFats, "10%", 2, {}},
        {F::SaturatedFats, "20", 20, {}},
        {F::SaturatedFats, "21", NAN, satMore},
        {F::SaturatedFats, "-1%", NAN, QStringLiteral("Invalid saturated fats grams")},
        {F::Cholesterol, "10%", 30, {}},
        {F::Cholesterol, "x%", NAN,
         QStringLiteral("You have entered an invalid amount of Cholesterol miligrams")},
        {F::Sugars, "10%", NAN,
         QStringLiteral("You have entered an invalid amount of Sugar grams")},
        {F::Sugars, "50", 50, {}},
        {F::Sugars, "50.5", NAN, sugarMore},
        {F::Sodium, "10%", 240, {}},
        {F::Sodium, "-3", NAN,
         QStringLiteral("You have entered an invalid amount of Sodium miligrams")},
        {F::Potassium, "10 %", 350, {}},
        {F::Potassium, "nan%", NAN,
         QStringLiteral("You have entered an invalid amount of Potassium miligrams")},
        {F::Calcium, "10%", 100, {}},
        {F::Calcium, "1e7", NAN,
         QStringLiteral("You have entered an invalid amount of Calcium miligrams")},
    };
    // Each case gets a fresh New editor with 20 g fat and 50 g carbohydrate per serving. That
    // fixes the limits: saturated fats may equal the fat (20 taken, 21 refused), and sugars may
    // equal the carbohydrate (50 taken, 50.5 refused).
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TUserFoodEdit e(TFoodEditMode::New);
        ASSERT_FALSE(e.LeaveField(F::Fat, QStringLiteral("20")));
        ASSERT_FALSE(e.LeaveField(F::Carbs, QStringLiteral("50")));
        // Read before leaving, so a refused text can be shown to leave the field's earlier value
        // in place.
        const QString before = e.FieldText(c.field);
        const auto p = e.LeaveField(c.field, QString::fromLatin1(c.text));
        if (std::isnan(c.stored)) {
            ASSERT_TRUE(p);
            EXPECT_EQ(p->Message, c.message);
            EXPECT_EQ(p->Field, c.field);
            EXPECT_EQ(e.FieldText(c.field), before); // nothing stored
        } else {
            ASSERT_FALSE(p) << p->Message.toStdString();
            // An accepted text is shown again as QString::number of the stored figure, so "10%"
            // becomes "2" and "12.5" stays "12.5".
            EXPECT_EQ(e.FieldText(c.field), QString::number(c.stored));
        }
    }
}

TEST_F(UserFoodEditTest, NameIsTrimmedAndRequired) {
    TUserFoodEdit e(TFoodEditMode::New);
    EXPECT_EQ(e.Title(), QStringLiteral("New Food"));
    EXPECT_EQ(e.FieldText(F::Name), QStringLiteral("A new food"));
    // A name that is blank after trimming counts as empty and is refused; an accepted name is
    // stored trimmed.
    const auto p = e.LeaveField(F::Name, QStringLiteral("   "));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Message, QStringLiteral("Food name is required!"));
    EXPECT_FALSE(e.LeaveField(F::Name, QStringLiteral("  Tofu ")));
    EXPECT_EQ(e.FieldText(F::Name), QStringLiteral("Tofu"));
    // A new food is filed under "User-Added Foods"; the choice lists no "Recipes".
    EXPECT_EQ(e.Categories(), QStringList({"Fruits", "Baked", "User-Added Foods"}));
    EXPECT_EQ(e.SelectedCategory(), 2);
}

TEST_F(UserFoodEditTest, EnergyInKilojoulesAndTheUnitSwitchReadsTheFigureAgain) {
    Configurator().SetEnergySystem(eKJ);
    TUserFood& food = storedFood();
    TUserFoodEdit e(TFoodEditMode::Existing, &food);
    // KiloJoules follows the configured energy system. Work() keeps kilocalories per serving: 200
    // kcal per 100 g at a 50 g serving is 100 kcal, shown as 100 × 4.184 = 418.4 kJ, and 836.8 kJ
    // typed back becomes 200.
    EXPECT_TRUE(e.KiloJoules());
    EXPECT_EQ(e.FieldText(F::Energy), QStringLiteral("418.4")); // 100 kcal per 50 g
    EXPECT_FALSE(e.LeaveField(F::Energy, QStringLiteral("836.8")));
    EXPECT_DOUBLE_EQ(e.Work().Energy, 200);
    // The figure stays, its unit changes.
    EXPECT_FALSE(e.SetKiloJoules(false, e.FieldText(F::Energy)));
    EXPECT_DOUBLE_EQ(e.Work().Energy, 836.8);
    EXPECT_EQ(e.FieldText(F::Energy), QStringLiteral("836.8"));
    // Switching to kJ reads the given figure as kilojoules, so 100 kJ becomes 100 / 4.184, about
    // 23.9 kcal, in Work().
    EXPECT_FALSE(e.SetKiloJoules(true, QStringLiteral("100")));
    EXPECT_DOUBLE_EQ(e.Work().Energy, 100 / 4.184);
    EXPECT_EQ(e.FieldText(F::Energy), QStringLiteral("100"));
    // A figure that does not parse is refused with the energy message, yet KiloJoules() then
    // reports the calories that were asked for.
    const auto p = e.SetKiloJoules(false, QStringLiteral("lots"));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Message, QStringLiteral("Invalid number of calories specified"));
    EXPECT_FALSE(e.KiloJoules());
}

TEST_F(UserFoodEditTest, ValuesAreTypedPerServingAndStoredPer100Grams) {
    TUserFood* saved = nullptr;
    {
        TUserFoodEdit e(TFoodEditMode::New);
        for (const auto& [field, text] :
             std::vector<std::pair<F, const char*>>{{F::Name, "Skyr"},
                                                    {F::ServingSize, "50"},
                                                    {F::Protein, "10"},
                                                    {F::Energy, "40"},
                                                    {F::Calcium, "10%"}})
            ASSERT_FALSE(e.LeaveField(field, QString::fromLatin1(text)));
        e.ChooseCategory(1);
        EXPECT_EQ(userFoods().FList.size(), 0u); // nothing added before OK
        // Accept with no field texts uses the values LeaveField already took, and only now does
        // the new food join the category.
        ASSERT_FALSE(e.Accept({}, noUnits()));
        // Read inside the scope; the pointer stays valid afterwards because the food is owned by
        // the category list, not the editor.
        saved = e.Result();
    }
    ASSERT_EQ(userFoods().FList.size(), 1u);
    ASSERT_EQ(saved, userFoods().FList[0].get());
    EXPECT_EQ(saved->Name, QStringLiteral("Skyr"));
    // At a 50 g serving each figure doubles per 100 g: 10 g protein becomes 20, 40 kcal becomes
    // 80, and 10% calcium (100 mg) lands in EN[1] as 200.
    EXPECT_DOUBLE_EQ(saved->Proteins, 20);
    EXPECT_DOUBLE_EQ(saved->Energy, 80);
    EXPECT_DOUBLE_EQ(saved->EN[1], 200);
    EXPECT_DOUBLE_EQ(saved->ServingSize, 50);
    EXPECT_EQ(saved->CategoryID, 1);
    // User foods get record IDs of 10 and up, as the copy test also checks.
    EXPECT_GE(saved->FID, 10);
    // No unit rows: the single unit "grams", 100 in 100 g.
    ASSERT_EQ(saved->Weights.size(), 1u);
    EXPECT_EQ(saved->Weights[0].Name, QStringLiteral("grams"));
    EXPECT_DOUBLE_EQ(saved->Weights[0].Quant, 100);
    EXPECT_DOUBLE_EQ(saved->Weights[0].Grams, 100);

    // Stored, and shown per serving again.
    const auto stored = reloadUserFoods();
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_DOUBLE_EQ(stored[0]->Proteins, 20);
    // A copy of the reloaded record is put back in the category, so the Existing editor works on a
    // food the list owns.
    userFoods().FList.push_back(
        std::make_unique<TUserFood>(static_cast<const TUserFood&>(*stored[0])));
    TUserFoodEdit again(TFoodEditMode::Existing, userFoods().FList[0].get());
    EXPECT_EQ(again.Title(), QStringLiteral("Editing Skyr"));
    // Stored figures are scaled back by the serving: 20 g protein per 100 g over a 50 g serving
    // shows 10.
    EXPECT_EQ(again.FieldText(F::Protein), QStringLiteral("10"));
    EXPECT_EQ(again.FieldText(F::ServingSize), QStringLiteral("50"));
    EXPECT_EQ(again.SelectedCategory(), 1);
}

TEST_F(UserFoodEditTest, OkChecksEveryFieldAgainBeforeAnythingIsSaved) {
    TUserFood& food = storedFood(); // 2.5 g fat, 1 g saturated fats per 50 g
    const TUserFood before(food);
    // The texts are fields typed but never left, so Accept must check them itself. In the calories
    // case, saturated fats are zeroed too, because 0 g fat with 1 g saturated fats is refused on
    // its own (third case), while the 100 kcal per serving remain.
    const struct {
        TFoodFieldTexts texts;
        QString message;
        F field;
    } cases[] = {
        // A field typed but never left.
        {{{F::Protein, QStringLiteral("-2")}}, QStringLiteral("Invalid protein grams"), F::Protein},
        {{{F::Name, QString()}}, QStringLiteral("Food name is required!"), F::Name},
        // Fat lowered below the saturated fats already taken.
        {{{F::Fat, QStringLiteral("0.5")}},
         QStringLiteral(
             "Error: the amount of Saturated Fats must be lower than the amount of Total Fats"),
         F::SaturatedFats},
        {{{F::Carbs, QStringLiteral("1")}, {F::Sugars, QStringLiteral("2")}},
         QStringLiteral(
             "Error: the amount of Total Sugars must be lower than the amount of Total Carbs"),
         F::Sugars},
        {{{F::Protein, QStringLiteral("0")},
          {F::Fat, QStringLiteral("0")},
          {F::SaturatedFats, QStringLiteral("0")},
          {F::Carbs, QStringLiteral("0")}},
         QStringLiteral("You cannot save a food that has calories but has no carbs, fats, "
                        "protein and alcohol. "),
         F::Energy},
    };
    // Each case opens a fresh editor on the same stored food. Row -1 marks a problem in a field
    // rather than in the unit grid, and Accepted stays false.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        TUserFoodEdit e(TFoodEditMode::Existing, &food);
        const auto p = e.Accept(c.texts, noUnits());
        ASSERT_TRUE(p);
        EXPECT_EQ(p->Message, c.message);
        EXPECT_EQ(p->Field, c.field);
        EXPECT_EQ(p->Row, -1);
        EXPECT_FALSE(e.Accepted());
    }
    // A unit row failing stops saving too, naming its cell.
    {
        TUserFoodEdit e(TFoodEditMode::Existing, &food);
        TUnitsGrid units(TUnitsGridKind::FoodUnits);
        units.Load(food.Weights);
        // Zero grams in the bar's row is refused, and the problem names row 0 and the grams column
        // so the form can put the cursor on that cell.
        units.SetCell(0, ucGrams, QStringLiteral("0"));
        const auto p = e.Accept({}, units);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->Message,
                  QStringLiteral("Enter a valid number of grams for the food serving!"));
        EXPECT_EQ(p->Row, 0);
        EXPECT_EQ(p->Column, ucGrams);
    }
    // Nothing reached the food or its record.
    EXPECT_EQ(food.Energy, before.Energy);
    // Read from UA.DAT: the stored 200 kcal per 100 g were untouched by every refused OK.
    EXPECT_EQ(reloadUserFoods()[0]->Energy, 200);
}

TEST_F(UserFoodEditTest, CancelGivesTheEditedFoodItsValuesBack) {
    TUserFood& food = storedFood();
    const TUserFood before(food);
    {
        TUserFoodEdit e(TFoodEditMode::Existing, &food);
        EXPECT_FALSE(e.LeaveField(F::Energy, QStringLiteral("999")));
        EXPECT_FALSE(e.LeaveField(F::Name, QStringLiteral("Renamed")));
        e.ChooseCategory(0);
        // Cancel restores the energy, name and category changed through LeaveField.
        e.Cancel();
    }
    {
        // Closing without OK or Cancel undoes as well.
        TUserFoodEdit e(TFoodEditMode::Existing, &food);
        EXPECT_FALSE(e.LeaveField(F::Protein, QStringLiteral("1")));
    }
    EXPECT_EQ(food.Name, before.Name);
    EXPECT_EQ(food.Energy, before.Energy);
    EXPECT_EQ(food.Proteins, before.Proteins);
    EXPECT_EQ(food.CategoryID, before.CategoryID);
    EXPECT_EQ(food.FID, before.FID);
    ASSERT_EQ(food.Weights.size(), 1u);
    // The record on disk was never rewritten either.
    const auto stored = reloadUserFoods();
    EXPECT_EQ(stored[0]->Name, QStringLiteral("Oat bar"));
    EXPECT_EQ(stored[0]->Energy, 200);

    // A cancelled new food never reaches the category.
    TUserFoodEdit e(TFoodEditMode::New);
    e.Cancel();
    EXPECT_EQ(userFoods().FList.size(), 0u);
}

TEST_F(UserFoodEditTest, OkOnAnEditedFoodUpdatesItsFavouriteAndKeepsUnchangedFigures) {
    TUserFood& food = storedFood();
    food.Energy = 100.0 / 3; // shown rounded as 16.67 per serving
    // The favourite's name differs from the food's only in case, yet OK updates it, so the match
    // between them ignores case.
    AddToFavorites(TFoodItem(QStringLiteral("OAT BAR")));
    TFrequentFood& favourite = *(*FrequentFoodList())[0];
    // Set so the test can show that OK keeps the usage count.
    favourite.UsageCount = 4;
    TUserFoodEdit e(TFoodEditMode::Existing, &food);
    EXPECT_EQ(e.FieldText(F::Energy), QStringLiteral("16.67"));
    TUnitsGrid units(TUnitsGridKind::FoodUnits);
    units.Load(food.Weights);
    units.SetCell(1, ucAmount, QStringLiteral("1"));
    units.SetCell(1, ucUnit, QStringLiteral("box"));
    units.SetCell(1, ucGrams, QStringLiteral("400"));
    // Energy is passed with exactly the shown rounded text, so it counts as unchanged and 100/3
    // survives. Protein 6 per 50 g becomes 12 per 100 g, and the grid's second row adds the box
    // unit.
    ASSERT_FALSE(e.Accept({{F::Name, QStringLiteral("Oat bar 2")},
                           {F::Energy, QStringLiteral("16.67")},
                           {F::Protein, QStringLiteral("6")}},
                          units));
    // For an existing food, Result() is the food itself and nothing new joins the category.
    EXPECT_EQ(e.Result(), &food);
    EXPECT_EQ(userFoods().FList.size(), 1u);
    EXPECT_DOUBLE_EQ(food.Energy, 100.0 / 3); // the shown text was not typed over
    EXPECT_DOUBLE_EQ(food.Proteins, 12);
    ASSERT_EQ(food.Weights.size(), 2u);
    EXPECT_EQ(food.Weights[1].Name, QStringLiteral("box"));
    // The favourite takes the new name, figures and units, keeps its usage count and is marked
    // Showed.
    EXPECT_EQ(favourite.Name, QStringLiteral("Oat bar 2"));
    EXPECT_DOUBLE_EQ(favourite.Proteins, 12);
    EXPECT_EQ(favourite.Weights.size(), 2u);
    EXPECT_EQ(favourite.UsageCount, 4);
    EXPECT_TRUE(favourite.Showed);
}

TEST_F(UserFoodEditTest, ACopyHasOneOwnerAndIsAddedOnlyOnOk) {
    const TFoodItem& banana = databaseFood(0, 1);
    const TSFoodItem hit(&banana);
    {
        // Copy mode starts from the database Banana: the title names the copy, the category is
        // Fruits and both units come along. Calling Cancel twice is harmless, and nothing is
        // added.
        TUserFoodEdit e(TFoodEditMode::Copy, &hit);
        EXPECT_EQ(e.Title(), QStringLiteral("Editing A Copy of Banana"));
        EXPECT_EQ(e.SelectedCategory(), 0);
        EXPECT_EQ(e.FieldText(F::Energy), QStringLiteral("89"));
        ASSERT_EQ(e.Work().Weights.size(), 2u); // medium and oz
        e.Cancel();
        e.Cancel();
    }
    EXPECT_EQ(userFoods().FList.size(), 0u);
    {
        TUserFoodEdit e(TFoodEditMode::Copy, &hit);
        TUnitsGrid units(TUnitsGridKind::FoodUnits);
        units.Load(e.Work().Weights);
        ASSERT_FALSE(e.Accept({}, units));
        EXPECT_FALSE(e.Accept({}, units)); // a second OK does nothing
        e.Cancel();                        // nor does a Cancel after OK
    }
    ASSERT_EQ(userFoods().FList.size(), 1u);
    const auto& copy = static_cast<const TUserFood&>(*userFoods().FList[0]);
    EXPECT_EQ(copy.Name, QStringLiteral("A Copy of Banana"));
    EXPECT_EQ(copy.CategoryID, 0);
    EXPECT_DOUBLE_EQ(copy.Energy, 89);
    EXPECT_GE(copy.FID, 10);

    // A copy of a user food keeps its category and serving size, under a record of its own.
    TUserFood& own = storedFood();
    // Copying a user food brings its serving size and category. OK stores it under a new FID,
    // leaving three user foods: the Banana copy, the Oat bar and the Oat bar's copy.
    TUserFoodEdit e(TFoodEditMode::Copy, &own);
    EXPECT_EQ(e.FieldText(F::ServingSize), QStringLiteral("50"));
    EXPECT_EQ(e.SelectedCategory(), 1);
    ASSERT_FALSE(e.Accept({}, noUnits()));
    EXPECT_NE(e.Result()->FID, own.FID);
    EXPECT_EQ(userFoods().FList.size(), 3u);
}

TEST_F(UserFoodEditTest, DamagedStoredValuesOpenAsFiniteFigures) {
    TUserFood& food = storedFood();
    food.Energy = NAN;
    food.EN[3] = INFINITY;
    food.ServingSize = 0;
    food.CategoryID = 77;
    // NaN energy and infinite sodium (EN[3]) open as 0. A zero serving opens as 100 g, so protein
    // shows its per-100 g 10. The unknown category 77 falls back to User-Added Foods, index 2.
    TUserFoodEdit e(TFoodEditMode::Existing, &food);
    EXPECT_EQ(e.FieldText(F::Energy), QStringLiteral("0"));
    EXPECT_EQ(e.FieldText(F::Sodium), QStringLiteral("0"));
    EXPECT_EQ(e.FieldText(F::ServingSize), QStringLiteral("100"));
    EXPECT_EQ(e.FieldText(F::Protein), QStringLiteral("10"));
    EXPECT_EQ(e.SelectedCategory(), 2);
    // OK writes those finite figures back onto the food.
    ASSERT_FALSE(e.Accept({}, noUnits()));
    EXPECT_EQ(food.Energy, 0);
    EXPECT_EQ(food.ServingSize, 100);
}

TEST_F(UserFoodEditTest, AFailedWriteKeepsTheStoredFoodAsItWas) {
    TUserFood& food = storedFood();
    const TUserFood before(food);
    TUserFoodEdit e(TFoodEditMode::Existing, &food);
    std::optional<TFoodEditProblem> p;
    {
        // The limit is built from UA.DAT's current size and lasts for the Accept. Twenty long unit
        // rows make the new record larger, so Accept reports that the food could not be saved.
        FileSizeLimit full(QFile(dir.file(QStringLiteral("UA.DAT"))).size());
        TUnitsGrid units(TUnitsGridKind::FoodUnits);
        for (int r = 0; r < 20; ++r) {
            units.SetCell(r, ucAmount, QStringLiteral("1"));
            units.SetCell(r, ucUnit, QStringLiteral("a rather long unit name %1").arg(r));
            units.SetCell(r, ucGrams, QStringLiteral("10"));
        }
        p = e.Accept({{F::Name, QStringLiteral("Other")}}, units);
    }
    ASSERT_TRUE(p);
    // An Error problem rather than a field check: the food keeps its name, single unit and FID in
    // memory.
    EXPECT_TRUE(p->Error);
    EXPECT_TRUE(p->Message.startsWith(QStringLiteral("The food could not be saved.")));
    EXPECT_FALSE(e.Accepted());
    EXPECT_EQ(food.Name, before.Name);
    EXPECT_EQ(food.Weights.size(), 1u);
    EXPECT_EQ(food.FID, before.FID);
    // The values typed are still there: OK can be tried again.
    EXPECT_EQ(e.FieldText(F::Name), QStringLiteral("Other"));
}
