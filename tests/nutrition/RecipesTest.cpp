/*
 * Exercises the recipe store end to end against a small food tree in a temporary data folder.
 * Recipes are saved into RBOX.DAT, read back into the Recipes category by reload(), deleted,
 * upgraded against the food database, and loaded from records written straight through XMLDB. The
 * fixture keeps the category and the open recipe file in step, so each helper that touches the
 * file on its own closes the recipe file first and reopens it after. Assertions also compare the
 * raw bytes of RBOX.DAT to show that a failed load, a skipped record and a repeated upgrade leave
 * the file as it was.
 */
#include "nutrition/Recipes.h"
#include "SmallFoodTree.h"
#include "ScriptedDialogs.h"
#include "TestSupport.h"
#include "nutrition/FoodXML.h"
#include "storage/Errors.h"
#include "storage/XMLDatabase.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// Builds an ingredient measured in grams. Its protein is a tenth of its energy, so the 250 kcal
// bread used below carries 25 g protein, and its one "slice" unit sits at index 0, ahead of the
// grams choice.
std::unique_ptr<TWFoodItem> ingredient(const QString& name, double kcal, double grams) {
    TFoodItem f(name);
    f.Energy = kcal;
    f.Proteins = kcal / 10;
    f.Weights.emplace_back(QStringLiteral("slice"), 25, 1);
    auto w = std::make_unique<TWFoodItem>(f);
    w->WIndex = 1; // grams
    w->WModifier = grams;
    w->WModifierString = QString::number(grams);
    return w;
}

// Builds a recipe holding one 100 g ingredient at 250 kcal and a single "serving(s)" unit of 100 g
// for the given servings. DietCompRecalc fills the totals, which the tests read back as a recipe
// energy of 250.
std::unique_ptr<TFoodItem> recipe(const QString& name, double servings = 2) {
    auto r = std::make_unique<TFoodItem>(name);
    r->Weights.emplace_back(QStringLiteral("serving(s)"), 100, servings);
    r->Recepta = std::make_unique<TRecepta>();
    r->Recepta->NumServings = servings;
    r->Recepta->ServingsStr = QString::number(servings);
    r->Recepta->Description = QStringLiteral("<p>Mix <b>well</b>.</p>");
    r->Recepta->Ingredients.push_back(ingredient(QStringLiteral("Bread"), 250, 100));
    r->DietCompRecalc();
    return r;
}

class RecipesTest : public ::testing::Test {
protected:
    void SetUp() override {
        LoadSmallFoodTree(data.path());
        OpenRecipeFile();
    }
    // Tears down in the reverse order of SetUp: the recipe file is closed before the food database
    // is freed.
    void TearDown() override {
        CloseRecipeFile();
        FreeFoodDatabase();
    }
    std::vector<std::unique_ptr<TFoodItem>>& recipes() { return RecipesCategory()->FList; }
    // Saves first, so the recipe has its record number before the category takes ownership. The
    // returned reference is to the owned item, so it stays valid even if the vector grows.
    TFoodItem& add(std::unique_ptr<TFoodItem> r) {
        SaveRecipe(*r);
        recipes().push_back(std::move(r));
        return *recipes().back();
    }
    // A new start of the program: the category is filled again from RBOX.DAT.
    void reload() {
        // Emptied first so that only what LoadRecipes reads from the file is left in the category.
        recipes().clear();
        CloseRecipeFile();
        OpenRecipeFile();
        LoadRecipes();
    }
    // A record stored as it is, outside the recipe routines.
    void storeRaw(std::unique_ptr<XMLNode> node, qint32 id, const QByteArray& password) {
        // The recipe file is closed while a separate XMLDB writes RBOX.DAT, and the inner scope
        // ends that handle before the recipe file is opened again.
        CloseRecipeFile();
        {
            XMLDB db(data.file(QStringLiteral("RBOX.DAT")), 1394257);
            db.Save(std::move(node), id, 0, password);
            db.Close();
        }
        OpenRecipeFile();
    }

    TempDataFolder data;
};

} // namespace

