/*
 * Drives the recipe book controller TRecipeBook without any window: FakeBookDialogs answers the
 * ingredient quantity dialog, and ScriptedDialogs records every message and question and supplies
 * the yes/no answers queued by a test. The fixture loads a small food tree, shows energy in
 * calories, stores recipes in RBOX.DAT and files them in the recipes category; fromFile reads the
 * file back without touching that category. The tests cover new, edited, copied and deleted
 * recipes, servings parsing, the prompts on closing, search, failed writes, sorting and pasting of
 * ingredients, damaged figures, web links in directions and the instructions report.
 */
#include "nutrition/RecipeBook.h"
#include "ScriptedDialogs.h"
#include "SmallFoodTree.h"
#include "TestAccount.h"
#include "base/Configurator.h"
#include "nutrition/FoodLogSession.h"
#include "nutrition/FrequentFoods.h"
#include "nutrition/Recipes.h"
#include "nutrition/ServingEdit.h"
#include "nutrition/UserFoods.h"
#include "reports/RecipeReport.h"

#include <cmath>
#include <functional>
#include <limits>

namespace {

// The ingredient dialog, answered by the test.
class FakeBookDialogs : public TRecipeBookDialogs {
public:
    // What the user does before OK (Cancel when false is returned).
    std::function<bool(TServingEdit&)> onIngredient = [](TServingEdit&) { return true; };
    // Counts how often the dialog opened, so a test can tell whether AddIngredient was refused
    // before it was reached.
    int opened = 0;
    // Returns onIngredient's verdict; by default the quantity the dialog proposes is accepted.
    bool EditIngredient(TServingEdit& edit) override {
        ++opened;
        return onIngredient(edit);
    }
};

// Protein is kcal/20 and fat kcal/40 per 100 g, and one slice weighs 25 g; e.g. slices("Bread",
// 200, 2) is 50 g, or 100 kcal.
std::unique_ptr<TWFoodItem> slices(const QString& name, double kcal, double count) {
    TFoodItem f(name);
    f.Energy = kcal;
    f.Proteins = kcal / 20;
    f.Fats = kcal / 40;
    f.Weights.emplace_back(QStringLiteral("slice"), 25, 1);
    auto w = std::make_unique<TWFoodItem>(f);
    w->WIndex = 0;
    w->WModifier = count;
    w->WModifierString = QString::number(count);
    return w;
}

// The only ingredient is 4 slices, that is 100 g, of a bread with kcal per 100 g, so the recipe
// totals exactly kcal; the "serving(s)" unit maps servings to 100 g.
std::unique_ptr<TFoodItem> makeRecipe(const QString& name, double kcal, double servings = 2) {
    auto r = std::make_unique<TFoodItem>(name);
    r->Weights.emplace_back(QStringLiteral("serving(s)"), 100, servings);
    r->Recepta = std::make_unique<TRecepta>();
    r->Recepta->NumServings = servings;
    r->Recepta->ServingsStr = QString::number(servings);
    r->Recepta->Description = QStringLiteral("<p>Mix <b>well</b>.</p>");
    r->Recepta->Ingredients.push_back(slices(QStringLiteral("Bread"), kcal, 4));
    r->DietCompRecalc();
    return r;
}

class RecipeBookTest : public LoggedInTest {
protected:
    ScriptedDialogs dialogs;
    FakeBookDialogs fake;

    // Calories are set so energy texts are in kcal unless a test switches the unit.
    void SetUp() override {
        LoggedInTest::SetUp();
        Configurator().SetEnergySystem(eCalories);
        LoadSmallFoodTree(dir.path());
    }
    // A test whose Close was refused can leave the book holding RBOX.DAT open, so it is closed
    // here before the food data is freed.
    void TearDown() override {
        if (RecipeFileOpen())
            CloseRecipeFile();
        FreeFoodDatabase();
        LoggedInTest::TearDown();
    }
    std::vector<std::unique_ptr<TFoodItem>>& recipes() { return RecipesCategory()->FList; }
    // A recipe stored in RBOX.DAT and filed in the category.
    TFoodItem& stored(std::unique_ptr<TFoodItem> r) {
        OpenRecipeFile();
        SaveRecipe(*r);
        CloseRecipeFile();
        recipes().push_back(std::move(r));
        return *recipes().back();
    }
    TUserFood& userFood(const QString& name, int category) {
        auto u = std::make_unique<TUserFood>(name);
        u->Energy = 100;
        u->Proteins = 5;
        u->CategoryID = category;
        UserFoodsCategory()->FList.push_back(std::move(u));
        return static_cast<TUserFood&>(*UserFoodsCategory()->FList.back());
    }
    // Open returns null when the book cannot start; EXPECT flags that while still returning the
    // pointer.
    std::unique_ptr<TRecipeBook> open() {
        auto b = TRecipeBook::Open(fake);
        EXPECT_TRUE(b);
        return b;
    }
    static QStringList names(const TRecipeBook& b, TBookList list) {
        QStringList n;
        for (const TBookRow& r : b.Rows(list))
            n << r.Name;
        return n;
    }
    // The row index comes from the current order of the list; ASSERT_GE leaves only this helper,
    // so the calling test goes on.
    static void select(TRecipeBook& b, TBookList list, const QString& name) {
        const int i = static_cast<int>(names(b, list).indexOf(name));
        ASSERT_GE(i, 0) << name.toStdString();
        b.Select(list, {i});
    }
    // Searches, picks the named hit and adds it, which opens the fake ingredient dialog unless the
    // book refuses first.
    static void addIngredient(TRecipeBook& b, const QString& query, const QString& name) {
        b.Find(query, 0);
        select(b, TBookList::SearchResults, name);
        b.AddIngredient();
    }
    // The recipes as RBOX.DAT holds them, read into a fresh category.
    std::vector<std::unique_ptr<TFoodItem>> fromFile() {
        std::vector<std::unique_ptr<TFoodItem>> keep;
        keep.swap(recipes());
        OpenRecipeFile();
        LoadRecipes();
        CloseRecipeFile();
        keep.swap(recipes());
        return keep;
    }
};

} // namespace

