// The food log screen's state and commands without widgets: the open documents (the day's log,
// other days' logs and menus), the target and default meal, the rows of the list's tabs, the
// enabling and effect of every command, and the clipboard that outlives the screen.
#pragma once

#include "nutrition/FoodData.h"
#include "nutrition/FoodDatabase.h"

#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TServingEdit;
class TUserFood;

// What "Copy Food/Meal" took: one logged food or one meal with its foods. It belongs to the
// login: log-off clears it.
class TFoodLogClipboard {
public:
    bool Empty() const { return !Food && !Meal; }
    void Clear() {
        Food.reset();
        Meal.reset();
    }
    std::unique_ptr<TWFoodItem> Food;
    std::unique_ptr<TMeal> Meal;
};
TFoodLogClipboard& FoodLogClipboard();
void ClearFoodLogClipboard();

// A logged food made from a food as "Log this food" does: the given unit with its quantity
// (quantity text with 2 decimals), or 100 grams when the food has no such unit.
std::unique_ptr<TWFoodItem> MakeLoggedFood(const TFoodItem& food, int unit = 0);

// The dialogs the screen opens for its commands; the screen shows them, tests script them.
class TFoodLogDialogs {
public:
    virtual ~TFoodLogDialogs() = default;
    // The log-food dialog on edit: returns edit.Accept() after OK, nullptr after Cancel.
    virtual TWFoodItem* LogFood(TServingEdit& edit) = 0;
    // The menu options dialog (name and notes); true after OK.
    virtual bool MenuOptions(TDaysMeals& menu) = 0;
    // The open-log dialog: the chosen day, or nothing after Cancel.
    virtual std::optional<double> OpenLogDay() = 0;
    // The open-menu dialog: one of the saved menus, or nullptr after Cancel.
    virtual TDaysMeals* OpenMenu() = 0;
    // The food editor on a user food of "User-Added Foods"; true after OK (the editor has saved
    // it).
    virtual bool EditFood(TUserFood& food) = 0;
    // The food editor on a new food; true after OK (the editor has saved it and added it to
    // "User-Added Foods").
    virtual bool NewFood() = 0;
};

enum class TLogCommand {
    OpenLog,
    SaveLog,
    EditLogCopy,
    LogNotes,
    CloseLog,
    NewMenu,
    OpenMenu,
    SaveMenu,
    EditMenuCopy,
    MenuOptions,
    CloseMenu,
    DeleteMenu,
    NewFood,
    EditFood,
    EditFoodCopy,
    DeleteFood,
    CopyItem,
    PasteItem,
    RemoveItem,
    EditItem,
    AddFavorite,
    DeleteFavorite,
    LogFood,
    QuickLog,
    Print,
    Tips,
};

// Tabs of the list: favourites, search results, then one per document.
constexpr int kFavoritesTab = 0;
constexpr int kSearchTab = 1;
constexpr int kFirstDocumentTab = 2;
constexpr int kMaxDocuments = 5;

enum class TRowRole {
    Meal,     // bold on #E2EDFA
    Total,    // bold on #C0DCC0
    Nutrient, // on #FAFFE6
    Plain,    // white
    PlainAlt, // #FCFCFC
};
QString RowBackground(TRowRole role);
inline bool RowBold(TRowRole role) {
    return role == TRowRole::Meal || role == TRowRole::Total;
}

struct TLogRow {
    // The "Foods"/"Meals" column, the quantity column (empty on the food tabs), the three
    // nutrients and the energy (in kilojoules in kilojoule mode).
    QString Name, Quantity, Protein, Fats, Carbs, Energy;
    TRowRole Role = TRowRole::Plain;
    // The meal of a meal or food row, the logged food of a food row, and the food of a
    // favourites or search row.
    TMeal* Meal = nullptr;
    TWFoodItem* Food = nullptr;
    TFoodItem* Item = nullptr;
};

class TFoodLogSession {
public:
    // Opens the screen for a day: the menus file, the food-log files and the day's log (or a
    // new one). A damaged log of the day is named in a warning and nothing is opened (nullptr).
    // onChanged is called wherever the panels are to be recomputed.
    static std::unique_ptr<TFoodLogSession> Open(double day, TFoodLogDialogs& dialogs,
                                                 std::function<void()> onChanged = {});
    ~TFoodLogSession();
    TFoodLogSession(const TFoodLogSession&) = delete;
    TFoodLogSession& operator=(const TFoodLogSession&) = delete;