TEST_F(RecipesTest, SavedRecipesLoadIntoTheRecipesCategory) {
    TFoodItem& toast = add(recipe(QStringLiteral("Toast"), 1.5));
    toast.Recepta->ServingsStr = QStringLiteral("1 1/2");
    const int rid = toast.Recepta->RID;
    // New records are expected to be numbered from 10 up, and a second save of the same recipe
    // must keep its number rather than add a record.
    EXPECT_GE(rid, 10);
    SaveRecipe(toast);
    EXPECT_EQ(toast.Recepta->RID, rid);
    add(recipe(QStringLiteral("Stew")));

    // After the reload, the "1 1/2" text, the 1.5 servings, the HTML description and the 250 kcal
    // total must all come back from the file.
    reload();
    ASSERT_EQ(recipes().size(), 2u);
    const TFoodItem* back = nullptr;
    for (const auto& r : recipes())
        if (r->Name == QLatin1String("Toast"))
            back = r.get();
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(back->Recepta);
    EXPECT_EQ(back->Recepta->RID, rid);
    EXPECT_EQ(back->Recepta->ServingsStr, QStringLiteral("1 1/2"));
    EXPECT_DOUBLE_EQ(back->Recepta->NumServings, 1.5);
    EXPECT_EQ(back->Recepta->Description, QStringLiteral("<p>Mix <b>well</b>.</p>"));
    ASSERT_EQ(back->Recepta->Ingredients.size(), 1u);
    EXPECT_DOUBLE_EQ(back->Energy, 250);
    ASSERT_EQ(back->Weights.size(), 1u);
    // The recipe's one unit carries the servings as its quantity, 1.5 here.
    EXPECT_DOUBLE_EQ(back->Weights[0].Quant, 1.5);

    // Closed first so a second XMLDB handle can open RBOX.DAT and look the record up by its
    // number.
    CloseRecipeFile();
    XMLDB db(data.file(QStringLiteral("RBOX.DAT")), 1394257);
    EXPECT_GE(db.FindXMLHandle(rid, 0), 0); // record date 0
}

TEST_F(RecipesTest, DeletingARecipeRemovesItsRecord) {
    add(recipe(QStringLiteral("Keep")));
    TFoodItem& gone = add(recipe(QStringLiteral("Gone")));
    // Deleting sets the record number to -1, which the second call then meets with nothing to do.
    DeleteRecipe(gone);
    EXPECT_EQ(gone.Recepta->RID, -1);
    DeleteRecipe(gone); // nothing left to delete
    reload();
    ASSERT_EQ(recipes().size(), 1u);
    EXPECT_EQ(recipes()[0]->Name, QStringLiteral("Keep"));
    TFoodItem plain(QStringLiteral("Plain"));
    // A food with no Recepta cannot be saved as a recipe.
    EXPECT_THROW(SaveRecipe(plain), EInternalError);
}

TEST_F(RecipesTest, AnUnreadableRecordFailsTheLoadAndChangesNothing) {
    add(recipe(QStringLiteral("Good")));
    // The "Bad" record is written under a password other than the data password, so the recipe
    // routines cannot read it.
    storeRaw(FoodToXML(*recipe(QStringLiteral("Bad"))), 77, "another password");
    const QByteArray before = ReadFileBytes(data.file(QStringLiteral("RBOX.DAT")));
    recipes().clear();
    recipes().push_back(std::make_unique<TFoodItem>(QStringLiteral("Already there")));
    // The failed load must leave the category as it was before the call, holding only the item
    // placed there, and must not write to RBOX.DAT.
    EXPECT_THROW(LoadRecipes(), EInvalidXMLFile);
    ASSERT_EQ(recipes().size(), 1u);
    EXPECT_EQ(recipes()[0]->Name, QStringLiteral("Already there"));
    CloseRecipeFile();
    EXPECT_EQ(ReadFileBytes(data.file(QStringLiteral("RBOX.DAT"))), before);
    OpenRecipeFile();
}

TEST_F(RecipesTest, ARecordThatIsNotARecipeIsSkippedKeptAndToldOnce) {
    add(recipe(QStringLiteral("Good")));
    // Written under the data password, this record reads fine but holds a food with no recipe
    // part.
    storeRaw(FoodToXML(TFoodItem(QStringLiteral("Plain food"))), 77, GetDataPassword());
    const QByteArray before = ReadFileBytes(data.file(QStringLiteral("RBOX.DAT")));
    ScriptedDialogs dialogs;
    // ScriptedDialogs captures the one message shown during the load, and the skipped record stays
    // in the file byte for byte.
    reload();
    ASSERT_EQ(recipes().size(), 1u);
    EXPECT_EQ(recipes()[0]->Name, QStringLiteral("Good"));
    EXPECT_EQ(dialogs.texts(),
              QStringList{"A record of the recipe file (number 77) is not a recipe and was skipped."});
    CloseRecipeFile();
    EXPECT_EQ(ReadFileBytes(data.file(QStringLiteral("RBOX.DAT"))), before);
    OpenRecipeFile();
    // The record keeps its number: new recipes never take it.
    for (int i = 0; i < 20; ++i)
        EXPECT_NE(add(recipe(QStringLiteral("Next"))).Recepta->RID, 77);
}