// A new recipe must have an ingredient before CanSave; servings and name are set, the unit display
// is switched, then it is saved and read back from the file.
TEST_F(RecipeBookTest, ANewRecipeGetsAnIngredientFourServingsAndIsSaved) {
    auto b = open();
    EXPECT_EQ(b->Tabs(), std::vector<TBookTab>{TBookTab::Recipes});
    EXPECT_FALSE(b->Enabled(TBookCommand::Edit));
    b->NewRecipe();
    EXPECT_EQ(b->Mode(), TBookMode::NewRecipe);
    EXPECT_EQ(b->Tabs(), (std::vector<TBookTab>{TBookTab::Ingredients, TBookTab::Directions,
                                                 TBookTab::SearchResults}));
    EXPECT_EQ(b->ShownTab(), TBookTab::Ingredients);
    EXPECT_EQ(b->NameText(), QStringLiteral("A new recipe"));
    EXPECT_EQ(b->ServingsText(), QStringLiteral("1"));
    EXPECT_EQ(b->EnergyText(), QStringLiteral("0"));
    EXPECT_FALSE(b->CanSave());
    EXPECT_FALSE(b->PieShown());
    EXPECT_FALSE(b->Save());

    fake.onIngredient = [](TServingEdit& e) {
        EXPECT_EQ(e.Item().WModifierString, QStringLiteral("1")); // 1 medium
        // The dialog proposes 1 medium and the test commits 2; since 213.6 = 89 x 2.4, two medium
        // bananas weigh 240 g in the test food tree.
        return e.CommitQuantity(QStringLiteral("2"));
    };
    b->Find(QStringLiteral("banana"), 0);
    EXPECT_EQ(b->ShownTab(), TBookTab::SearchResults);
    select(*b, TBookList::SearchResults, QStringLiteral("Banana"));
    b->AddIngredient();
    EXPECT_EQ(b->ShownTab(), TBookTab::Ingredients);
    ASSERT_EQ(b->RowCount(TBookList::Ingredients), 1);
    const TBookRow row = b->Rows(TBookList::Ingredients)[0];
    EXPECT_EQ(row.Quantity, QStringLiteral("2 medium"));
    EXPECT_EQ(row.Energy, QStringLiteral("213.6")); // 89 kcal x 2.4
    EXPECT_TRUE(b->CanSave());
    EXPECT_TRUE(b->PieShown());
    EXPECT_TRUE(b->Enabled(TBookCommand::PasteIngredients));

    EXPECT_TRUE(b->SetServings(QStringLiteral("4")));
    // Surrounding spaces are trimmed, so the list shows "Banana bowl".
    EXPECT_TRUE(b->SetName(QStringLiteral("  Banana bowl ")));
    // Switching to kJ changes the heading and text at once: 213.6 x 4.184 = 893.7; calories are
    // restored for the checks below.
    Configurator().SetEnergySystem(eKJ);
    EXPECT_EQ(b->EnergyHeading(), QStringLiteral("Kj"));
    EXPECT_EQ(b->EnergyLabel(), QStringLiteral("Energy:"));
    EXPECT_EQ(b->EnergyText(), QStringLiteral("893.7")); // 213.6 x 4.184
    Configurator().SetEnergySystem(eCalories);

    EXPECT_TRUE(b->Save());
    EXPECT_EQ(b->Mode(), TBookMode::Browsing);
    EXPECT_EQ(b->ShownTab(), TBookTab::Recipes);
    EXPECT_EQ(names(*b, TBookList::Recipes), QStringList{QStringLiteral("Banana bowl")});
    EXPECT_EQ(b->Rows(TBookList::Recipes)[0].Quantity, QStringLiteral("4 serving(s)"));
    ASSERT_EQ(recipes().size(), 1u);
    TFoodItem& saved = *recipes()[0];
    EXPECT_GE(saved.Recepta->RID, 10);
    // One logged serving is a quarter of the totals.
    auto serving = MakeLoggedFood(saved, 0);
    EXPECT_DOUBLE_EQ(serving->WModifier, 4); // the whole recipe
    serving->WModifier = 1;
    const TDietComp one = serving->GetDietComp();
    EXPECT_NEAR(one.Calories, 213.6 / 4, 1e-9);
    EXPECT_NEAR(one.G, 25, 1e-9);
    EXPECT_TRUE(b->Close());

    const auto back = fromFile();
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0]->Name, QStringLiteral("Banana bowl"));
    EXPECT_EQ(back[0]->Recepta->ServingsStr, QStringLiteral("4"));
    EXPECT_EQ(back[0]->Recepta->RID, saved.Recepta->RID);
    // The whole flow must pass without any message or question.
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join(QLatin1Char('|')).toStdString();
}

