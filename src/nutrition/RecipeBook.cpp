/*
 * Models the recipe book window. While browsing it holds a list of recipe search hits; while a
 * recipe is edited it holds a private working copy with its ingredients, directions and an
 * ingredient search list. Recipes live in the food tree's recipes category and in RBOX.DAT.
 * writeRecipe commits each write at once, so a failed write can be undone by discarding the file
 * alone. Selections are kept as object pointers mapped to rows through order(), and every command
 * does nothing unless Enabled allows it.
 */
#include "nutrition/RecipeBook.h"

#include "base/Configurator.h"
#include "base/DialogService.h"
#include "base/Formatting.h"
#include "nutrition/FoodLogSession.h"
#include "nutrition/FrequentFoods.h"
#include "nutrition/Recipes.h"
#include "nutrition/ServingEdit.h"
#include "storage/Errors.h"

#include <QUrl>
#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace {
constexpr double kJoulesPerCalorie = 4.184;

// Energy stays in kcal in the data; only the displayed figure is converted when the setting is kJ.
double energyShown(double kcal) {
    return Configurator().EnergySystem() == eKJ ? kcal * kJoulesPerCalorie : kcal;
}

// A NaN or infinite value prints as 0 instead of as a non-number.
QString figure(double v, int decimals) {
    return FormatNumber(std::isfinite(v) ? v : 0, decimals);
}

// Without a food tree there is no recipes category; every caller treats null as having no recipes.
TFoodList* recipeCategory() {
    return FoodTree() ? RecipesCategory() : nullptr;
}

// Takes the recipe out of the category; it is destroyed with the returned pointer.
std::unique_ptr<TFoodItem> takeFromCategory(const TFoodItem* recipe) {
    // The recipe is found by address, so only that exact object leaves the list. An unknown
    // pointer or a missing category gives null and changes nothing.
    TFoodList* category = recipeCategory();
    if (!category)
        return nullptr;
    auto& list = category->FList;
    const auto it = std::find_if(list.begin(), list.end(),
                                 [recipe](const auto& f) { return f.get() == recipe; });
    if (it == list.end())
        return nullptr;
    std::unique_ptr<TFoodItem> taken = std::move(*it);
    list.erase(it);
    return taken;
}

// WIndex picks the unit among Weights; the modifier text comes first, then the unit name or
// "grams".
QString quantityText(const TWFoodItem& w) {
    if (w.IsGramsUnit())
        return w.WModifierString + QStringLiteral(" grams");
    return w.WModifierString + QLatin1Char(' ') + w.Weights[static_cast<size_t>(w.WIndex)].Name;
}

// Every list shows one decimal for the macronutrients and for energy in the chosen unit. Item
// keeps the object, so a row can be mapped back to it.
TBookRow rowOf(TFoodItem* item, const QString& quantity, const TDietComp& c) {
    TBookRow r;
    r.Name = item->Name;
    r.Quantity = quantity;
    r.Protein = figure(c.P, 1);
    r.Fats = figure(c.F, 1);
    r.Carbs = figure(c.C, 1);
    r.Energy = figure(energyShown(c.Calories), 1);
    r.Item = item;
    return r;
}

// Copies the food's stored figures without scaling them by any quantity. Ingredients use
// GetDietComp instead, which takes their quantity into account.
TDietComp per100g(const TFoodItem& f) {
    TDietComp c;
    c.P = f.Proteins;
    c.F = f.Fats;
    c.C = f.Carbs;
    c.A = f.Alcohol;
    c.Calories = f.Energy;
    return c;
}

// The pointers refer into hits, so each order list is rebuilt right after its hits vector is
// refilled, and the two are always cleared together.
void fillOrder(TSearchResults& hits, std::vector<TSFoodItem*>& order) {
    order.clear();
    order.reserve(hits.size());
    for (TSFoodItem& h : hits)
        order.push_back(&h);
}
} // namespace

