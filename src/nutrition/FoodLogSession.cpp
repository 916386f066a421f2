/*
 * Runs the food log window. A session holds the open documents (day logs and menus), the target
 * document that logging goes into, a default meal index within the target, the shown tab
 * (favorites, search, then one tab per document) and the selected row indexes. Open opens the
 * user's menu and log files, and Close closes every document before closing files and committing
 * frequent foods and user collections. Commands check Enabled, act on the single selected row
 * rebuilt from Rows, mark the affected document modified and call the change callback. Search hits
 * live in fHits and are shown through fHitOrder pointers, which are cleared before anything they
 * point at is removed.
 */
#include "nutrition/FoodLogSession.h"

#include "accounts/UsersData.h"
#include "base/Configurator.h"
#include "base/DialogService.h"
#include "base/Formatting.h"
#include "nutrition/FoodLogs.h"
#include "nutrition/FrequentFoods.h"
#include "nutrition/Menus.h"
#include "nutrition/ServingEdit.h"
#include "nutrition/UserFoods.h"
#include "storage/DateTime.h"
#include "storage/Errors.h"
#include "storage/PData.h"

#include <algorithm>
#include <cmath>

namespace {
// Kilojoules per kilocalorie.
constexpr double kJoulesPerCalorie = 4.184;

TFoodLogClipboard& clipboard() {
    // A function-local static, so a copied food or meal stays available to later sessions until
    // ClearFoodLogClipboard runs.
    static TFoodLogClipboard c;
    return c;
}

QString docName(const TDaysMeals& d) {
    return d.IsMenu() ? d.MenuName : DateToShortText(d.ForDate);
}

QString docTitle(const TDaysMeals& d) {
    return d.IsMenu() ? d.MenuName : QStringLiteral("Food Log ") + DateToShortText(d.ForDate);
}

// Values are stored in kcal: with kJ configured, 100 kcal is shown as 418.4, which prints as 418
// with 0 decimals.
double energyShown(double kcal) {
    return Configurator().EnergySystem() == eKJ ? kcal * kJoulesPerCalorie : kcal;
}

// NaN or infinite values are shown as 0 instead of being printed.
QString figure(double v, int decimals) {
    return FormatNumber(std::isfinite(v) ? v : 0, decimals);
}

TMeal* mealNamed(TDaysMeals& d, const QString& name) {
    for (auto& m : d.Meals)
        if (m->MealName == name)
            return m.get();
    return nullptr;
}

// The meal of d named like source, created at source's time (meals re-sorted) when missing.
TMeal* receivingMeal(TDaysMeals& d, const TMeal& source) {
    // Meals are matched by exact name.
    if (TMeal* m = mealNamed(d, source.MealName))
        return m;
    d.Meals.push_back(std::make_unique<TMeal>(source.MealName, source.TOD));
    // The pointer is taken before sorting: sorting moves the owning pointers, not the meal, so it
    // stays valid while its index changes.
    TMeal* added = d.Meals.back().get();
    d.SortMealsByTime();
    return added;
}

// A food made ready for logging in one of its units (or by grams when it has none).
} // namespace

// For a valid unit, WIndex is that unit and the modifier is its quantity, or 1 when the quantity
// is not finite and positive. Otherwise WIndex is one past the last unit with modifier 100; for
// example, 3 units and unit 5 give WIndex 3. The modifier text is formatted with 2 decimals.
std::unique_ptr<TWFoodItem> MakeLoggedFood(const TFoodItem& food, int unit) {
    auto item = std::make_unique<TWFoodItem>(food);
    if (unit >= 0 && unit < static_cast<int>(item->Weights.size())) {
        const double q = item->Weights[unit].Quant;
        item->WIndex = unit;
        item->WModifier = std::isfinite(q) && q > 0 ? q : 1;
    } else {
        item->WIndex = static_cast<int>(item->Weights.size());
        item->WModifier = 100;
    }
    item->WModifierString = FormatNumber(item->WModifier, 2);
    return item;
}

namespace {

// Null unless the hit stands for a user food; Enabled uses this so that only user foods can be
// edited or deleted.
TUserFood* userFoodOf(const TSFoodItem& hit) {
    return dynamic_cast<TUserFood*>(const_cast<TFoodItem*>(hit.Original));
}

// Null when the food is not a frequent food or no frequent-food list exists.
TFrequentFood* shownFavorite(const TFoodItem& food) {
    const int i = FindFrequentFood(food);
    TFrequentFoodList* list = FrequentFoodList();
    return i >= 0 && list ? (*list)[static_cast<size_t>(i)].get() : nullptr;
}
} // namespace

TFoodLogClipboard& FoodLogClipboard() {
    return clipboard();
}

void ClearFoodLogClipboard() {
    clipboard().Clear();
}

// PlainAlt alternates with Plain to stripe food rows; unknown roles get the last colour.
QString RowBackground(TRowRole role) {
    switch (role) {
    case TRowRole::Meal:
        return QStringLiteral("#E2EDFA");
    case TRowRole::Total:
        return QStringLiteral("#C0DCC0");
    case TRowRole::Nutrient:
        return QStringLiteral("#FAFFE6");
    case TRowRole::PlainAlt:
        return QStringLiteral("#FCFCFC");
    default:
        return QStringLiteral("#FFFFFF");
    }
}

