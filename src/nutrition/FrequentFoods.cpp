#include "nutrition/FrequentFoods.h"

#include "nutrition/FoodDatabase.h"
#include "nutrition/FoodXML.h"
#include "nutrition/Recipes.h"
#include "storage/Errors.h"
#include "storage/XMLDatabase.h"
#include "storage/XMLUtil.h"

#include <QDir>
#include <algorithm>
#include <climits>

namespace {

constexpr qint32 kSignature = 643332;
constexpr qint32 kFirstRecord = 10;
constexpr qint32 kLastRecord = 2147483642;
// A use that makes a food one of the favourites by itself: the 11th.
constexpr int kShownAfterUses = 10;

std::unique_ptr<XMLDB> gFile;
std::unique_ptr<TFrequentFoodList> gList;

XMLDB& file() {
    if (!gFile)
        throw EInternalError(QStringLiteral("The frequent foods file is not open"));
    return *gFile;
}

TFrequentFoodList& list() {
    if (!gList)
        throw EInternalError(QStringLiteral("The frequent foods are not loaded"));
    return *gList;
}

TFrequentFood* entryOf(int index) {
    return index < 0 ? nullptr : (*gList)[static_cast<size_t>(index)].get();
}

} // namespace

TFrequentFood::TFrequentFood(const TFoodItem& food) : TFoodItem(food) {}

void TFrequentFood::Update(const TFoodItem& food) {
    if (&food != this) {
        CopyValuesFrom(food);
        Weights = food.Weights;
        Recepta = food.Recepta ? std::make_unique<TRecepta>(*food.Recepta) : nullptr;
    }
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
    CloseFrequentFoodsFile();
    gFile =
        std::make_unique<XMLDB>(QDir(userFolder).filePath(QStringLiteral("FF.DAT")), kSignature);
}

void CloseFrequentFoodsFile() {
    if (!gFile)
        return;
    // Released even when the commit fails: the error still reaches the caller.
    const std::unique_ptr<XMLDB> db = std::move(gFile);
    db->Close();
}

bool FrequentFoodsFileOpen() {
    return gFile != nullptr;
}

void CommitFrequentFoods() {
    if (!gFile)
        return;
    gFile->Commit();
    gFile->FreeComitted();
}

void LoadFrequentFoods() {
    if (gList)
        return;
    XMLDB& db = file();
    auto loaded = std::make_unique<TFrequentFoodList>();
    for (int i = 0; i < db.Count(); ++i) {
        const XMLHandle& h = db.Handle(i);
        // Only the newest record of a number counts.
        if (h.hXMLID < kFirstRecord || db.FindXMLHandle(h.hXMLID, h.hXMLDate) != i)
            continue;
        const qint32 id = h.hXMLID;
        const XMLNode* doc = db.Load(id, h.hXMLDate, GetDataPassword());
        if (!doc)
            continue;
        auto q = FrequentFoodFromXML(*doc);
        q->FID = id;
        loaded->push_back(std::move(q));
    }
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
    XMLDB& db = file();
    const qint32 id = q.FID == -1 ? db.GetFreeID(kFirstRecord, kLastRecord) : q.FID;
    db.Save(FrequentFoodToXML(q), id, 0, GetDataPassword());
    q.FID = id;
}

void DeleteFrequentFood(TFrequentFood& q) {
    if (q.FID == -1)
        return;
    file().Delete(q.FID, 0);
    q.FID = -1;
}

int FindFrequentFood(const TFoodItem& food) {
    if (!gList)
        return -1;
    const QString& name = food.UpperName();
    for (size_t i = 0; i < gList->size(); ++i)
        if ((*gList)[i]->UpperName() == name)
            return static_cast<int>(i);
    return -1;
}

void IncreaseUsage(TFrequentFood& q) {
    if (q.UsageCount < INT_MAX)
        ++q.UsageCount;
    if (q.UsageCount > kShownAfterUses)
        q.Showed = true;
    SaveFrequentFood(q);
    SortFrequentFoodsByUsage();
}

namespace {
// The food a search hit stands for, with its own units and recipe.
const TFoodItem& hitFood(const TSFoodItem& hit) {
    return hit.Original ? *hit.Original : hit;
}

TFrequentFood& appendEntry(const TSFoodItem& hit, bool shown) {
    TFrequentFoodList& l = list();
    auto q = std::make_unique<TFrequentFood>(hitFood(hit));
    q->Showed = shown;
    SaveFrequentFood(*q);
    l.push_back(std::move(q));
    return *l.back();
}
} // namespace

void CountFoodUse(const TSFoodItem& hit) {
    list();
    if (TFrequentFood* q = entryOf(FindFrequentFood(hit)))
        IncreaseUsage(*q);
    else
        appendEntry(hit, false);
}

void AddToFavorites(const TSFoodItem& hit) {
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
    const TFoodColumn column = columns[key < 0 ? -key : key];
    const bool descending = key < 0 && column != TFoodColumn::Name;
    std::stable_sort(gList->begin(), gList->end(), [&](const auto& a, const auto& b) {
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
    for (const auto& q : *gList)
        if (NutrientsAllZero(q->EN) && FillStoredFoodFromDatabase(*q, true))
            SaveFrequentFood(*q);
}