// Servings take fractions and mixed numbers; " 1  /  2 " is accepted as 0.5 and stored as "1/2",
// while the unit quantity of the recipe follows the servings.
TEST_F(RecipeBookTest, ServingsAreReadAsQuantitiesAboveZeroAndBelowOneHundredThousand) {
    const struct {
        const char* text;
        bool taken;
        double servings;
        const char* stored;
    } cases[] = {
        {"4", true, 4, "4"},         {"1 1/2", true, 1.5, "1 1/2"}, {" 1  /  2 ", true, 0.5, "1/2"},
        {"99999", true, 99999, "99999"}, {"0", false, 0, ""},       {"100000", false, 0, ""},
        {"-2", false, 0, ""},        {"", false, 0, ""},            {"two", false, 0, ""},
    };
    auto b = open();
    b->NewRecipe();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        dialogs.clear();
        // Resetting to 3 before each case shows that a refused entry keeps the earlier servings.
        b->SetServings(QStringLiteral("3"));
        EXPECT_EQ(b->SetServings(QString::fromLatin1(c.text)), c.taken);
        const TRecepta& r = *b->Working()->Recepta;
        if (c.taken) {
            EXPECT_DOUBLE_EQ(r.NumServings, c.servings);
            EXPECT_DOUBLE_EQ(b->Working()->Weights.at(0).Quant, c.servings);
            EXPECT_EQ(r.ServingsStr, QString::fromLatin1(c.stored));
            EXPECT_TRUE(dialogs.shown.empty());
        } else {
            EXPECT_DOUBLE_EQ(r.NumServings, 3);
            EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Invalid serving size")});
        }
    }
    dialogs.clear();
    // A blank name is refused with a message and the old name stays.
    EXPECT_FALSE(b->SetName(QStringLiteral("   ")));
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Recipe name is required!")});
    EXPECT_EQ(b->NameText(), QStringLiteral("A new recipe"));
}

// Editing keeps the record number, moves the saved recipe to the end of the category and refreshes
// its favorite entry, even though the favorites are re-sorted during the edit.
TEST_F(RecipeBookTest, EditingKeepsTheRecordMovesTheRecipeLastAndUpdatesItsFavorite) {
    TFoodItem& stew = stored(makeRecipe(QStringLiteral("Stew"), 100));
    stored(makeRecipe(QStringLiteral("Toast"), 50));
    const int rid = stew.Recepta->RID;
    AddToFavorites(stew);
    // The list is re-sorted by usage while the recipe is edited: the entry is kept by identity.
    AddToFavorites(*recipes()[1]);
    auto b = open();
    select(*b, TBookList::Recipes, QStringLiteral("Stew"));
    b->Edit();
    EXPECT_EQ(b->Mode(), TBookMode::Editing);
    EXPECT_TRUE(b->CanSave());
    EXPECT_EQ(b->Directions(), QStringLiteral("<p>Mix <b>well</b>.</p>"));
    // Favorites are re-sorted while the edit is open, so the entry can only be found again by
    // identity, not by position.
    SortFrequentFoods(-4);
    b->SetName(QStringLiteral("Beef stew"));
    addIngredient(*b, QStringLiteral("apple"), QStringLiteral("Apple, raw"));
    ASSERT_TRUE(b->Save());

    EXPECT_EQ(names(*b, TBookList::Recipes),
              (QStringList{QStringLiteral("Toast"), QStringLiteral("Beef stew")}));
    ASSERT_EQ(recipes().size(), 2u);
    EXPECT_EQ(recipes()[1]->Name, QStringLiteral("Beef stew"));
    EXPECT_EQ(recipes()[1]->Recepta->RID, rid);
    EXPECT_EQ(recipes()[1]->Recepta->Description, QStringLiteral("<p>Mix <b>well</b>.</p>"));
    const double energy = recipes()[1]->Energy;
    // The apple, added at the dialog's proposed quantity, brings 52 x 1.2 kcal on top of the
    // stew's 100.
    EXPECT_NEAR(energy, 100 + 52 * 1.2, 1e-9);
    const TFrequentFoodList& favs = *FrequentFoodList();
    ASSERT_EQ(favs.size(), 2u);
    const int i = FindFrequentFood(*recipes()[1]);
    ASSERT_GE(i, 0);
    EXPECT_DOUBLE_EQ(favs[static_cast<size_t>(i)]->Energy, energy);
    EXPECT_EQ(favs[static_cast<size_t>(i)]->Recepta->Ingredients.size(), 2u);
    // No favorite answers to the old name any longer.
    EXPECT_LT(FindFrequentFood(TFoodItem(QStringLiteral("Stew"))), 0);

    // Edited directions replace the stored ones.
    select(*b, TBookList::Recipes, QStringLiteral("Beef stew"));
    b->Edit();
    b->SetDirections(QStringLiteral("<p>Simmer.</p>"), true);
    ASSERT_TRUE(b->Save());
    EXPECT_TRUE(b->Close());
    const auto back = fromFile();
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1]->Name, QStringLiteral("Beef stew"));
    EXPECT_EQ(back[1]->Recepta->RID, rid);
    EXPECT_EQ(back[1]->Recepta->Description, QStringLiteral("<p>Simmer.</p>"));
}

