/*
 * Keeps the frequent foods as a list held in memory and mirrored record by record in FF.DAT in the
 * user's folder. LoadFrequentFoods reads every record once, keeps each record id as FID, and
 * orders the list by usage count. Later changes update the list and save the changed entry at
 * once. CountFoodUse and AddToFavorites find an entry by upper-cased name and then either raise
 * its count or mark it shown, or append a new entry. The list must be loaded before counting or
 * adding, or those calls throw.
 */
#include "nutrition/FrequentFoods.h"

#include "nutrition/FoodDatabase.h"
#include "nutrition/FoodXML.h"
#include "nutrition/Recipes.h"
#include "storage/Errors.h"
#include "storage/RecordFile.h"
#include "storage/XMLUtil.h"

#include <QDir>
#include <algorithm>
#include <climits>

namespace {

// A use that makes a food one of the favourites by itself: the 11th.
constexpr int kShownAfterUses = 10;

TRecordFile gFile(643332, "frequent foods");
std::unique_ptr<TFrequentFoodList> gList;

// Throws rather than returning a null list, so the counting and adding calls fail loudly when the
// list is not loaded.
TFrequentFoodList& list() {
    if (!gList)
        throw EInternalError(QStringLiteral("The frequent foods are not loaded"));
    return *gList;
}

// Maps FindFrequentFood's -1 to null. It dereferences gList without checking, so callers reach it
// only after list() has succeeded.
TFrequentFood* entryOf(int index) {
    return index < 0 ? nullptr : (*gList)[static_cast<size_t>(index)].get();
}

} // namespace

TFrequentFood::TFrequentFood(const TFoodItem& food) : TFoodItem(food) {}

// Each change is written to the file immediately.
void TFrequentFood::Update(const TFoodItem& food) {
    CopyFoodFrom(food);
    SaveFrequentFood(*this);
}

std::unique_ptr<XMLNode> FrequentFoodToXML(const TFrequentFood& q) {
    auto x = std::make_unique<XMLNode>(QStringLiteral("FFood"));
    WriteFoodForm(q, *x);
    x->AddAttrI(QStringLiteral("UsageCount"), q.UsageCount);
    x->AddAttr(QStringLiteral("Showed"), BoolToText(q.Showed));
    return x;
}

std::unique_ptr<TFrequentFood> FrequentFoodFromXML(const XMLNode& n) {
    auto q = std::make_unique<TFrequentFood>();
    ReadFoodForm(n, *q);
    // A count is at least 1; a damaged one must not make the search rank (minus the count)
    // or the next increment overflow.
    q->UsageCount = std::max(1, n.GetAttrI(QStringLiteral("UsageCount")));
    q->Showed = TextToBool(n.GetAttrSL(QStringLiteral("Showed")), false);
    return q;
}

// ---------------------------------------------------------------------------------------------

void OpenFrequentFoodsFile(const QString& userFolder) {
    gFile.Open(QDir(userFolder).filePath(QStringLiteral("FF.DAT")));
}

void CloseFrequentFoodsFile() {
    gFile.Close();
}

void DiscardFrequentFoodsFile() {
    gFile.Discard();
}

bool FrequentFoodsFileOpen() {
    return gFile.IsOpen();
}

void CommitFrequentFoods() {
    gFile.Commit();
}

void LoadFrequentFoods() {
    if (gList)
        return;
    // The list is built locally and installed only once every record has parsed. A record that
    // throws therefore leaves nothing loaded, and a later call reads the file again.
    auto loaded = std::make_unique<TFrequentFoodList>();
    gFile.ForEachRecord([&loaded](qint32 id, const XMLNode& doc) {
        auto q = FrequentFoodFromXML(doc);
        q->FID = id;
        loaded->push_back(std::move(q));
    });
    gList = std::move(loaded);
    SortFrequentFoodsByUsage();
}

void FreeFrequentFoods() {
    gList.reset();
}

TFrequentFoodList* FrequentFoodList() {
    return gList.get();
}

