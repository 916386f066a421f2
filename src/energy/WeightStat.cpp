/*
 * Converts one weigh-in to and from an XML node with the attributes W, BFP and RCE. It also moves
 * weigh-ins between collection 111 and an editable list of TWeightData. CopyWeighIns loads each
 * stored record into that list. ReplaceWeighIns deletes every stored record, saves one record per
 * list entry under its date, and then commits. The list helpers match entries by WholeDay, so two
 * dates on the same day count as the same entry.
 */
#include "energy/WeightStat.h"

#include "storage/DateTime.h"

#include <algorithm>

void TWeightStat::CopyFromXML(const XMLNode& x) {
    Weight = x.GetAttrF(QStringLiteral("W"));
    const QString bfp = x.GetAttrS(QStringLiteral("BFP")).trimmed();
    // A missing or blank BFP attribute becomes -1, which means no body fat was reported. CopyToXML
    // writes BFP only when the value is not -1, so a missing value stays missing after a save and
    // reload.
    BodyFatPerc = bfp.isEmpty() ? -1.0f : ToSingle(ParseXMLFloat(bfp));
    const QString rce = x.GetAttrS(QStringLiteral("RCE")).trimmed();
    // CopyToXML writes RCE only when it is true, so a missing or empty attribute reads as false.
    RestartCalorieEstimations = !rce.isEmpty() && TextToBool(rce);
}

std::unique_ptr<XMLNode> TWeightStat::CopyToXML() {
    auto x = std::make_unique<XMLNode>(QStringLiteral("SWeight"));
    x->AddAttrF(QStringLiteral("W"), Weight);
    if (BodyFatPerc != -1.0f)
        x->AddAttrF(QStringLiteral("BFP"), BodyFatPerc);
    if (RestartCalorieEstimations)
        x->AddAttr(QStringLiteral("RCE"), BoolToText(true));
    return x;
}

TWeighInList CopyWeighIns() {
    TWeighInList list;
    for (const auto& r : Collection(111)) {
        r->Load();
        const TWeightStat* w = r->Data<TWeightStat>();
        list.push_back({w->Weight, w->BodyFatPerc, r->IDDate, w->RestartCalorieEstimations});
    }
    return list;
}

void ReplaceWeighIns(const TWeighInList& list) {
    auto& stored = Collection(111);
    // The loop ends only because DeleteCollectionRecord takes each record out of stored. Each pass
    // deletes the last record by its date.
    while (!stored.empty())
        DeleteCollectionRecord(111, stored.back()->IDDate);
    for (const TWeightData& d : list) {
        auto w = std::make_unique<TWeightStat>();
        w->Weight = d.Weight;
        w->BodyFatPerc = d.BodyFatPerc;
        w->RestartCalorieEstimations = d.RestartCalorieEstimations;
        AddCollectionRecord(std::move(w), 111, d.WeighInDate)->Save();
    }
    // The commit runs once, after every record of the new list has been saved.
    UserDBFManager().CommitAll();
}

TWeightData* FindWeighIn(TWeighInList& list, double day) {
    const int d = WholeDay(day);
    for (TWeightData& w : list)
        if (WholeDay(w.WeighInDate) == d)
            return &w;
    return nullptr;
}

bool DeleteWeighIn(TWeighInList& list, double day) {
    const int d = WholeDay(day);
    const auto it = std::find_if(list.begin(), list.end(), [d](const TWeightData& w) {
        return WholeDay(w.WeighInDate) == d;
    });
    if (it == list.end())
        return false;
    // Only the first entry of that day is removed; any later duplicate stays.
    list.erase(it);
    return true;
}

void SortWeighIns(TWeighInList& list, bool ascending) {
    // A stable sort keeps same-day entries in their current relative order, because the comparison
    // looks only at whole days.
    std::stable_sort(list.begin(), list.end(),
                     [ascending](const TWeightData& a, const TWeightData& b) {
                         return ascending ? WholeDay(a.WeighInDate) < WholeDay(b.WeighInDate)
                                          : WholeDay(a.WeighInDate) > WholeDay(b.WeighInDate);
                     });
}
