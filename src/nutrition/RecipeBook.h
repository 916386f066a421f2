// The recipe book's state and commands without widgets: the mode, the working recipe, the recipe
// list and the ingredient search with their sorts, the rows of the three lists, saving, deleting
// and closing, and the web links of the directions.
#pragma once

#include "nutrition/FoodData.h"
#include "nutrition/FoodDatabase.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

class TServingEdit;
class TFrequentFood;

enum class TBookMode { Browsing, NewRecipe, Editing, EditingCopy };

// The tabs, in the order they are shown.
enum class TBookTab { Recipes, Ingredients, Directions, SearchResults };

// The three lists of the screen.
enum class TBookList { Recipes, Ingredients, SearchResults };

enum class TBookCommand {
    NewRecipe,
    Edit,
    EditCopy,
    Delete,
    Save,
    Cancel,
    ShowAll,
    AddIngredient,
    EditIngredient,
    DeleteIngredient,
    PasteIngredients,
};

inline const QString kNewRecipeName = QStringLiteral("A new recipe");
inline const QString kRecipeUnitName = QStringLiteral("serving(s)");
// Servings are taken above 0 and below this.
constexpr double kMaxRecipeServings = 100000;

// The ingredient dialog, shown by the screen and answered by tests.
class TRecipeBookDialogs {
public:
    virtual ~TRecipeBookDialogs() = default;
    // The dialog on edit's item; true after OK (the item then holds the serving).
    virtual bool EditIngredient(TServingEdit& edit) = 0;
};

struct TBookRow {
    // Name, the servings ("Recipes") or the quantity ("Ingredients"; empty for search hits), the
    // three nutrients and the energy (kilojoules in kilojoule mode), 1 decimal.
    QString Name, Quantity, Protein, Fats, Carbs, Energy;
    // The hit (recipes, search results) or the ingredient the row stands for.
    TFoodItem* Item = nullptr;
};

class TRecipeBook {
public:
    // Opens RBOX.DAT and lists every recipe; nullptr after a warning when the file cannot be
    // opened.
    static std::unique_ptr<TRecipeBook> Open(TRecipeBookDialogs& dialogs);
    ~TRecipeBook();
    TRecipeBook(const TRecipeBook&) = delete;
    TRecipeBook& operator=(const TRecipeBook&) = delete;

    // Closing the screen: the save question while a recipe that can be saved is edited, the
    // discard question for directions typed into a recipe without ingredients; then the
    // frequent foods are committed and RBOX.DAT closed. False when the screen stays open (the
    // user said No to discarding, or the save failed).
    bool Close();

    TBookMode Mode() const { return fMode; }
    bool Editing() const { return fMode != TBookMode::Browsing; }
    // The recipe being edited, or nullptr while browsing.
    TFoodItem* Working() const { return fWorking.get(); }
    // The recipe that was opened for editing (mode editing), in the "Recipes" category.
    const TFoodItem* Opened() const { return fOpened; }

    std::vector<TBookTab> Tabs() const;
    TBookTab ShownTab() const { return fShownTab; }
    void ShowTab(TBookTab tab);
    static QString TabTitle(TBookTab tab);

    // Captions after the energy setting: "Calories" / "Kj" and "Calories:" / "Energy:".
    QString EnergyHeading() const;
    QString EnergyLabel() const;
    // The working recipe's fields: name, servings as typed, total energy (2 decimals).
    QString NameText() const;
    QString ServingsText() const;
    QString EnergyText() const;
    QString Directions() const;
    // The pie (shown only while the recipe has ingredients) draws the recipe's totals.
    bool PieShown() const;
    TDietComp Totals() const;
    // "Save" enabled and "OK" shown while editing: the recipe has an ingredient.
    bool CanSave() const;

    // The rows of a list in the order shown.
    std::vector<TBookRow> Rows(TBookList list) const;
    int RowCount(TBookList list) const;
    // Selects rows of a list by their positions; the selection follows the objects through
    // sorting.
    void Select(TBookList list, const std::vector<int>& rows);
    std::vector<int> SelectedRows(TBookList list) const;
    // Sorts a list by a column: ascending, the same column again reverses.
    void Sort(TBookList list, TFoodColumn column);

    // Fields. A non-empty name renames the recipe at once; false with "Recipe name is
    // required!" for a blank one (the name stays).
    bool SetName(const QString& text);
    // "Servings:" when left: false with "Invalid serving size" unless above 0 and below 100000.
    bool SetServings(const QString& text);
    // The directions editor's content after the user edited it; hasText tells whether it holds
    // any text. Saving keeps the stored directions unless this was called.
    void SetDirections(const QString& richText, bool hasText);
    bool DirectionsEdited() const { return fDirectionsEdited; }

    bool Enabled(TBookCommand command) const;
    void NewRecipe();
    void Edit();
    void EditCopy();
    void Delete();
    // Saves the working recipe (also "OK" while editing); false when it was not saved.
    bool Save();
    void Cancel();
    // "Find": recipes while browsing, ingredients (categoryChoice 0 = "All foods") while editing.
    void Find(const QString& text, int categoryChoice);
    void ShowAll();
    void AddIngredient();
    void EditIngredient();
    void DeleteIngredient();
    // The lines "Paste ingredients" appends to the directions, one per ingredient.
    QStringList PastedIngredients() const;

private:
    explicit TRecipeBook(TRecipeBookDialogs& dialogs);

    struct ListState {
        std::vector<TFoodItem*> Selected;
        int SortColumn = -1;
        bool Descending = false;
    };
    void listAll();
    void clearIngredientHits();
    void startEditing(std::unique_ptr<TFoodItem> recipe, TBookMode mode);
    void stopEditing();
    void refresh();
    void recipeLeft();
    std::vector<TFoodItem*> order(TBookList list) const;
    TFoodItem* selectedOne(TBookList list) const;
    ListState& state(TBookList list);
    const ListState& state(TBookList list) const;
    bool writeRecipe(TFoodItem& recipe, bool remove);

    TRecipeBookDialogs& fDialogs;
    TBookMode fMode = TBookMode::Browsing;
    TBookTab fShownTab = TBookTab::Recipes;
    std::unique_ptr<TFoodItem> fWorking;
    TFoodItem* fOpened = nullptr;
    TFrequentFood* fFavorite = nullptr;
    bool fDirectionsEdited = false;
    bool fDirectionsText = false;
    QString fDirections;
    TSearchResults fRecipeHits;
    std::vector<TSFoodItem*> fRecipeOrder;
    TSearchResults fIngredientHits;
    std::vector<TSFoodItem*> fIngredientOrder;
    ListState fStates[3];
    bool fClosed = false;
};

// Copies a recipe whole as the book stores it: exactly one unit "serving(s)" of 100 g whose
// quantity is the number of servings (1 when the stored number is not a usable one), and the
// totals recomputed.
void NormalizeRecipe(TFoodItem& recipe);

// Web addresses in directions: the spans (start, length) of the words that are links.
std::vector<std::pair<int, int>> DirectionsLinks(const QString& line);
// The address a click at position pos of a line opens, or an empty text.
QString DirectionsLinkAt(const QString& line, int pos);
// The address to open for a link text: http and https addresses as they are, "www." ones with
// "http://" in front; every other kind (files, mail, programs) gives an empty text.
QString OpenableLink(const QString& text);