// ---------------------------------------------------------------------------------------------

TFoodLogSession::TFoodLogSession(TFoodLogDialogs& dialogs, std::function<void()> onChanged)
    : fDialogs(dialogs), fOnChanged(std::move(onChanged)) {}

// The menus file failing only warns, and the log still opens. A damaged log closes both files and
// returns null, so no session exists. A day with no saved log gets an empty log, while a saved log
// is first synced with the meal dictionary.
std::unique_ptr<TFoodLogSession> TFoodLogSession::Open(double day, TFoodLogDialogs& dialogs,
                                                       std::function<void()> onChanged) {
    TUser* user = CurrentUser();
    if (!user)
        throw EInternalError(QStringLiteral("The food log needs a logged-in account"));
    try {
        OpenMenusFile();
        LoadSavedMenus();
    } catch (const EHalvoraError&) {
        Dialogs().Warning(QStringLiteral("The saved menus (FM.DAT) are damaged and cannot be "
                                         "opened."));
    }
    std::unique_ptr<TDaysMeals> log;
    try {
        OpenFoodLogFiles(user->UDir);
        log = LoadFoodLog(day);
    } catch (const EHalvoraError&) {
        Dialogs().Warning(QStringLiteral("The food log of %1 is damaged and cannot be opened.")
                              .arg(DateToShortText(day)));
        CloseFoodLogFiles();
        CloseMenusFile();
        return nullptr;
    }
    if (log)
        SyncMealsWithDictionary(*log, MealDictionary());
    else
        log = std::make_unique<TDaysMeals>(WholeDay(day));
    std::unique_ptr<TFoodLogSession> s(new TFoodLogSession(dialogs, std::move(onChanged)));
    TDaysMeals* raw = log.get();
    // The first document is the initial target and shown tab; CloseShown never closes index 0.
    s->fDocs.push_back({raw, std::move(log), false});
    s->fTarget = 0;
    s->fDefaultMeal = 0;
    s->fShownTab = kFirstDocumentTab;
    s->changed();
    return s;
}

// Runs its cleanup only when Close did not finish. Errors are swallowed because a destructor must
// not throw, and unlike Close it commits neither frequent foods nor user collections.
TFoodLogSession::~TFoodLogSession() {
    if (fClosed)
        return;
    try {
        CloseFoodLogFiles();
        CloseMenusFile();
    } catch (const EHalvoraError&) {
    }
}

void TFoodLogSession::changed() {
    if (fOnChanged)
        fOnChanged();
}