// Editing a copy starts with a "A copy of" name and RID -1; saving adds a second record and leaves
// the original object, its RID and its single ingredient untouched.
TEST_F(RecipeBookTest, EditingACopyAddsARecordAndKeepsTheOriginal) {
    TFoodItem& stew = stored(makeRecipe(QStringLiteral("Stew"), 100));
    const int rid = stew.Recepta->RID;
    auto b = open();
    select(*b, TBookList::Recipes, QStringLiteral("Stew"));
    b->EditCopy();
    EXPECT_EQ(b->Mode(), TBookMode::EditingCopy);
    EXPECT_EQ(b->NameText(), QStringLiteral("A copy of Stew"));
    EXPECT_EQ(b->Working()->Recepta->RID, -1);
    // The copy may take the recipe it was copied from as an ingredient.
    addIngredient(*b, QStringLiteral("stew"), QStringLiteral("Stew"));
    EXPECT_EQ(b->RowCount(TBookList::Ingredients), 2);
    ASSERT_TRUE(b->Save());
    ASSERT_EQ(recipes().size(), 2u);
    EXPECT_EQ(recipes()[0].get(), &stew);
    EXPECT_EQ(stew.Recepta->RID, rid);
    EXPECT_EQ(stew.Recepta->Ingredients.size(), 1u);
    EXPECT_NE(recipes()[1]->Recepta->RID, rid);
    EXPECT_TRUE(b->Close());
    EXPECT_EQ(fromFile().size(), 2u);
}

// Adding the recipe being edited to itself is refused with a message before the dialog opens;
// another recipe is added as an ingredient that keeps its own recipe.
TEST_F(RecipeBookTest, ARecipeCannotBeAddedToItselfButAnotherRecipeCan) {
    stored(makeRecipe(QStringLiteral("Stew"), 100));
    stored(makeRecipe(QStringLiteral("Toast"), 50));
    auto b = open();
    select(*b, TBookList::Recipes, QStringLiteral("Stew"));
    b->Edit();
    addIngredient(*b, QStringLiteral("stew"), QStringLiteral("Stew"));
    EXPECT_EQ(dialogs.texts(),
              QStringList{QStringLiteral("You cannot add to a recipe its own ingredients!")});
    EXPECT_EQ(fake.opened, 0);
    EXPECT_EQ(b->RowCount(TBookList::Ingredients), 1);
    addIngredient(*b, QStringLiteral("toast"), QStringLiteral("Toast"));
    EXPECT_EQ(fake.opened, 1);
    ASSERT_EQ(b->RowCount(TBookList::Ingredients), 2);
    EXPECT_TRUE(b->Working()->Recepta->Ingredients[1]->HasRecipe());
}

