#include "energy/EnergyCollections.h"

#include "energy/CalorieStat.h"
#include "energy/DietGoalStat.h"
#include "energy/WeightStat.h"
#include "storage/PData.h"

namespace {
template <class T> std::unique_ptr<TDBD> make() {
    return std::make_unique<T>();
}
} // namespace

void RegisterEnergyCollections() {
    RegisterCollectionPayload(111, make<TWeightStat>);
    RegisterCollectionPayload(112, make<TCalStat>);
    RegisterCollectionPayload(113, make<TDietCompStat>);
    RegisterCollectionPayload(114, make<TWeightGoalStat>);
}