// Documents close from the last down, so a removal never shifts an index still to be visited. The
// first one that cannot close stops the loop and returns false with the session still open. With
// ok true, modified documents are saved without asking.
bool TFoodLogSession::Close(bool ok) {
    for (int i = DocumentCount() - 1; i >= 0; --i)
        if (!closeDoc(i, ok))
            return false;
    fClosed = true;
    // Hits are dropped before the files close.
    fHitOrder.clear();
    fHits.clear();
    CloseFoodLogFiles();
    CommitFrequentFoods();
    CloseMenusFile();
    if (UserCollectionsOpen())
        UserDBFManager().CommitAll();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Documents

void TFoodLogSession::append(TDaysMeals* day, std::unique_ptr<TDaysMeals> owned, bool modified) {
    // A newly appended document becomes the target and the shown tab.
    fDocs.push_back({day, std::move(owned), modified});
    SetTarget(DocumentCount() - 1);
}

// Out-of-range indexes are ignored. The default meal is reset to 0 when it does not exist in the
// new target's meals.
void TFoodLogSession::SetTarget(int doc) {
    if (doc < 0 || doc >= DocumentCount())
        return;
    fTarget = doc;
    if (fDefaultMeal < 0 || fDefaultMeal >= static_cast<int>(TargetDocument().Meals.size()))
        fDefaultMeal = 0;
    fShownTab = kFirstDocumentTab + doc;
    fSelected.clear();
    changed();
}

void TFoodLogSession::SetDefaultMeal(int index) {
    if (index >= 0 && index < static_cast<int>(TargetDocument().Meals.size()))
        fDefaultMeal = index;
}

QStringList TFoodLogSession::DefaultMealNames() const {
    QStringList names;
    for (const auto& m : TargetDocument().Meals)
        names << m->MealName;
    return names;
}

QStringList TFoodLogSession::LoggingToEntries() const {
    QStringList entries;
    for (const Doc& d : fDocs)
        entries << docName(*d.Day);
    return entries;
}

QStringList TFoodLogSession::TabTitles() const {
    QStringList titles{QStringLiteral("Favorite Foods"), QStringLiteral("Search Results")};
    for (const Doc& d : fDocs)
        titles << docTitle(*d.Day);
    return titles;
}

QString TFoodLogSession::EnergyHeading() const {
    return Configurator().EnergySystem() == eKJ ? QStringLiteral("Kj") : QStringLiteral("Calories");
}

void TFoodLogSession::ShowTab(int tab) {
    if (tab < 0 || tab >= kFirstDocumentTab + DocumentCount())
        return;
    // Switching tabs forgets the sort column, so the next header click sorts ascending.
    if (tab != fShownTab)
        fSortColumn = -1;
    fShownTab = tab;
    fSelected.clear();
}

// Returns -1 for the favorites and search tabs.
int TFoodLogSession::ShownDocument() const {
    const int d = fShownTab - kFirstDocumentTab;
    return d >= 0 && d < DocumentCount() ? d : -1;
}

int TFoodLogSession::mealIndex(const TDaysMeals& d, const TMeal* m) const {
    for (size_t i = 0; i < d.Meals.size(); ++i)
        if (d.Meals[i].get() == m)
            return static_cast<int>(i);
    return -1;
}

// ---------------------------------------------------------------------------------------------
// Rows

std::vector<TLogRow> TFoodLogSession::Rows(int tab) const {
    // Favorites list only frequent foods marked Showed, and search lists hits in fHitOrder order.
    // A document lists each meal with foods as a header row followed by its foods, then Total and
    // seven nutrient rows. Empty meals are skipped, and if every meal is empty nothing is
    // returned.
    std::vector<TLogRow> rows;
    bool alt = false;
    // Only food rows advance the striping; meal and total rows do not, so the stripes run on
    // across meals.
    auto plain = [&alt] {
        const TRowRole r = alt ? TRowRole::PlainAlt : TRowRole::Plain;
        alt = !alt;
        return r;
    };
    auto foodRow = [&](TFoodItem& f) {
        TLogRow r;
        r.Name = f.Name;
        r.Protein = figure(f.Proteins, 0);
        r.Fats = figure(f.Fats, 0);
        r.Carbs = figure(f.Carbs, 0);
        // A non-finite energy becomes 0 before any kJ conversion.
        r.Energy = figure(energyShown(std::isfinite(f.Energy) ? f.Energy : 0), 0);
        r.Role = plain();
        r.Item = &f;
        rows.push_back(r);
    };
    if (tab == kFavoritesTab) {
        if (TFrequentFoodList* list = FrequentFoodList())
            for (auto& q : *list)
                if (q->Showed)
                    foodRow(*q);
        return rows;
    }
    if (tab == kSearchTab) {
        for (TSFoodItem* h : fHitOrder)
            foodRow(*h);
        return rows;
    }
    const int d = tab - kFirstDocumentTab;
    if (d < 0 || d >= DocumentCount())
        return rows;
    auto comp = [](TLogRow& r, const TDietComp& c) {
        r.Protein = figure(c.P, 0);
        r.Fats = figure(c.F, 0);
        r.Carbs = figure(c.C, 0);
        r.Energy = figure(energyShown(c.Calories), 0);
    };
    TDaysMeals& day = Document(d);
    for (auto& meal : day.Meals) {
        if (meal->WFL.empty())
            continue;
        TLogRow m;
        m.Name = TimeToText(meal->TOD) + QLatin1Char(' ') + meal->MealName;
        TDietComp mc;
        meal->GetDietComp(mc);
        comp(m, mc);
        m.Role = TRowRole::Meal;
        m.Meal = meal.get();
        rows.push_back(m);
        for (auto& f : meal->WFL) {
            TLogRow r;
            r.Name = QStringLiteral("     ") + f->Name;
            r.Quantity = f->GetWeightString();
            comp(r, f->GetDietComp());
            r.Role = plain();
            r.Meal = meal.get();
            r.Food = f.get();
            rows.push_back(r);
        }
    }
    // Prevents a Total row under a document with no logged foods.
    if (rows.empty())
        return rows;
    const TDietComp total = day.GetDietComp();
    TLogRow t;
    t.Name = QStringLiteral("Total");
    comp(t, total);
    t.Role = TRowRole::Total;
    rows.push_back(t);
    const struct {
        const char* label;
        double value;
        const char* unit;
    } nutrients[] = {{"Fiber", total.Fi, " g"},           {"Saturated Fats", total.EN[4], " g"},
                     {"Cholesterol", total.EN[5], " mg"}, {"Total Sugars", total.EN[0], " g"},
                     {"Sodium", total.EN[3], " mg"},      {"Potassium", total.EN[2], " mg"},
                     {"Calcium", total.EN[1], " mg"}};
    for (const auto& n : nutrients) {
        TLogRow r;
        r.Name = QStringLiteral("     ") + QString::fromLatin1(n.label);
        r.Quantity = figure(n.value, 1) + QString::fromLatin1(n.unit);
        r.Role = TRowRole::Nutrient;
        rows.push_back(r);
    }
    return rows;
}

// Applies only when exactly one row is selected. Rows are rebuilt into the caller's vector, so the
// returned pointer lives as long as that vector; an index beyond the rows gives null.
const TLogRow* TFoodLogSession::singleRow(std::vector<TLogRow>& rows) const {
    if (fSelected.size() != 1)
        return nullptr;
    rows = Rows();
    const int i = fSelected[0];
    return i >= 0 && i < static_cast<int>(rows.size()) ? &rows[static_cast<size_t>(i)] : nullptr;
}

TFoodItem* TFoodLogSession::selectedFood() const {
    std::vector<TLogRow> rows;
    const TLogRow* r = singleRow(rows);
    if (!r)
        return nullptr;
    // Document food rows carry Food, favorites and search rows carry Item, and meal headers carry
    // neither.
    return r->Food ? r->Food : r->Item;
}

// ---------------------------------------------------------------------------------------------
// Search

void TFoodLogSession::Find(const QString& text, int categoryChoice) {
    fQuery = text.trimmed();
    // Choice 0 becomes category -1, meaning all categories; choice 3 searches category 2.
    fCategory = categoryChoice - 1;
    rerunSearch(true);
    ShowTab(kSearchTab);
}

void TFoodLogSession::rerunSearch(bool messages) {
    // The pointers are cleared before the hits they point to are destroyed.
    fHitOrder.clear();
    fHits.clear();
    SearchFoods(fHits, fQuery, fCategory, messages);
    // Pointers are taken only after fHits is complete, so no later growth of the vector can move
    // the hits.
    fHitOrder.reserve(fHits.size());
    for (TSFoodItem& h : fHits)
        fHitOrder.push_back(&h);
}

void TFoodLogSession::SortHits(TFoodColumn column) {
    const int c = static_cast<int>(column);
    // A repeat click on the same column flips the direction, and a new column starts ascending.
    fSortDescending = c == fSortColumn ? !fSortDescending : false;
    fSortColumn = c;
    const bool desc = fSortDescending;
    // A stable sort keeps the search ranking among equal values; descending swaps the arguments.
    std::stable_sort(
        fHitOrder.begin(), fHitOrder.end(), [column, desc](const auto* a, const auto* b) {
            return desc ? FoodColumnLess(*b, *a, column) : FoodColumnLess(*a, *b, column);
        });
}

void TFoodLogSession::SortFavorites(TFoodColumn column) {
    const int c = static_cast<int>(column);
    // A repeat click on the same column passes -c, otherwise c; the direction is not stored here.
    SortFrequentFoods(c == fSortColumn ? -c : c);
    fSortColumn = c;
}

// ---------------------------------------------------------------------------------------------
// Enabling

bool TFoodLogSession::Enabled(TLogCommand command) const {
    const int shown = ShownDocument();
    const bool logTab = shown >= 0 && !Document(shown).IsMenu();
    const bool menuTab = shown >= 0 && Document(shown).IsMenu();
    const bool room = DocumentCount() < kMaxDocuments;
    std::vector<TLogRow> rows;
    // The row is looked up once; hit is set only on the search tab.
    const TLogRow* row = singleRow(rows);
    const TSFoodItem* hit =
        fShownTab == kSearchTab && row ? dynamic_cast<const TSFoodItem*>(row->Item) : nullptr;
    switch (command) {
    case TLogCommand::OpenLog:
    case TLogCommand::NewMenu:
    case TLogCommand::OpenMenu:
        return room;
    case TLogCommand::SaveLog:
    case TLogCommand::LogNotes:
        return logTab;
    case TLogCommand::EditLogCopy:
        return logTab && room;
    case TLogCommand::CloseLog:
        // Index 0, the log opened with the session, cannot be closed.
        return logTab && shown > 0;
    case TLogCommand::SaveMenu:
    case TLogCommand::MenuOptions:
    case TLogCommand::CloseMenu:
    case TLogCommand::DeleteMenu:
        return menuTab;
    case TLogCommand::EditMenuCopy:
        return menuTab && room;
    case TLogCommand::NewFood:
    case TLogCommand::Tips:
        return true;
    case TLogCommand::EditFood:
    case TLogCommand::DeleteFood:
        return hit && userFoodOf(*hit);
    case TLogCommand::EditFoodCopy:
        // Any hit that is not a shared recipe can be copied, user food or not.
        return hit && !hit->SharedRecepta();
    case TLogCommand::CopyItem:
    case TLogCommand::RemoveItem:
        return shown >= 0 && row && row->Meal;
    case TLogCommand::PasteItem:
        return shown >= 0 && !clipboard().Empty();
    case TLogCommand::EditItem:
        return shown >= 0 && row && row->Food;
    case TLogCommand::AddFavorite: {
        if (!row || fShownTab == kFavoritesTab)
            return false;
        const TFoodItem* food = row->Food ? row->Food : row->Item;
        if (!food)
            return false;
        const TFrequentFood* q = shownFavorite(*food);
        // Allowed when the food is not a frequent food at all, or is one that is not shown.
        return !q || !q->Showed;
    }
    case TLogCommand::DeleteFavorite:
        return fShownTab == kFavoritesTab && row;
    case TLogCommand::LogFood:
    case TLogCommand::QuickLog:
        return (fShownTab == kFavoritesTab || fShownTab == kSearchTab) && row;
    case TLogCommand::Print:
        return shown >= 0;
    }
    return false;
}

// Builds one entry per unit of the stored form of the selected food, in unit order. Quantities
// that are not finite and positive print as 1, formatted to 2 decimals.
QStringList TFoodLogSession::QuickLogEntries() const {
    QStringList entries;
    if (!Enabled(TLogCommand::QuickLog))
        return entries;
    const TFoodItem& food = StoredFood(*selectedFood());
    for (const auto& w : food.Weights)
        entries << QStringLiteral("Log ") +
                       FormatNumber(std::isfinite(w.Quant) && w.Quant > 0 ? w.Quant : 1, 2) +
                       QLatin1Char(' ') + w.Name;
    return entries;
}

// ---------------------------------------------------------------------------------------------
// Logs and menus

void TFoodLogSession::OpenLog() {
    if (!Enabled(TLogCommand::OpenLog))
        return;
    const std::optional<double> chosen = fDialogs.OpenLogDay();
    if (!chosen)
        return;
    const int day = WholeDay(*chosen);
    // Logs are compared by whole day; menus are skipped.
    for (const Doc& d : fDocs)
        if (!d.Day->IsMenu() && WholeDay(d.Day->ForDate) == day) {
            Dialogs().Warning(QStringLiteral("You have already opened this food log!"));
            return;
        }
    std::unique_ptr<TDaysMeals> log;
    try {
        log = LoadFoodLog(day);
    } catch (const EHalvoraError&) {
        Dialogs().Warning(QStringLiteral("The food log of %1 is damaged and cannot be opened.")
                              .arg(DateToShortText(day)));
        return;
    }
    // A day with no saved log opens as an empty log.
    if (!log)
        log = std::make_unique<TDaysMeals>(day);
    SyncMealsWithDictionary(*log, MealDictionary());
    TDaysMeals* raw = log.get();
    append(raw, std::move(log), false);
}

// A menu is saved and the menus file committed. A new menu the document owns is handed to the
// saved-menu list, after which the document keeps only its raw Day pointer and later saves do not
// push it again.
bool TFoodLogSession::saveDoc(int i) {
    Doc& d = fDocs[static_cast<size_t>(i)];
    TDaysMeals& day = *d.Day;
    try {
        if (!day.IsMenu()) {
            SaveFoodLog(day);
        } else {
            SaveMenu(day);
            CommitMenusFile();
            if (d.Owned && SavedMenus())
                SavedMenus()->push_back(std::move(d.Owned));
        }
    } catch (const EHalvoraError&) {
        Dialogs().Warning(QStringLiteral("%1 could not be saved. Your changes are kept; try "
                                         "saving again.")
                              .arg(docTitle(day)));
        // Modified stays true, so closing will ask again.
        return false;
    }
    d.Modified = false;
    return true;
}

bool TFoodLogSession::SaveShown() {
    const int shown = ShownDocument();
    if (shown < 0)
        return false;
    return saveDoc(shown);
}

void TFoodLogSession::EditCopyOfShown() {
    const int shown = ShownDocument();
    if (shown < 0 || DocumentCount() >= kMaxDocuments)
        return;
    const TDaysMeals& source = Document(shown);
    // The copy is always a menu. If the options dialog is cancelled, the copy is destroyed unused.
    auto copy = TDaysMeals::CopyAsMenu(source);
    copy->MenuName = source.IsMenu()
                         ? QStringLiteral("A Copy of ") + source.MenuName
                         : QStringLiteral("A Copy of Food Log ") + DateToShortText(source.ForDate);
    if (!fDialogs.MenuOptions(*copy))
        return;
    TDaysMeals* raw = copy.get();
    append(raw, std::move(copy), true);
}

void TFoodLogSession::LogNotes() {
    if (!Enabled(TLogCommand::LogNotes))
        return;
    const int shown = ShownDocument();
    // Log notes reuse the menu options dialog on the log itself.
    if (fDialogs.MenuOptions(Document(shown)))
        fDocs[static_cast<size_t>(shown)].Modified = true;
}

void TFoodLogSession::MenuOptions() {
    if (!Enabled(TLogCommand::MenuOptions))
        return;
    const int shown = ShownDocument();
    if (fDialogs.MenuOptions(Document(shown)))
        fDocs[static_cast<size_t>(shown)].Modified = true;
}

void TFoodLogSession::removeDoc(int i) {
    // Removing the document destroys an owned log or menu. The target falls back to the first
    // document and the shown tab to its tab; with no documents left, only the target and selection
    // are reset.
    fDocs.erase(fDocs.begin() + i);
    fTarget = 0;
    fSelected.clear();
    if (fDocs.empty())
        return;
    if (fDefaultMeal < 0 || fDefaultMeal >= static_cast<int>(TargetDocument().Meals.size()))
        fDefaultMeal = 0;
    fShownTab = kFirstDocumentTab;
    fSelected.clear();
}

// With ok true, a modified document is saved without asking, and a failed save keeps it and
// returns false. When saving is declined for a saved menu borrowed from the saved list, the file
// copy is restored. Other declined changes are simply dropped with the document.
bool TFoodLogSession::closeDoc(int i, bool ok) {
    Doc& d = fDocs[static_cast<size_t>(i)];
    if (d.Modified) {
        const TDaysMeals& day = *d.Day;
        const bool save =
            ok || Dialogs().Question(docTitle(day) +
                                     QStringLiteral(" is not saved. Do you want to save it now?"));
        if (save) {
            if (!saveDoc(i))
                return false;
        } else if (day.IsMenu() && day.MID != -1 && !d.Owned) {
            // Reloading destroys the changed object: the document lets go of it first.
            const TDaysMeals& borrowed = day;
            removeDoc(i);
            try {
                ReloadMenu(borrowed);
            } catch (const EHalvoraError&) {
                Dialogs().Warning(QStringLiteral("The saved menu %1 is damaged and cannot be "
                                                 "read again.")
                                      .arg(borrowed.MenuName));
            }
            return true;
        }
    }
    removeDoc(i);
    return true;
}

void TFoodLogSession::CloseShown() {
    const int shown = ShownDocument();
    // Covers the favorites and search tabs (-1) and the first document (0).
    if (shown <= 0)
        return;
    if (closeDoc(shown, false))
        changed();
}

void TFoodLogSession::NewMenu() {
    if (!Enabled(TLogCommand::NewMenu))
        return;
    // A menu has no day; 0.0 is passed as its date.
    auto menu = std::make_unique<TDaysMeals>(0.0);
    menu->MenuName = QStringLiteral("New Menu");
    if (!fDialogs.MenuOptions(*menu))
        return;
    TDaysMeals* raw = menu.get();
    append(raw, std::move(menu), true);
}

void TFoodLogSession::OpenMenu() {
    if (!Enabled(TLogCommand::OpenMenu))
        return;
    // The dialog's menu is not owned by the session, so it is appended with no owner.
    TDaysMeals* menu = fDialogs.OpenMenu();
    if (!menu)
        return;
    for (const Doc& d : fDocs)
        if (d.Day == menu || (d.Day->IsMenu() && d.Day->MID != -1 && d.Day->MID == menu->MID)) {
            Dialogs().Warning(QStringLiteral("You have already opened this menu!"));
            return;
        }
    SyncMealsWithDictionary(*menu, MealDictionary());
    append(menu, nullptr, false);
}

void TFoodLogSession::DeleteShownMenu() {
    if (!Enabled(TLogCommand::DeleteMenu))
        return;
    const int shown = ShownDocument();
    TDaysMeals* menu = fDocs[static_cast<size_t>(shown)].Day;
    if (!Dialogs().Question(QStringLiteral("Do you really want to delete ") + menu->MenuName +
                            QStringLiteral("?")))
        return;
    // A saved menu borrowed from the list is deleted from the file and committed first; on failure
    // the document stays open.
    if (menu->MID != -1 && !fDocs[static_cast<size_t>(shown)].Owned) {
        try {
            DeleteMenu(*menu);
            CommitMenusFile();
        } catch (const EHalvoraError&) {
            Dialogs().Warning(
                QStringLiteral("The menu %1 could not be deleted.").arg(menu->MenuName));
            return;
        }
        // The document goes before the list entry, because erasing the entry destroys the menu the
        // document points at.
        removeDoc(shown);
        if (TMenuList* list = SavedMenus())
            std::erase_if(*list, [menu](const auto& m) { return m.get() == menu; });
    } else {
        // An unsaved or owned menu only needs its document removed, which frees an owned one.
        removeDoc(shown);
    }
    changed();
}

// ---------------------------------------------------------------------------------------------
// Foods of the database

void TFoodLogSession::NewFood() {
    fDialogs.NewFood();
}

void TFoodLogSession::EditFood() {
    if (!Enabled(TLogCommand::EditFood))
        return;
    auto* hit = dynamic_cast<TSFoodItem*>(selectedFood());
    // After a successful edit, the search runs again because the food's name or values may have
    // changed.
    if (fDialogs.EditFood(*userFoodOf(*hit))) {
        rerunSearch(true);
        ShowTab(kSearchTab);
    }
}

void TFoodLogSession::EditFoodCopy() {
    if (!Enabled(TLogCommand::EditFoodCopy))
        return;
    TFoodList* list = UserFoodsCategory();
    if (!list)
        return;
    auto* hit = dynamic_cast<TSFoodItem*>(selectedFood());
    std::unique_ptr<TUserFood> copy;
    // A user food is copied whole; any other hit is copied through its TFoodItem part only.
    if (const TUserFood* own = userFoodOf(*hit))
        copy = std::make_unique<TUserFood>(*own);
    else
        copy = std::make_unique<TUserFood>(static_cast<const TFoodItem&>(*hit));
    // The copy gets FID -1 and a prefixed name, and is added to the user-foods category before the
    // editor opens.
    copy->FID = -1;
    copy->Name = QStringLiteral("A Copy of ") + hit->Name;
    // The category list owns the copy; a cancelled editor takes it out again.
    TUserFood* raw = copy.get();
    list->FList.push_back(std::move(copy));
    if (!fDialogs.EditFood(*raw)) {
        // Hits may stand for the copy (a search run meanwhile): they go before it does.
        fHitOrder.clear();
        fHits.clear();
        std::erase_if(list->FList, [raw](const auto& f) { return f.get() == raw; });
        // The search runs again, without messages, only if there was a query.
        if (!fQuery.isEmpty())
            rerunSearch(false);
    }
}

void TFoodLogSession::DeleteFood() {
    if (!Enabled(TLogCommand::DeleteFood))
        return;
    auto* hit = dynamic_cast<TSFoodItem*>(selectedFood());
    TUserFood* food = userFoodOf(*hit);
    if (!Dialogs().Question(QStringLiteral("Do you really want to delete ") + food->Name +
                            QStringLiteral("?")))
        return;
    // The food is deleted from storage first, then the hits are dropped, then the category entry
    // is erased, which destroys the object.
    DeleteUserFood(*food);
    fHitOrder.clear();
    fHits.clear(); // the hits point at the food
    if (TFoodList* list = UserFoodsCategory())
        std::erase_if(list->FList, [food](const auto& f) { return f.get() == food; });
    rerunSearch(false);
    ShowTab(kSearchTab);
}

// ---------------------------------------------------------------------------------------------
// Logged foods and meals

void TFoodLogSession::CopyItem() {
    if (!Enabled(TLogCommand::CopyItem))
        return;
    std::vector<TLogRow> rows;
    const TLogRow* row = singleRow(rows);
    clipboard().Clear();
    // The clipboard holds copies, so it stays valid after the source row is removed or its
    // document closed; Enabled guarantees the row and its meal exist.
    if (row->Food)
        clipboard().Food = std::make_unique<TWFoodItem>(*row->Food);
    else
        clipboard().Meal = std::make_unique<TMeal>(*row->Meal);
}

// A cancelled dialog may still have changed the meals, so the document is marked only when
// MealsChanged says so.
void TFoodLogSession::markAfterDialog(int doc, bool mealsChanged) {
    if (mealsChanged) {
        fDocs[static_cast<size_t>(doc)].Modified = true;
        changed();
    }
}

void TFoodLogSession::PasteItem() {
    if (!Enabled(TLogCommand::PasteItem))
        return;
    const int shown = ShownDocument();
    TDaysMeals& day = Document(shown);
    // Only the target document shares fDefaultMeal with the dialog; other documents get a local
    // copy so the target's default is left alone.
    const bool isTarget = shown == fTarget;
    if (clipboard().Food) {
        TWFoodItem copy(*clipboard().Food);
        int meal = fDefaultMeal;
        TServingEdit edit(copy, TServingMode::Log, &day, isTarget ? &fDefaultMeal : &meal);
        TWFoodItem* logged = fDialogs.LogFood(edit);
        if (!logged) {
            markAfterDialog(shown, edit.MealsChanged());
            return;
        }
        // Use is counted only when the food was actually logged.
        CountFoodUse(static_cast<const TFoodItem&>(*logged));
    } else {
        const TMeal& source = *clipboard().Meal;
        // A pasted meal merges its food copies into the meal of the same name, created if missing.
        TMeal* meal = receivingMeal(day, source);
        for (const auto& f : source.WFL)
            meal->WFL.push_back(std::make_unique<TWFoodItem>(*f));
        if (isTarget)
            fDefaultMeal = mealIndex(day, meal);
    }
    fDocs[static_cast<size_t>(shown)].Modified = true;
    fSelected.clear();
    changed();
}

void TFoodLogSession::RemoveItem() {
    if (!Enabled(TLogCommand::RemoveItem))
        return;
    std::vector<TLogRow> rows;
    const TLogRow* row = singleRow(rows);
    if (row->Food) {
        // Enabled guarantees the row and its meal exist, so the food is removed from its own meal
        // without further checks.
        std::erase_if(row->Meal->WFL, [f = row->Food](const auto& p) { return p.get() == f; });
    } else {
        // One key would otherwise drop a whole meal.
        if (!Dialogs().Question(QStringLiteral("Do you really want to remove all foods of ") +
                                row->Meal->MealName + QStringLiteral("?")))
            return;
        // The meal itself stays; only its foods go.
        row->Meal->WFL.clear();
    }
    fDocs[static_cast<size_t>(ShownDocument())].Modified = true;
    fSelected.clear();
    changed();
}

void TFoodLogSession::EditItem() {
    if (!Enabled(TLogCommand::EditItem))
        return;
    std::vector<TLogRow> rows;
    const TLogRow* row = singleRow(rows);
    // The food and its meal are kept by identity: the dialog may re-sort the meals.
    TMeal* ownMeal = row->Meal;
    TWFoodItem* original = row->Food;
    const int shown = ShownDocument();
    TDaysMeals& day = Document(shown);
    const bool isTarget = shown == fTarget;
    TWFoodItem copy(*original);
    int meal = fDefaultMeal;
    int* defaultMeal = isTarget ? &fDefaultMeal : &meal;
    // The default meal is restored on cancel, since ChooseMeal and the dialog may move it.
    const int before = fDefaultMeal;
    TServingEdit edit(copy, TServingMode::Log, &day, defaultMeal);
    // The dialog starts on the meal that holds the food.
    edit.ChooseMeal(mealIndex(day, ownMeal));
    TWFoodItem* logged = fDialogs.LogFood(edit);
    if (!logged) {
        if (isTarget)
            fDefaultMeal = before;
        markAfterDialog(shown, edit.MealsChanged());
        return;
    }
    // The dialog logged the edited copy as a new item, so the original is now removed. Moving the
    // last food into its slot does not keep the order of that meal's foods.
    auto& foods = ownMeal->WFL;
    for (size_t i = 0; i < foods.size(); ++i)
        if (foods[i].get() == original) {
            foods[i] = std::move(foods.back());
            foods.pop_back();
            break;
        }
    fDocs[static_cast<size_t>(shown)].Modified = true;
    fSelected.clear();
    changed();
}

void TFoodLogSession::AddFavorite() {
    if (!Enabled(TLogCommand::AddFavorite))
        return;
    // The favorites tab is shown afterwards, so the result is visible.
    AddToFavorites(static_cast<const TFoodItem&>(*selectedFood()));
    ShowTab(kFavoritesTab);
}

void TFoodLogSession::DeleteFavorite() {
    if (!Enabled(TLogCommand::DeleteFavorite))
        return;
    auto* q = dynamic_cast<TFrequentFood*>(selectedFood());
    if (!q || !Dialogs().Question(QStringLiteral("Do you really want to delete ") + q->Name +
                                  QStringLiteral("?")))
        return;
    // Deleted from storage first, then erased from the list, which destroys the object; the
    // selection is cleared because row indexes shift.
    DeleteFrequentFood(*q);
    if (TFrequentFoodList* list = FrequentFoodList())
        std::erase_if(*list, [q](const auto& p) { return p.get() == q; });
    fSelected.clear();
}

void TFoodLogSession::LogFood() {
    if (!Enabled(TLogCommand::LogFood))
        return;
    TFoodItem* food = selectedFood();
    // Unit 0 is the food's first unit, or grams when it has none.
    auto item = MakeLoggedFood(*food, 0);
    TServingEdit edit(*item, TServingMode::Log, &TargetDocument(), &fDefaultMeal);
    TWFoodItem* logged = fDialogs.LogFood(edit);
    if (!logged) {
        markAfterDialog(fTarget, edit.MealsChanged());
        return;
    }
    // Frequent foods raise their own usage; other foods are counted through CountFoodUse.
    if (auto* q = dynamic_cast<TFrequentFood*>(food))
        IncreaseUsage(*q);
    else
        CountFoodUse(*food);
    fDocs[static_cast<size_t>(fTarget)].Modified = true;
    ShowTab(kFirstDocumentTab + fTarget);
    changed();
}

// Logs straight into the target's default meal without a dialog. The unit is checked against the
// stored food's units, and at least one meal must exist.
void TFoodLogSession::QuickLog(int unit) {
    if (!Enabled(TLogCommand::QuickLog))
        return;
    TFoodItem* food = selectedFood();
    if (unit < 0 || unit >= static_cast<int>(StoredFood(*food).Weights.size()))
        return;
    TDaysMeals& target = TargetDocument();
    if (target.Meals.empty()) {
        Dialogs().Warning(QStringLiteral("Add a meal to log the food into."));
        return;
    }
    // A stale default meal falls back to the first meal.
    if (fDefaultMeal < 0 || fDefaultMeal >= static_cast<int>(target.Meals.size()))
        fDefaultMeal = 0;
    target.Meals[static_cast<size_t>(fDefaultMeal)]->WFL.push_back(MakeLoggedFood(*food, unit));
    fDocs[static_cast<size_t>(fTarget)].Modified = true;
    ShowTab(kFirstDocumentTab + fTarget);
    changed();
}

// Copies every food of document x into the same-named meals of y, creating missing meals; x is
// left unchanged. Indexes that are equal or out of range do nothing.
void TFoodLogSession::Merge(int x, int y) {
    if (x == y || x < 0 || y < 0 || x >= DocumentCount() || y >= DocumentCount())
        return;
    TDaysMeals& from = Document(x);
    TDaysMeals& into = Document(y);
    TMeal* last = nullptr;
    for (const auto& meal : from.Meals) {
        if (meal->WFL.empty())
            continue;
        last = receivingMeal(into, *meal);
        for (const auto& f : meal->WFL)
            last->WFL.push_back(std::make_unique<TWFoodItem>(*f));
    }
    fDocs[static_cast<size_t>(y)].Modified = true;
    ShowTab(kFirstDocumentTab + y);
    // When y is the target, the default meal becomes the last meal that received foods.
    if (y == fTarget && last)
        fDefaultMeal = mealIndex(into, last);
    changed();
}