// A count outside (0, kMaxRecipeServings), NaN included, is reset to 1 with the text "1". A valid
// count with blank text gets its text from the number with 2 decimals. The single recipe unit is
// then rebuilt from the count, and the totals are recomputed so units and composition agree.
void NormalizeRecipe(TFoodItem& recipe) {
    if (!recipe.Recepta)
        return;
    TRecepta& r = *recipe.Recepta;
    if (!(std::isfinite(r.NumServings) && r.NumServings > 0 &&
          r.NumServings < kMaxRecipeServings)) {
        r.NumServings = 1;
        r.ServingsStr = QStringLiteral("1");
    }
    if (r.ServingsStr.trimmed().isEmpty())
        r.ServingsStr = FormatNumber(r.NumServings, 2);
    recipe.Weights.assign(1, TWeightItem(kRecipeUnitName, 100, r.NumServings));
    recipe.DietCompRecalc();
}

// ---------------------------------------------------------------------------------------------

TRecipeBook::TRecipeBook(TRecipeBookDialogs& dialogs) : fDialogs(dialogs) {}

// If the file cannot be opened, the user is warned and no book is created, so a book only exists
// with its file open.
std::unique_ptr<TRecipeBook> TRecipeBook::Open(TRecipeBookDialogs& dialogs) {
    try {
        OpenRecipeFile();
    } catch (const EHalvoraError&) {
        Dialogs().Warning(QStringLiteral("The recipe file (RBOX.DAT) is damaged or cannot be "
                                         "opened."));
        return nullptr;
    }
    std::unique_ptr<TRecipeBook> book(new TRecipeBook(dialogs));
    // The book shows every recipe's totals as its ingredients make them.
    if (TFoodList* category = recipeCategory())
        for (const auto& r : category->FList)
            r->DietCompRecalc();
    // listAll runs after the recalculation, so its hits are built from the recalculated recipes.
    book->listAll();
    return book;
}

TRecipeBook::~TRecipeBook() {
    // A book ended through Close has already released the file. Otherwise the destructor closes it
    // and swallows errors, since it cannot report them.
    if (fClosed)
        return;
    try {
        CloseRecipeFile();
    } catch (const EHalvoraError&) {
        // Everything the book wrote was committed when it was written.
    }
}