TEST_F(RecipesTest, UpgradeFillsIngredientsAndRecomputesTheTotals) {
    add(recipe(QStringLiteral("Old toast"))); // ingredient "Bread" matches "Bread - white"
    auto done = recipe(QStringLiteral("New toast"));
    // "New toast" gets a nonzero EN[1], and "Odd" gets an ingredient named after no food in the
    // tree. After the upgrade, both keep the 250 kcal they were built with.
    done->EN[1] = 30;
    add(std::move(done));
    auto unknown = recipe(QStringLiteral("Odd"));
    unknown->Recepta->Ingredients[0]->Name = QStringLiteral("Quince paste");
    add(std::move(unknown));
    reload();

    // Only "Old toast" is filled from "Bread - white". Its ingredient and its total both take 265
    // kcal, and EN[3] becomes 491, the fourth value of that food's "O" attribute in the small
    // tree.
    UpgradeRecipes();
    reload();
    for (const auto& r : recipes()) {
        const TWFoodItem& ing = *r->Recepta->Ingredients[0];
        if (r->Name == QLatin1String("Old toast")) {
            EXPECT_DOUBLE_EQ(ing.Energy, 265);
            EXPECT_DOUBLE_EQ(ing.EN[3], 491);
            EXPECT_DOUBLE_EQ(r->Energy, 265);
            EXPECT_DOUBLE_EQ(r->EN[3], 491);
        } else {
            EXPECT_DOUBLE_EQ(ing.Energy, 250) << r->Name.toStdString();
            EXPECT_DOUBLE_EQ(r->Energy, 250) << r->Name.toStdString();
        }
    }

    // A second upgrade must leave the file bytes as they were.
    const QByteArray before = ReadFileBytes(data.file(QStringLiteral("RBOX.DAT")));
    UpgradeRecipes();
    CloseRecipeFile();
    EXPECT_EQ(ReadFileBytes(data.file(QStringLiteral("RBOX.DAT"))), before);
}

TEST_F(RecipesTest, DamagedStoredRecipesComputeFiniteFigures) {
    // A recipe nested in a recipe, an ingredient whose unit index is past its units and one
    // with a negative quantity, in a recipe that claims no servings.
    auto inner = recipe(QStringLiteral("Inner"));
    inner->Recepta->Ingredients[0]->WIndex = 7;
    // The inner recipe's unit is 100 g for 2 servings, so using it as an ingredient at one serving
    // gives 50 g.
    auto nested = std::make_unique<TWFoodItem>(*inner);
    nested->WIndex = 0;
    nested->WModifier = 1;
    // The outer recipe claims 0 servings, and its bread ingredient is set to -3 grams.
    auto outer = recipe(QStringLiteral("Outer"), 0);
    outer->Recepta->Ingredients[0]->WModifier = -3;
    outer->Recepta->Ingredients.push_back(std::move(nested));
    storeRaw(FoodToXML(*outer), 50, GetDataPassword());

    LoadRecipes();
    ASSERT_EQ(recipes().size(), 1u);
    TFoodItem& r = *recipes()[0];
    // Recalculating gives 0 kcal from the negative bread plus half of the inner recipe's 250 kcal
    // for one of its two servings, which is the 125 expected below.
    r.DietCompRecalc();
    const TDietComp parts[] = {r.Recepta->Ingredients[0]->GetDietComp(),
                               r.Recepta->Ingredients[1]->GetDietComp()};
    EXPECT_DOUBLE_EQ(parts[0].G, 0);  // a negative quantity weighs nothing
    EXPECT_DOUBLE_EQ(parts[1].G, 50); // one of the inner recipe's two servings
    // The inner recipe counts its ingredient's unit index past the units as grams: 100 g.
    EXPECT_DOUBLE_EQ(r.Energy, 125);
    TWFoodItem serving(r);
    serving.WIndex = 0; // "serving(s)" with no servings counts as one
    serving.WModifier = 1;
    const TDietComp d = serving.GetDietComp();
    // A NaN or an infinity coming from the zero servings or the bad unit index would fail these
    // checks.
    for (double v : {d.Calories, d.P, d.G, r.Proteins})
        EXPECT_TRUE(std::isfinite(v));
}