    // Closing the screen: every document from the last to the first (OK saves without asking,
    // Cancel asks), then the files. False when a document could not be saved: the screen stays
    // open with that document still modified.
    bool Close(bool ok);

    // Documents.
    int DocumentCount() const { return static_cast<int>(fDocs.size()); }
    TDaysMeals& Document(int i) const { return *fDocs[i].Day; }
    bool Modified(int i) const { return fDocs[i].Modified; }
    int Target() const { return fTarget; }
    TDaysMeals& TargetDocument() const { return Document(fTarget); }
    void SetTarget(int doc);
    int DefaultMeal() const { return fDefaultMeal; }
    void SetDefaultMeal(int index);
    QStringList DefaultMealNames() const;
    QStringList LoggingToEntries() const;
    QStringList TabTitles() const;
    QString EnergyHeading() const;

    // The tab shown and the rows selected in it.
    int ShownTab() const { return fShownTab; }
    void ShowTab(int tab);
    void Select(std::vector<int> rows) { fSelected = std::move(rows); }
    const std::vector<int>& Selected() const { return fSelected; }
    // The document shown, or -1 on the food tabs.
    int ShownDocument() const;

    std::vector<TLogRow> Rows(int tab) const;
    std::vector<TLogRow> Rows() const { return Rows(fShownTab); }

    // Search.
    void Find(const QString& text, int categoryChoice);
    // The search hits in the order shown (pointers into the results).
    const std::vector<TSFoodItem*>& Hits() const { return fHitOrder; }
    // Sorts the search hits by a column; the same column again reverses the direction.
    void SortHits(TFoodColumn column);
    // Sorts the frequent foods by a column of the favourites tab: ascending, or descending when
    // the heading was the one clicked last.
    void SortFavorites(TFoodColumn column);

    bool Enabled(TLogCommand command) const;
    // The quick-log entries of the selected food: "Log " + quantity + " " + unit per unit.
    QStringList QuickLogEntries() const;

    // The commands (each does nothing when not enabled).
    void OpenLog();
    bool SaveShown();
    void EditCopyOfShown();
    void LogNotes();
    void CloseShown();
    void NewMenu();
    void OpenMenu();
    void MenuOptions();
    void DeleteShownMenu();
    void NewFood();
    void EditFood();
    void EditFoodCopy();
    void DeleteFood();
    void CopyItem();
    void PasteItem();
    void RemoveItem();
    void EditItem();
    void AddFavorite();
    void DeleteFavorite();
    void LogFood();
    void QuickLog(int unit);
    // Drag and drop of document tab x onto document tab y (document indices).
    void Merge(int x, int y);

private:
    struct Doc {
        TDaysMeals* Day = nullptr;
        std::unique_ptr<TDaysMeals> Owned; // logs and menus never saved
        bool Modified = false;
    };
    TFoodLogSession(TFoodLogDialogs& dialogs, std::function<void()> onChanged);

    void changed();
    void append(TDaysMeals* day, std::unique_ptr<TDaysMeals> owned, bool modified);
    bool saveDoc(int i);
    bool closeDoc(int i, bool ok);
    void removeDoc(int i);
    const TLogRow* singleRow(std::vector<TLogRow>& rows) const;
    TFoodItem* selectedFood() const;
    void markAfterDialog(int doc, bool mealsChanged);
    int mealIndex(const TDaysMeals& d, const TMeal* m) const;
    void rerunSearch(bool messages);

    TFoodLogDialogs& fDialogs;
    std::function<void()> fOnChanged;
    std::vector<Doc> fDocs;
    int fTarget = 0;
    int fDefaultMeal = 0;
    int fShownTab = kFirstDocumentTab;
    std::vector<int> fSelected;
    TSearchResults fHits;
    std::vector<TSFoodItem*> fHitOrder;
    QString fQuery;
    int fCategory = -1;
    int fSortColumn = -1;
    bool fSortDescending = false;
    bool fClosed = false;
};
