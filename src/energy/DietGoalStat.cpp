/*
 * Reads and writes weight-goal and diet-composition records as XML attributes and decides on which
 * days a weight goal applies. The free helpers pick the record in force by date from collections
 * 114 and 113 and load it before returning its payload.
 */
#include "energy/DietGoalStat.h"

#include "storage/DateTime.h"

void TWeightGoalStat::CopyFromXML(const XMLNode& x) {
    // The attribute names must match the ones CopyToXML writes.
    WeightGoal = x.GetAttrI(QStringLiteral("WeightGoalType"));
    TargetWeight = x.GetAttrF(QStringLiteral("TargetWeight"));
    TargetDate = x.GetAttrF(QStringLiteral("TargetDate"));
}

std::unique_ptr<XMLNode> TWeightGoalStat::CopyToXML() {
    auto x = std::make_unique<XMLNode>(QStringLiteral("SWeightGoal"));
    x->AddAttrI(QStringLiteral("WeightGoalType"), WeightGoal);
    x->AddAttrF(QStringLiteral("TargetWeight"), TargetWeight);
    x->AddAttrF(QStringLiteral("TargetDate"), TargetDate);
    return x;
}

double TWeightGoalStat::AdoptionDay() const {
    // A record without a parent counts as adopted on day 0, so the adoption check never excludes
    // it.
    return Parent ? Parent->IDDate : 0;
}

bool TWeightGoalStat::GoalActive() const {
    // Checks today, not a given day; a lose or gain goal whose target date is today still counts
    // as active.
    return WeightGoal == kMaintain || Clock::Today() <= WholeDay(TargetDate);
}

bool TWeightGoalStat::GoalActiveDate(double d) const {
    const int day = WholeDay(d);
    // A goal adopted after d does not apply to d, even a maintenance goal.
    if (WholeDay(AdoptionDay()) > day)
        return false;
    return WeightGoal == kMaintain || day <= WholeDay(TargetDate);
}

void TDietCompStat::CopyFromXML(const XMLNode& x) {
    // Cleared first, so reading a record twice does not append duplicates; children with other
    // names are ignored.
    DietCompList.clear();
    for (const auto& c : x.Children) {
        if (c->Name != QLatin1String("Constraint"))
            continue;
        TDietConstraint k;
        k.Nutrient = c->GetAttrI(QStringLiteral("Nutrient"));
        k.Qualifier = c->GetAttrI(QStringLiteral("Qualifier"));
        k.Quantity = c->GetAttrF(QStringLiteral("Quantity"));
        k.Measurement = c->GetAttrI(QStringLiteral("Measurement"));
        k.ErrorAllowance = c->GetAttrF(QStringLiteral("ErrorAllowance"));
        DietCompList.push_back(k);
    }
}

std::unique_ptr<XMLNode> TDietCompStat::CopyToXML() {
    auto x = std::make_unique<XMLNode>(QStringLiteral("SDietComp"));
    for (const TDietConstraint& k : DietCompList) {
        XMLNode* c = x->AddNode(QStringLiteral("Constraint"));
        c->AddAttrI(QStringLiteral("Nutrient"), k.Nutrient);
        c->AddAttrI(QStringLiteral("Qualifier"), k.Qualifier);
        c->AddAttrF(QStringLiteral("Quantity"), k.Quantity);
        c->AddAttrI(QStringLiteral("Measurement"), k.Measurement);
        c->AddAttrF(QStringLiteral("ErrorAllowance"), k.ErrorAllowance);
    }
    return x;
}

namespace {
template <class T> T* loadedAt(qint32 id, int index) {
    // A negative index means there is no record; Load is not guarded here, so its exceptions reach
    // the caller.
    if (index < 0)
        return nullptr;
    TDBC* r = Collection(id)[index].get();
    r->Load();
    return r->Data<T>();
}
} // namespace

TWeightGoalStat* GetCurrentWeightGoal() {
    return loadedAt<TWeightGoalStat>(114, LastCollectionIndexOnOrBefore(114, Clock::Today()));
}

TWeightGoalStat* GetWeightGoalInForce(double d) {
    // Walks back from the newest record dated on or before d and skips goals that ended before d.
    for (int i = LastCollectionIndexOnOrBefore(114, d); i >= 0; --i) {
        TWeightGoalStat* g = loadedAt<TWeightGoalStat>(114, i);
        if (g && g->GoalActiveDate(d))
            return g;
    }
    return nullptr;
}

TDietCompStat* GetDietGoalsOn(double d) {
    return loadedAt<TDietCompStat>(113, LastCollectionIndexOnOrBefore(113, d));
}

TDietCompStat* GetLatestDietGoals() {
    // An empty collection gives index -1 and therefore null.
    return loadedAt<TDietCompStat>(113, static_cast<int>(Collection(113).size()) - 1);
}