// Hits are added through the food they stand for: a user food's units are copied into a new
// vector, and a nested recipe is copied level by level so nothing is shared with the stored
// recipe.
TEST_F(RecipeBookTest, HitsAreCopiedWholeThroughTheFoodTheyStandFor) {
    TUserFood& cheese = userFood(QStringLiteral("Cheese"), UserFoodsCategoryIndex());
    cheese.Weights = {TWeightItem(QStringLiteral("slice"), 20, 1),
                      TWeightItem(QStringLiteral("cup"), 110, 1),
                      TWeightItem(QStringLiteral("wedge"), 90, 2)};
    TFoodItem& toast = stored(makeRecipe(QStringLiteral("Toast"), 50));
    auto nested = makeRecipe(QStringLiteral("Breakfast"), 10);
    // Toast, logged as an ingredient, brings its own recipe, so Breakfast holds a recipe within a
    // recipe.
    auto toastIngredient = MakeLoggedFood(toast, 0);
    nested->Recepta->Ingredients.push_back(std::move(toastIngredient));
    nested->DietCompRecalc();
    TFoodItem& breakfast = stored(std::move(nested));

    auto b = open();
    b->NewRecipe();
    addIngredient(*b, QStringLiteral("cheese"), QStringLiteral("Cheese"));
    addIngredient(*b, QStringLiteral("breakfast"), QStringLiteral("Breakfast"));
    ASSERT_EQ(b->RowCount(TBookList::Ingredients), 2);
    const auto& ing = b->Working()->Recepta->Ingredients;
    ASSERT_EQ(ing[0]->Weights.size(), 3u);
    EXPECT_EQ(ing[0]->Weights[2].Name, QStringLiteral("wedge"));
    EXPECT_DOUBLE_EQ(ing[0]->Weights[2].Quant, 2);
    EXPECT_NE(ing[0]->Weights.data(), cheese.Weights.data());
    // The nested recipe comes with its own ingredients, recipe within recipe.
    ASSERT_TRUE(ing[1]->Recepta);
    EXPECT_NE(ing[1]->Recepta.get(), breakfast.Recepta.get());
    ASSERT_EQ(ing[1]->Recepta->Ingredients.size(), 2u);
    const TWFoodItem& inner = *ing[1]->Recepta->Ingredients[1];
    ASSERT_TRUE(inner.Recepta);
    EXPECT_NE(inner.Recepta.get(), breakfast.Recepta->Ingredients[1]->Recepta.get());
    EXPECT_EQ(inner.Recepta->Ingredients.size(), 1u);
    b->Cancel();

    // Both Edit and EditCopy work on deep copies, so changes in the book cannot reach the stored
    // recipe or its nested recipe before Save.
    for (bool copy : {false, true}) {
        SCOPED_TRACE(copy);
        select(*b, TBookList::Recipes, QStringLiteral("Breakfast"));
        copy ? b->EditCopy() : b->Edit();
        const TRecepta& w = *b->Working()->Recepta;
        EXPECT_NE(&w, breakfast.Recepta.get());
        ASSERT_EQ(w.Ingredients.size(), 2u);
        EXPECT_NE(w.Ingredients[1].get(), breakfast.Recepta->Ingredients[1].get());
        ASSERT_TRUE(w.Ingredients[1]->Recepta);
        EXPECT_EQ(w.Ingredients[1]->Recepta->Ingredients.size(), 1u);
        EXPECT_NE(w.Ingredients[1]->Recepta.get(), breakfast.Recepta->Ingredients[1]->Recepta.get());
        b->Cancel();
    }
}

// Delete asks first; a no keeps both recipes, a yes removes the recipe from the category, the list
// and RBOX.DAT.
TEST_F(RecipeBookTest, DeletingAsksAndRemovesTheRecordAndTheRecipe) {
    stored(makeRecipe(QStringLiteral("Stew"), 100));
    stored(makeRecipe(QStringLiteral("Toast"), 50));
    auto b = open();
    b->Find(QStringLiteral("toast"), 0);
    select(*b, TBookList::Recipes, QStringLiteral("Toast"));
    dialogs.answer(false);
    b->Delete();
    EXPECT_EQ(dialogs.last(), QStringLiteral("Do you really want to delete Toast?"));
    EXPECT_EQ(recipes().size(), 2u);
    dialogs.answer(true);
    b->Delete();
    ASSERT_EQ(recipes().size(), 1u);
    EXPECT_EQ(names(*b, TBookList::Recipes), QStringList{QStringLiteral("Stew")});
    EXPECT_TRUE(b->Close());
    const auto back = fromFile();
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0]->Name, QStringLiteral("Stew"));
}