void SaveFrequentFood(TFrequentFood& q) {
    gFile.SaveRecord(q.FID, FrequentFoodToXML(q));
}

void DeleteFrequentFood(TFrequentFood& q) {
    gFile.DeleteRecord(q.FID);
}

// Searches linearly by upper-cased name and returns the first match. It returns -1 when the list
// is not loaded or the name is not found.
int FindFrequentFood(const TFoodItem& food) {
    if (!gList)
        return -1;
    const QString& name = food.UpperName();
    for (size_t i = 0; i < gList->size(); ++i)
        if ((*gList)[i]->UpperName() == name)
            return static_cast<int>(i);
    return -1;
}

// For example, the count going from 10 to 11 sets Showed, and the count stops at INT_MAX. The list
// is re-sorted after saving so the entry moves up past those it now outranks. The sort is stable,
// so equal counts keep their order.
void IncreaseUsage(TFrequentFood& q) {
    if (q.UsageCount < INT_MAX)
        ++q.UsageCount;
    if (q.UsageCount > kShownAfterUses)
        q.Showed = true;
    SaveFrequentFood(q);
    SortFrequentFoodsByUsage();
}

namespace {
// The new entry goes to the end of the list without any re-sorting.
TFrequentFood& appendEntry(const TFoodItem& hit, bool shown) {
    TFrequentFoodList& l = list();
    auto q = std::make_unique<TFrequentFood>(hit);
    q->Showed = shown;
    SaveFrequentFood(*q);
    l.push_back(std::move(q));
    return *l.back();
}
} // namespace

void CountFoodUse(const TSFoodItem& hit) {
    CountFoodUse(static_cast<const TFoodItem&>(hit));
}

void CountFoodUse(const TFoodItem& hit) {
    // Called only for its throw, so an unloaded list aborts before anything is saved.
    list();
    if (TFrequentFood* q = entryOf(FindFrequentFood(hit)))
        IncreaseUsage(*q);
    else
        appendEntry(hit, false);
}

void AddToFavorites(const TSFoodItem& hit) {
    AddToFavorites(static_cast<const TFoodItem&>(hit));
}

void AddToFavorites(const TFoodItem& hit) {
    list();
    if (TFrequentFood* q = entryOf(FindFrequentFood(hit))) {
        q->Showed = true;
        SaveFrequentFood(*q);
        SortFrequentFoodsByUsage();
    } else {
        appendEntry(hit, true);
    }
}

void SortFrequentFoods(int key) {
    static const TFoodColumn columns[] = {TFoodColumn::Name, TFoodColumn::Protein,
                                          TFoodColumn::Fats, TFoodColumn::Carbs,
                                          TFoodColumn::Energy};
    if (!gList || key < -4 || key > 4)
        return;
    // The key's absolute value picks the column and its sign picks the direction. For example, -2
    // sorts by fats descending and 3 by carbs ascending, while keys outside -4..4 leave the list
    // unchanged.
    const TFoodColumn column = columns[key < 0 ? -key : key];
    const bool descending = key < 0 && column != TFoodColumn::Name;
    std::stable_sort(gList->begin(), gList->end(), [&](const auto& a, const auto& b) {
        // Descending order swaps the comparison's arguments instead of negating its result, so the
        // stable sort keeps ties in their existing order.
        return descending ? FoodColumnLess(*b, *a, column) : FoodColumnLess(*a, *b, column);
    });
}

void SortFrequentFoodsByUsage() {
    if (!gList)
        return;
    std::stable_sort(gList->begin(), gList->end(),
                     [](const auto& a, const auto& b) { return a->UsageCount > b->UsageCount; });
}

void UpgradeFrequentFoods() {
    if (!gList)
        return;
    // Only entries whose extra nutrients are all zero are refilled from the database, and an entry
    // is saved only when the fill reports success.
    for (const auto& q : *gList)
        if (NutrientsAllZero(q->EN) && FillStoredFoodFromDatabase(*q, true))
            SaveFrequentFood(*q);
}