bool TRecipeBook::Close() {
    if (fClosed)
        return true;
    // Saving is offered only when the recipe has an ingredient. An unsavable recipe prompts only
    // when its edited directions have text. Answering No to saving still closes; a failed save, or
    // No to discarding, keeps the book open and returns false.
    if (Editing()) {
        if (CanSave()) {
            if (Dialogs().Question(
                    QStringLiteral("Would you like to save the recipe before exiting?")) &&
                !Save())
                return false;
        } else if (fDirectionsEdited && fDirectionsText &&
                   !Dialogs().Question(QStringLiteral("Do you really want to discard the recipe?"))) {
            return false;
        }
    }
    stopEditing();
    fRecipeOrder.clear();
    fRecipeHits.clear();
    fClosed = true;
    // FF.DAT is committed here because Save may have updated a favourite. A failure only warns,
    // and closing goes on.
    try {
        if (FrequentFoodsFileOpen())
            CommitFrequentFoods();
    } catch (const EHalvoraError&) {
        Dialogs().Warning(QStringLiteral("Your favorite foods (FF.DAT) could not be written."));
    }
    try {
        CloseRecipeFile();
    } catch (const EHalvoraError&) {
        // Nothing is pending: every change was committed when it was made.
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// Tabs and captions

std::vector<TBookTab> TRecipeBook::Tabs() const {
    // Browsing shows the recipe list alone; editing swaps in the three editing tabs.
    if (!Editing())
        return {TBookTab::Recipes};
    return {TBookTab::Ingredients, TBookTab::Directions, TBookTab::SearchResults};
}

void TRecipeBook::ShowTab(TBookTab tab) {
    // A tab outside the current set is ignored and the shown tab stays as it was.
    const auto tabs = Tabs();
    if (std::find(tabs.begin(), tabs.end(), tab) != tabs.end())
        fShownTab = tab;
}

QString TRecipeBook::TabTitle(TBookTab tab) {
    // SearchResults, and any value outside the enum, fall through to the search-results title.
    switch (tab) {
    case TBookTab::Recipes:
        return QStringLiteral("Recipes");
    case TBookTab::Ingredients:
        return QStringLiteral("Ingredients");
    case TBookTab::Directions:
        return QStringLiteral("Directions");
    case TBookTab::SearchResults:
        break;
    }
    return QStringLiteral("Ingredients Search Results");
}

QString TRecipeBook::EnergyHeading() const {
    return Configurator().EnergySystem() == eKJ ? QStringLiteral("Kj") : QStringLiteral("Calories");
}

QString TRecipeBook::EnergyLabel() const {
    return Configurator().EnergySystem() == eKJ ? QStringLiteral("Energy:")
                                                : QStringLiteral("Calories:");
}

QString TRecipeBook::NameText() const {
    return fWorking ? fWorking->Name : QString();
}

QString TRecipeBook::ServingsText() const {
    return fWorking && fWorking->Recepta ? fWorking->Recepta->ServingsStr : QString();
}

QString TRecipeBook::EnergyText() const {
    return fWorking ? figure(energyShown(fWorking->Energy), 2) : QString();
}

QString TRecipeBook::Directions() const {
    // Text typed into the directions editor wins over the stored description until editing stops.
    if (fDirectionsEdited)
        return fDirections;
    return fWorking && fWorking->Recepta ? fWorking->Recepta->Description : QString();
}

bool TRecipeBook::PieShown() const {
    // At least one ingredient is needed for the pie, and through CanSave also for saving.
    return fWorking && fWorking->Recepta && !fWorking->Recepta->Ingredients.empty();
}

// Reports the working recipe's stored values, including fiber and additional nutrients. These stay
// current because every field and ingredient change calls refresh.
TDietComp TRecipeBook::Totals() const {
    TDietComp c;
    if (!fWorking)
        return c;
    c = per100g(*fWorking);
    c.Fi = fWorking->Fiber;
    c.EN = fWorking->EN;
    return c;
}

bool TRecipeBook::CanSave() const {
    return PieShown();
}

// ---------------------------------------------------------------------------------------------
// Lists

TRecipeBook::ListState& TRecipeBook::state(TBookList list) {
    return fStates[static_cast<int>(list)];
}

const TRecipeBook::ListState& TRecipeBook::state(TBookList list) const {
    return fStates[static_cast<int>(list)];
}

// The one mapping between row numbers and objects shared by Select, SelectedRows and selectedOne.
// The search lists use their pointer orders; ingredients come straight from the working recipe.
std::vector<TFoodItem*> TRecipeBook::order(TBookList list) const {
    switch (list) {
    case TBookList::Recipes:
        return {fRecipeOrder.begin(), fRecipeOrder.end()};
    case TBookList::SearchResults:
        return {fIngredientOrder.begin(), fIngredientOrder.end()};
    case TBookList::Ingredients:
        break;
    }
    std::vector<TFoodItem*> items;
    if (fWorking && fWorking->Recepta)
        for (const auto& i : fWorking->Recepta->Ingredients)
            items.push_back(i.get());
    return items;
}

int TRecipeBook::RowCount(TBookList list) const {
    switch (list) {
    case TBookList::Recipes:
        return static_cast<int>(fRecipeOrder.size());
    case TBookList::SearchResults:
        return static_cast<int>(fIngredientOrder.size());
    case TBookList::Ingredients:
        break;
    }
    return fWorking && fWorking->Recepta
               ? static_cast<int>(fWorking->Recepta->Ingredients.size())
               : 0;
}

std::vector<TBookRow> TRecipeBook::Rows(TBookList list) const {
    std::vector<TBookRow> rows;
    rows.reserve(static_cast<size_t>(RowCount(list)));
    switch (list) {
    case TBookList::Recipes:
        // A hit without a shared recipe shows " serving(s)" with no count. Search rows show no
        // quantity. Ingredient rows use their own quantity and GetDietComp.
        for (TSFoodItem* h : fRecipeOrder) {
            const TRecepta* r = h->SharedRecepta();
            rows.push_back(rowOf(h, (r ? r->ServingsStr : QString()) + QStringLiteral(" serving(s)"),
                                 per100g(*h)));
        }
        break;
    case TBookList::SearchResults:
        for (TSFoodItem* h : fIngredientOrder)
            rows.push_back(rowOf(h, QString(), per100g(*h)));
        break;
    case TBookList::Ingredients:
        if (fWorking && fWorking->Recepta)
            for (const auto& i : fWorking->Recepta->Ingredients)
                rows.push_back(rowOf(i.get(), quantityText(*i), i->GetDietComp()));
        break;
    }
    return rows;
}

// Rows outside the list are dropped without a warning. Storing objects instead of rows keeps the
// selection on the same items after a sort.
void TRecipeBook::Select(TBookList list, const std::vector<int>& rows) {
    const std::vector<TFoodItem*> items = order(list);
    auto& selected = state(list).Selected;
    selected.clear();
    for (int r : rows)
        if (r >= 0 && r < static_cast<int>(items.size()))
            selected.push_back(items[static_cast<size_t>(r)]);
}

// Selected objects that are no longer listed are skipped. The rows come back in ascending order,
// whatever order they were selected in.
std::vector<int> TRecipeBook::SelectedRows(TBookList list) const {
    const std::vector<TFoodItem*> items = order(list);
    std::vector<int> rows;
    for (TFoodItem* s : state(list).Selected) {
        const auto it = std::find(items.begin(), items.end(), s);
        if (it != items.end())
            rows.push_back(static_cast<int>(it - items.begin()));
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

TFoodItem* TRecipeBook::selectedOne(TBookList list) const {
    // No selection or several selected items give null, which disables the single-item commands in
    // Enabled.
    const auto& selected = state(list).Selected;
    if (selected.size() != 1)
        return nullptr;
    // Only an object still listed counts.
    const std::vector<TFoodItem*> items = order(list);
    return std::find(items.begin(), items.end(), selected[0]) != items.end() ? selected[0]
                                                                              : nullptr;
}

void TRecipeBook::Sort(TBookList list, TFoodColumn column) {
    ListState& s = state(list);
    const int c = static_cast<int>(column);
    // Choosing the same column again flips the direction; a new column starts ascending. Example:
    // name, name, protein gives ascending, descending, ascending. Stable sorting keeps the earlier
    // order among equal values.
    s.Descending = c == s.SortColumn ? !s.Descending : false;
    s.SortColumn = c;
    const bool desc = s.Descending;
    auto less = [column, desc](const TFoodItem& a, const TFoodItem& b) {
        return desc ? FoodColumnLess(b, a, column) : FoodColumnLess(a, b, column);
    };
    auto byHit = [&less](const TSFoodItem* a, const TSFoodItem* b) { return less(*a, *b); };
    switch (list) {
    case TBookList::Recipes:
        std::stable_sort(fRecipeOrder.begin(), fRecipeOrder.end(), byHit);
        break;
    case TBookList::SearchResults:
        std::stable_sort(fIngredientOrder.begin(), fIngredientOrder.end(), byHit);
        break;
    case TBookList::Ingredients:
        // Ingredients are reordered inside the recipe itself, so a later Save writes them in the
        // sorted order.
        if (fWorking && fWorking->Recepta) {
            auto& ing = fWorking->Recepta->Ingredients;
            std::stable_sort(ing.begin(), ing.end(),
                             [&less](const auto& a, const auto& b) { return less(*a, *b); });
        }
        break;
    }
}

// Rebuilding the hits resets the recipe list's sort and selection, because the old pointers no
// longer refer into fRecipeHits.
void TRecipeBook::listAll() {
    fRecipeOrder.clear();
    fRecipeHits.clear();
    ListRecipes(fRecipeHits);
    fillOrder(fRecipeHits, fRecipeOrder);
    state(TBookList::Recipes) = ListState();
}

// The same reset for the ingredient search list; its selection would otherwise point at freed
// hits.
void TRecipeBook::clearIngredientHits() {
    fIngredientOrder.clear();
    fIngredientHits.clear();
    state(TBookList::SearchResults) = ListState();
}

// A recipe left the category and was destroyed: no hit may point at it any longer.
void TRecipeBook::recipeLeft() {
    listAll();
    clearIngredientHits();
}

// ---------------------------------------------------------------------------------------------
// Fields

bool TRecipeBook::SetName(const QString& text) {
    if (!fWorking)
        return false;
    // Surrounding spaces are removed before storing. A blank name is refused with a warning and
    // the old name stays.
    const QString name = text.trimmed();
    if (name.isEmpty()) {
        Dialogs().Warning(QStringLiteral("Recipe name is required!"));
        return false;
    }
    fWorking->Name = name;
    refresh();
    return true;
}

bool TRecipeBook::SetServings(const QString& text) {
    if (!fWorking || !fWorking->Recepta)
        return false;
    // n starts out invalid, so text that ParseQuantity rejects gets the same warning as an
    // out-of-range count.
    double n = -1;
    try {
        n = ParseQuantity(text);
    } catch (const EConvertError&) {
    }
    if (!(std::isfinite(n) && n > 0 && n < kMaxRecipeServings)) {
        Dialogs().Warning(QStringLiteral("Invalid serving size"));
        return false;
    }
    // On success the normalized text and the numeric count are stored, and the single recipe unit
    // is rebuilt just as NormalizeRecipe does.
    TRecepta& r = *fWorking->Recepta;
    r.ServingsStr = NormalizeQuantityText(text);
    r.NumServings = n;
    fWorking->Weights.assign(1, TWeightItem(kRecipeUnitName, 100, n));
    refresh();
    return true;
}

void TRecipeBook::SetDirections(const QString& richText, bool hasText) {
    if (!fWorking)
        return;
    // The text is held beside the recipe until Save copies it into the description. hasText tells
    // Close whether discarding would lose anything.
    fDirections = richText;
    fDirectionsText = hasText;
    fDirectionsEdited = true;
}

void TRecipeBook::refresh() {
    if (fWorking)
        fWorking->DietCompRecalc();
}

// ---------------------------------------------------------------------------------------------
// Commands

bool TRecipeBook::Enabled(TBookCommand command) const {
    // Browsing commands need no edit in progress. Save and PasteIngredients need an ingredient.
    // Single-item commands need exactly one selected object that is still listed.
    const bool editing = Editing();
    switch (command) {
    case TBookCommand::NewRecipe:
        return !editing && recipeCategory();
    case TBookCommand::Edit:
    case TBookCommand::EditCopy:
    case TBookCommand::Delete:
        return !editing && selectedOne(TBookList::Recipes);
    case TBookCommand::Save:
    case TBookCommand::PasteIngredients:
        return editing && CanSave();
    case TBookCommand::Cancel:
        return editing;
    case TBookCommand::ShowAll:
        return !editing;
    case TBookCommand::AddIngredient:
        return editing && selectedOne(TBookList::SearchResults);
    case TBookCommand::EditIngredient:
    case TBookCommand::DeleteIngredient:
        return editing && selectedOne(TBookList::Ingredients);
    }
    return false;
}

void TRecipeBook::startEditing(std::unique_ptr<TFoodItem> recipe, TBookMode mode) {
    // Takes ownership of the copy to edit. A missing recipe part is created and then normalized,
    // so servings and the unit are valid from the start. State left over from the previous edit is
    // reset.
    fWorking = std::move(recipe);
    if (!fWorking->Recepta)
        fWorking->Recepta = std::make_unique<TRecepta>();
    NormalizeRecipe(*fWorking);
    fMode = mode;
    fDirectionsEdited = false;
    fDirectionsText = false;
    fDirections.clear();
    state(TBookList::Ingredients) = ListState();
    clearIngredientHits();
    fShownTab = TBookTab::Ingredients;
}

void TRecipeBook::stopEditing() {
    // Dropping the working copy also forgets the opened recipe and its favourite entry, so no edit
    // pointer outlives the edit.
    fWorking.reset();
    fOpened = nullptr;
    fFavorite = nullptr;
    fMode = TBookMode::Browsing;
    fDirectionsEdited = false;
    fDirectionsText = false;
    fDirections.clear();
    state(TBookList::Ingredients) = ListState();
    clearIngredientHits();
    fShownTab = TBookTab::Recipes;
}

void TRecipeBook::NewRecipe() {
    if (!Enabled(TBookCommand::NewRecipe))
        return;
    auto r = std::make_unique<TFoodItem>(kNewRecipeName);
    r->Recepta = std::make_unique<TRecepta>();
    fOpened = nullptr;
    fFavorite = nullptr;
    startEditing(std::move(r), TBookMode::NewRecipe);
}

void TRecipeBook::Edit() {
    if (!Enabled(TBookCommand::Edit))
        return;
    // Edit works on a copy of the hit. fOpened is the category recipe the hit stands for: Save
    // replaces it, and AddIngredient refuses it as an ingredient.
    auto* hit = static_cast<TSFoodItem*>(selectedOne(TBookList::Recipes));
    auto copy = std::make_unique<TFoodItem>(*hit);
    fOpened = const_cast<TFoodItem*>(hit->Original);
    fFavorite = nullptr;
    // The favourite is matched by upper-cased name, so a frequent food with the recipe's name is
    // updated on Save.
    const int f = FindFrequentFood(*fOpened);
    if (TFrequentFoodList* list = FrequentFoodList(); list && f >= 0)
        fFavorite = (*list)[static_cast<size_t>(f)].get();
    startEditing(std::move(copy), TBookMode::Editing);
}

void TRecipeBook::EditCopy() {
    if (!Enabled(TBookCommand::EditCopy))
        return;
    // RID is set to -1, so saving the copy does not reuse the original's record id.
    auto copy = std::make_unique<TFoodItem>(*selectedOne(TBookList::Recipes));
    copy->Name = QStringLiteral("A copy of ") + copy->Name;
    if (copy->Recepta)
        copy->Recepta->RID = -1;
    fOpened = nullptr;
    fFavorite = nullptr;
    startEditing(std::move(copy), TBookMode::EditingCopy);
}

bool TRecipeBook::writeRecipe(TFoodItem& recipe, bool remove) {
    // The RID is kept before writing and restored on failure. The uncommitted change is discarded
    // and the file reopened, so the recipe and the file are back where they were before the call.
    const int rid = recipe.Recepta->RID;
    try {
        if (remove)
            DeleteRecipe(recipe);
        else
            SaveRecipe(recipe);
        CommitRecipeFile();
        return true;
    } catch (const EHalvoraError&) {
        recipe.Recepta->RID = rid;
        // Every earlier change was committed when it was made, so dropping what is pending drops
        // only this one.
        try {
            DiscardRecipeFile();
            OpenRecipeFile();
        } catch (const EHalvoraError&) {
        }
        Dialogs().Warning(remove ? QStringLiteral("The recipe could not be deleted from the "
                                                  "recipe file (RBOX.DAT).")
                                 : QStringLiteral("The recipe could not be saved to the recipe "
                                                  "file (RBOX.DAT). Your changes are kept; try "
                                                  "saving again."));
        return false;
    }
}

void TRecipeBook::Delete() {
    if (!Enabled(TBookCommand::Delete))
        return;
    auto* hit = static_cast<TSFoodItem*>(selectedOne(TBookList::Recipes));
    auto* recipe = const_cast<TFoodItem*>(hit->Original);
    if (!Dialogs().Question(QStringLiteral("Do you really want to delete ") + recipe->Name +
                            QLatin1Char('?')))
        return;
    // A recipe without a recipe part is not deleted. The recipe leaves the category only after the
    // file write succeeds. `gone` keeps it alive until the method ends, after recipeLeft has
    // dropped the hits pointing at it.
    if (!recipe->Recepta || !writeRecipe(*recipe, true))
        return;
    const std::unique_ptr<TFoodItem> gone = takeFromCategory(recipe);
    recipeLeft();
}

bool TRecipeBook::Save() {
    if (!Enabled(TBookCommand::Save))
        return false;
    TFoodItem& w = *fWorking;
    // Edited directions are copied in before normalizing and writing, so they are saved with the
    // recipe.
    if (fDirectionsEdited)
        w.Recepta->Description = fDirections;
    NormalizeRecipe(w);
    if (!writeRecipe(w, false))
        return false;
    TFoodList* category = recipeCategory();
    if (!category)
        return false;
    // Only an edited existing recipe replaces its old object, and only then is its favourite entry
    // updated. New recipes and copies are simply appended.
    if (fMode == TBookMode::Editing && fOpened) {
        const std::unique_ptr<TFoodItem> old = takeFromCategory(fOpened);
        if (fFavorite) {
            try {
                fFavorite->Update(w);
            } catch (const EHalvoraError&) {
                Dialogs().Warning(
                    QStringLiteral("Your favorite foods (FF.DAT) could not be written."));
            }
        }
    }
    // Moving the working copy into the category leaves fWorking null before stopEditing.
    // recipeLeft then rebuilds the lists that included the old object.
    category->FList.push_back(std::move(fWorking));
    recipeLeft();
    stopEditing();
    return true;
}

void TRecipeBook::Cancel() {
    // Cancel throws away the working copy and pending directions; nothing is written.
    if (Enabled(TBookCommand::Cancel))
        stopEditing();
}

void TRecipeBook::Find(const QString& text, int categoryChoice) {
    if (!FoodTree())
        return;
    const QString query = text.trimmed();
    // While editing, Find fills the ingredient search with the category choice lowered by one, and
    // shows the results tab. While browsing, an empty query lists every recipe.
    if (Editing()) {
        clearIngredientHits();
        SearchFoods(fIngredientHits, query, categoryChoice - 1, true);
        fillOrder(fIngredientHits, fIngredientOrder);
        fShownTab = TBookTab::SearchResults;
        return;
    }
    if (query.isEmpty()) {
        listAll();
        return;
    }
    TSearchResults found;
    SearchFoods(found, query, RecipesCategoryIndex(), true);
    // The search also returns user foods filed under the recipes' index: only recipes count.
    std::unordered_set<const TFoodItem*> recipes;
    if (const TFoodList* category = recipeCategory())
        for (const auto& r : category->FList)
            recipes.insert(r.get());
    fRecipeOrder.clear();
    fRecipeHits.clear();
    fRecipeHits.reserve(found.size());
    for (const TSFoodItem& h : found)
        if (recipes.count(h.Original))
            fRecipeHits.emplace_back(h);
    fillOrder(fRecipeHits, fRecipeOrder);
    state(TBookList::Recipes) = ListState();
    // The warning appears only when the search found foods but none of them was a recipe. A search
    // with no hits at all empties the list without a warning.
    if (!found.empty() && fRecipeHits.empty())
        Dialogs().Warning(QStringLiteral("Your search found no foods"));
}

void TRecipeBook::ShowAll() {
    if (Enabled(TBookCommand::ShowAll))
        listAll();
}

void TRecipeBook::AddIngredient() {
    if (!Enabled(TBookCommand::AddIngredient))
        return;
    auto* hit = static_cast<TSFoodItem*>(selectedOne(TBookList::SearchResults));
    // Only the recipe being edited is refused as its own ingredient. A copy is a new recipe, so
    // its original may be added.
    if (fMode == TBookMode::Editing && hit->Original == fOpened) {
        Dialogs().Warning(QStringLiteral("You cannot add to a recipe its own ingredients!"));
        return;
    }
    // Units and recipe come from the food the hit stands for; a food without units is added as
    // 100 grams.
    std::unique_ptr<TWFoodItem> item = MakeLoggedFood(*hit, 0);
    TServingEdit edit(*item, TServingMode::Ingredient);
    // The new ingredient joins the recipe only if the dialog accepts it; otherwise it is dropped
    // with item.
    if (!fDialogs.EditIngredient(edit))
        return;
    fWorking->Recepta->Ingredients.push_back(std::move(item));
    refresh();
    fShownTab = TBookTab::Ingredients;
}

void TRecipeBook::EditIngredient() {
    if (!Enabled(TBookCommand::EditIngredient))
        return;
    auto* selected = static_cast<TWFoodItem*>(selectedOne(TBookList::Ingredients));
    // The dialog edits a copy, so cancelling leaves the ingredient untouched. On OK the copy
    // replaces it in place and the selection follows the new object.
    auto copy = std::make_unique<TWFoodItem>(*selected);
    TServingEdit edit(*copy, TServingMode::Ingredient);
    if (!fDialogs.EditIngredient(edit))
        return;
    for (auto& i : fWorking->Recepta->Ingredients)
        if (i.get() == selected) {
            i = std::move(copy);
            state(TBookList::Ingredients).Selected = {i.get()};
            break;
        }
    refresh();
}

void TRecipeBook::DeleteIngredient() {
    if (!Enabled(TBookCommand::DeleteIngredient))
        return;
    TFoodItem* selected = selectedOne(TBookList::Ingredients);
    auto& list = fWorking->Recepta->Ingredients;
    // The ingredient is removed by address; the selection is cleared because its object is gone.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [selected](const auto& i) { return i.get() == selected; }),
               list.end());
    state(TBookList::Ingredients).Selected.clear();
    refresh();
}

QStringList TRecipeBook::PastedIngredients() const {
    // One line per ingredient in the current order: the quantity text, three spaces, then the
    // name.
    QStringList lines;
    if (fWorking && fWorking->Recepta)
        for (const auto& i : fWorking->Recepta->Ingredients)
            lines << i->GetWeightString() + QStringLiteral("   ") + i->Name;
    return lines;
}

// ---------------------------------------------------------------------------------------------
// Links

QString OpenableLink(const QString& text) {
    const QString t = text.trimmed();
    QString address;
    if (t.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
        t.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        address = t;
    else if (t.startsWith(QLatin1String("www."), Qt::CaseInsensitive))
        address = QStringLiteral("http://") + t;
    else
        return {};
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return {};
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return {};
    return address;
}

std::vector<std::pair<int, int>> DirectionsLinks(const QString& line) {
    static const QString leading = QStringLiteral("(<[\"'");
    static const QString trailing = QStringLiteral(".,;:!?)]>\"'");
    std::vector<std::pair<int, int>> spans;
    const int n = static_cast<int>(line.size());
    int i = 0;
    while (i < n) {
        while (i < n && line[i].isSpace())
            ++i;
        int start = i;
        while (i < n && !line[i].isSpace())
            ++i;
        int end = i;
        while (start < end && leading.contains(line[start]))
            ++start;
        while (end > start && trailing.contains(line[end - 1]))
            --end;
        if (end > start && !OpenableLink(line.mid(start, end - start)).isEmpty())
            spans.emplace_back(start, end - start);
    }
    return spans;
}

QString DirectionsLinkAt(const QString& line, int pos) {
    for (const auto& [start, length] : DirectionsLinks(line))
        if (pos >= start && pos < start + length)
            return OpenableLink(line.mid(start, length));
    return {};
}