// A recipe that can be saved (it has an ingredient) prompts a save question, and either answer
// closes the book; one that cannot (only directions) prompts a discard question, and a no keeps
// the book editing with the file open; with nothing entered it closes silently.
TEST_F(RecipeBookTest, ClosingAsksAboutTheRecipeBeingEdited) {
    const struct {
        const char* name;
        bool ingredient;
        bool directions;
        std::vector<bool> answers;
        QStringList questions;
        bool closed;
        size_t saved;
    } cases[] = {
        {"save yes", true, false, {true}, {"Would you like to save the recipe before exiting?"},
         true, 1},
        {"save no", true, false, {false}, {"Would you like to save the recipe before exiting?"},
         true, 0},
        {"discard no", false, true, {false}, {"Do you really want to discard the recipe?"}, false,
         0},
        {"discard yes", false, true, {true}, {"Do you really want to discard the recipe?"}, true,
         0},
        {"nothing typed", false, false, {}, {}, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        recipes().clear();
        dialogs.clear();
        auto b = open();
        b->NewRecipe();
        if (c.ingredient)
            addIngredient(*b, QStringLiteral("banana"), QStringLiteral("Banana"));
        if (c.directions)
            b->SetDirections(QStringLiteral("<p>Peel.</p>"), true);
        for (bool a : c.answers)
            dialogs.answer(a);
        EXPECT_EQ(b->Close(), c.closed);
        EXPECT_EQ(dialogs.texts(), c.questions);
        EXPECT_EQ(b->Editing(), !c.closed);
        EXPECT_EQ(recipes().size(), c.saved);
        // RBOX.DAT stays open exactly as long as the book stays open.
        EXPECT_EQ(RecipeFileOpen(), !c.closed);
    }
}

// Search lists only recipes: a user food filed under the recipes' index matches the text but is
// left out, a search with no recipe hit shows a message, and a blank query lists every recipe
// again.
TEST_F(RecipeBookTest, BrowsingSearchListsOnlyRecipes) {
    stored(makeRecipe(QStringLiteral("Stew"), 100));
    // A user food filed under the recipes' index is found by the search, but it is no recipe.
    userFood(QStringLiteral("Stew mix"), RecipesCategoryIndex());
    auto b = open();
    b->Find(QStringLiteral("stew"), 0);
    EXPECT_EQ(names(*b, TBookList::Recipes), QStringList{QStringLiteral("Stew")});
    select(*b, TBookList::Recipes, QStringLiteral("Stew"));
    b->Edit();
    EXPECT_EQ(b->NameText(), QStringLiteral("Stew"));
    b->Cancel();
    b->Find(QStringLiteral("mix"), 0);
    EXPECT_EQ(b->RowCount(TBookList::Recipes), 0);
    EXPECT_EQ(dialogs.texts(), QStringList{QStringLiteral("Your search found no foods")});
    b->Find(QStringLiteral("  "), 0);
    EXPECT_EQ(b->RowCount(TBookList::Recipes), 1);
}

TEST_F(RecipeBookTest, AFailedWriteKeepsTheRecipeInEditingAndTheCategoryAsItWas) {
    TFoodItem& stew = stored(makeRecipe(QStringLiteral("Stew"), 100));
    auto b = open();
    select(*b, TBookList::Recipes, QStringLiteral("Stew"));
    b->Edit();
    b->SetName(QStringLiteral("Beef stew"));
    {
        // A zero size limit makes every write fail while the guard is in scope.
        FileSizeLimit full(0);
        EXPECT_FALSE(b->Save());
    }
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_TRUE(dialogs.last().startsWith(QStringLiteral("The recipe could not be saved")));
    // A failed save keeps the book editing and leaves the category entry and its name unchanged.
    EXPECT_EQ(b->Mode(), TBookMode::Editing);
    ASSERT_EQ(recipes().size(), 1u);
    EXPECT_EQ(recipes()[0].get(), &stew);
    EXPECT_EQ(stew.Name, QStringLiteral("Stew"));
    b->Cancel();

    select(*b, TBookList::Recipes, QStringLiteral("Stew"));
    dialogs.answer(true);
    {
        FileSizeLimit full(0);
        b->Delete();
    }
    EXPECT_EQ(recipes().size(), 1u);
    EXPECT_TRUE(dialogs.last().startsWith(QStringLiteral("The recipe could not be deleted")));

    // Once the disk has room the same recipe saves.
    b->NewRecipe();
    addIngredient(*b, QStringLiteral("banana"), QStringLiteral("Banana"));
    {
        FileSizeLimit full(0);
        EXPECT_FALSE(b->Save());
    }
    // A failed first save leaves RID at -1, so the retry still creates a new record and the file
    // ends with two recipes.
    EXPECT_EQ(b->Working()->Recepta->RID, -1);
    EXPECT_TRUE(b->Save());
    EXPECT_TRUE(b->Close());
    EXPECT_EQ(fromFile().size(), 2u);
}

// Saving replaces the recipe object, so search results that could point at the old one are
// cleared; a new recipe or a fresh edit also starts with no results.
TEST_F(RecipeBookTest, SavingRebuildsTheListsThatPointedAtTheOldRecipe) {
    stored(makeRecipe(QStringLiteral("Stew"), 100));
    auto b = open();
    select(*b, TBookList::Recipes, QStringLiteral("Stew"));
    b->Edit();
    b->Find(QStringLiteral("stew"), 0);
    select(*b, TBookList::SearchResults, QStringLiteral("Stew"));
    ASSERT_TRUE(b->Save());
    EXPECT_EQ(b->RowCount(TBookList::SearchResults), 0);
    EXPECT_EQ(names(*b, TBookList::Recipes), QStringList{QStringLiteral("Stew")});
    // A new recipe starts without the results of an earlier search.
    b->NewRecipe();
    b->Find(QStringLiteral("banana"), 0);
    EXPECT_EQ(b->RowCount(TBookList::SearchResults), 1);
    b->Cancel();
    select(*b, TBookList::Recipes, QStringLiteral("Stew"));
    b->Edit();
    EXPECT_EQ(b->RowCount(TBookList::SearchResults), 0);
}

// 3001 recipes are all listed, with no cap on the count.
TEST_F(RecipeBookTest, EveryRecipeIsListedHoweverMany) {
    for (int i = 0; i < 3001; ++i)
        recipes().push_back(makeRecipe(QStringLiteral("Recipe %1").arg(i), i));
    auto b = open();
    EXPECT_EQ(b->RowCount(TBookList::Recipes), 3001);
}

// A stored recipe with no unit, zero servings, a unit index beyond its units, a NaN energy and an
// infinite protein still opens with finite figures and, once saved, gets back a "serving(s)" unit
// of 100 g for one serving.
TEST_F(RecipeBookTest, DamagedStoredRecipesOpenWithFiniteFigures) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    auto r = makeRecipe(QStringLiteral("Odd"), 100);
    r->Weights.clear();          // no unit
    r->Recepta->NumServings = 0; // no servings
    r->Recepta->Ingredients[0]->WIndex = 7; // a unit it does not have
    r->Recepta->Ingredients.push_back(slices(QStringLiteral("Salt"), nan, 1));
    r->Recepta->Ingredients[1]->Proteins = std::numeric_limits<double>::infinity();
    r->Energy = nan;
    recipes().push_back(std::move(r));
    auto b = open();
    // Returns false if any figure in a row is printed as nan or inf, in any case.
    auto finite = [](const std::vector<TBookRow>& rows) {
        for (const TBookRow& row : rows)
            for (const QString& s : {row.Quantity, row.Protein, row.Fats, row.Carbs, row.Energy})
                if (s.contains(QLatin1String("nan"), Qt::CaseInsensitive) ||
                    s.contains(QLatin1String("inf"), Qt::CaseInsensitive))
                    return false;
        return true;
    };
    EXPECT_TRUE(finite(b->Rows(TBookList::Recipes)));
    select(*b, TBookList::Recipes, QStringLiteral("Odd"));
    b->Edit();
    EXPECT_TRUE(finite(b->Rows(TBookList::Ingredients)));
    // The out-of-range unit falls back to grams, showing the quantity value 4 as "4 grams".
    EXPECT_EQ(b->Rows(TBookList::Ingredients)[0].Quantity, QStringLiteral("4 grams"));
    EXPECT_EQ(b->ServingsText(), QStringLiteral("1"));
    EXPECT_TRUE(std::isfinite(b->Working()->Energy));
    EXPECT_FALSE(b->EnergyText().contains(QLatin1String("nan")));
    ASSERT_TRUE(b->Save());
    ASSERT_EQ(recipes().size(), 1u);
    ASSERT_EQ(recipes()[0]->Weights.size(), 1u);
    EXPECT_EQ(recipes()[0]->Weights[0].Name, QStringLiteral("serving(s)"));
    EXPECT_DOUBLE_EQ(recipes()[0]->Weights[0].Grams, 100);
    EXPECT_DOUBLE_EQ(recipes()[0]->Weights[0].Quant, 1);
}

// A food with no units offers only grams and is added as 100 g, so at 100 kcal per 100 g its
// energy reads 100.
TEST_F(RecipeBookTest, AFoodWithoutUnitsIsAddedAsOneHundredGrams) {
    userFood(QStringLiteral("Lentils"), UserFoodsCategoryIndex());
    auto b = open();
    b->NewRecipe();
    fake.onIngredient = [](TServingEdit& e) {
        EXPECT_EQ(e.UnitChoices(), QStringList{QStringLiteral("grams")});
        return true;
    };
    addIngredient(*b, QStringLiteral("lentils"), QStringLiteral("Lentils"));
    ASSERT_EQ(b->RowCount(TBookList::Ingredients), 1);
    EXPECT_EQ(b->Rows(TBookList::Ingredients)[0].Quantity, QStringLiteral("100 grams"));
    EXPECT_EQ(b->Rows(TBookList::Ingredients)[0].Energy, QStringLiteral("100"));
}

TEST_F(RecipeBookTest, IngredientsAreEditedDeletedSortedAndPasted) {
    auto b = open();
    b->NewRecipe();
    // Ingredients are pushed straight into the working recipe, so no dialog is involved.
    b->Working()->Recepta->Ingredients.push_back(slices(QStringLiteral("Bread"), 200, 2));
    b->Working()->Recepta->Ingredients.push_back(slices(QStringLiteral("apple"), 100, 1));
    b->Working()->Recepta->Ingredients.push_back(slices(QStringLiteral("Cake"), 400, 3));
    // Each pasted line is the quantity, the unit, three spaces, then the name.
    EXPECT_EQ(b->PastedIngredients(),
              (QStringList{QStringLiteral("2 slice   Bread"), QStringLiteral("1 slice   apple"),
                           QStringLiteral("3 slice   Cake")}));
    const struct {
        TFoodColumn column;
        QStringList order;
    } sorts[] = {
        {TFoodColumn::Name, {"apple", "Bread", "Cake"}},
        {TFoodColumn::Name, {"Cake", "Bread", "apple"}},
        {TFoodColumn::Energy, {"apple", "Bread", "Cake"}}, // 25, 100, 300 kcal
        {TFoodColumn::Protein, {"apple", "Bread", "Cake"}},
        {TFoodColumn::Protein, {"Cake", "Bread", "apple"}},
    };
    // Sorting the same column twice reverses the order, Name ignores case, and the selected Bread
    // row follows its ingredient through each sort.
    select(*b, TBookList::Ingredients, QStringLiteral("Bread"));
    for (const auto& s : sorts) {
        b->Sort(TBookList::Ingredients, s.column);
        EXPECT_EQ(names(*b, TBookList::Ingredients), s.order);
        // The selection follows the ingredient.
        EXPECT_EQ(b->SelectedRows(TBookList::Ingredients),
                  std::vector<int>{static_cast<int>(s.order.indexOf(QStringLiteral("Bread")))});
    }
    // After the last sort Bread is row 1; 5 slices are 125 g, or 250 kcal at 200 per 100 g.
    fake.onIngredient = [](TServingEdit& e) { return e.CommitQuantity(QStringLiteral("5")); };
    b->EditIngredient();
    EXPECT_EQ(b->Rows(TBookList::Ingredients)[1].Quantity, QStringLiteral("5 slice"));
    EXPECT_EQ(b->EnergyText(), QStringLiteral("575")); // 300 + 250 + 25
    // The dialog commits 9 but then returns false, so the earlier 5 slices stay.
    fake.onIngredient = [](TServingEdit& e) {
        e.CommitQuantity(QStringLiteral("9"));
        return false;
    };
    b->EditIngredient();
    EXPECT_EQ(b->Rows(TBookList::Ingredients)[1].Quantity, QStringLiteral("5 slice"));
    // Deleting the selected Bread takes its 250 kcal away: 575 - 250 = 325.
    b->DeleteIngredient();
    EXPECT_EQ(names(*b, TBookList::Ingredients), (QStringList{"Cake", "apple"}));
    EXPECT_EQ(b->EnergyText(), QStringLiteral("325"));
}

// Recipe names sort ignoring case, a second sort on a column reverses it, figures sort ascending
// (Toast 50, stew 100, Apple pie 300 kcal), and ShowAll brings back the category's stored order.
TEST_F(RecipeBookTest, RecipesSortByNameAndFigures) {
    stored(makeRecipe(QStringLiteral("stew"), 100));
    stored(makeRecipe(QStringLiteral("Apple pie"), 300));
    stored(makeRecipe(QStringLiteral("Toast"), 50));
    auto b = open();
    const struct {
        TFoodColumn column;
        QStringList order;
    } sorts[] = {
        {TFoodColumn::Name, {"Apple pie", "stew", "Toast"}},
        {TFoodColumn::Name, {"Toast", "stew", "Apple pie"}},
        {TFoodColumn::Energy, {"Toast", "stew", "Apple pie"}},
        {TFoodColumn::Fats, {"Toast", "stew", "Apple pie"}},
        {TFoodColumn::Fats, {"Apple pie", "stew", "Toast"}},
    };
    for (const auto& s : sorts) {
        b->Sort(TBookList::Recipes, s.column);
        EXPECT_EQ(names(*b, TBookList::Recipes), s.order);
    }
    b->ShowAll();
    EXPECT_EQ(names(*b, TBookList::Recipes), (QStringList{"stew", "Apple pie", "Toast"}));
}

TEST(RecipeBookLinks, OnlyWebAddressesOpen) {
    const struct {
        const char* text;
        const char* opens;
    } cases[] = {
        {"http://example.org/soup", "http://example.org/soup"},
        {"HTTPS://example.org", "HTTPS://example.org"},
        {"www.example.org/a?b=1", "http://www.example.org/a?b=1"},
        {"file:///etc/passwd", ""},
        {"mailto:cook@example.org", ""},
        {"javascript:alert(1)", ""},
        {"ftp://example.org", ""},
        {"http://", ""},
        {"example.org", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OpenableLink(QString::fromLatin1(c.text)), QString::fromLatin1(c.opens))
            << c.text;

    const QString line = QStringLiteral("See (www.example.org/soup), then file:///x or https://a.example.");
    // Spans are (start, length) pairs; surrounding parentheses and a trailing period are left out,
    // and the file address gets no span.
    const auto spans = DirectionsLinks(line);
    ASSERT_EQ(spans.size(), 2u);
    EXPECT_EQ(line.mid(spans[0].first, spans[0].second), QStringLiteral("www.example.org/soup"));
    EXPECT_EQ(line.mid(spans[1].first, spans[1].second), QStringLiteral("https://a.example"));
    // A position inside a span gives the openable link; a position outside any span, or on the
    // skipped file address, gives an empty string.
    EXPECT_EQ(DirectionsLinkAt(line, spans[0].first + 3),
              QStringLiteral("http://www.example.org/soup"));
    EXPECT_EQ(DirectionsLinkAt(line, 1), QString());
    EXPECT_EQ(DirectionsLinkAt(line, static_cast<int>(line.indexOf(QLatin1String("file")))),
              QString());
}

// The report has a fixed h1 title and the escaped recipe name as h2; from HTML directions it keeps
// only the body's content, dropping the head and its style, while plain text is escaped and its
// line breaks become br tags inside a single paragraph.
TEST(RecipeInstructionsReport, HoldsTheTitleTheNameAndTheDirectionsBody) {
    const TMyReport page = RecipeInstructionsReport(
        QStringLiteral("Mom's <stew>"),
        QStringLiteral("<html><head><style>p {}</style></head><body style=\"x\"><p>Boil "
                       "<b>well</b>.</p></body></html>"));
    const QString html = page.Html();
    EXPECT_TRUE(html.contains(QStringLiteral("<h1>Recipe Instructions</h1>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<h2>Mom&apos;s &lt;stew&gt;</h2>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<p>Boil <b>well</b>.</p>")));
    EXPECT_FALSE(html.contains(QStringLiteral("p {}")));
    const QString plain =
        RecipeInstructionsReport(QStringLiteral("Soup"), QStringLiteral("1 < 2\nstir")).Html();
    EXPECT_TRUE(plain.contains(QStringLiteral("<p>1 &lt; 2<br>stir</p>")));
}
