/*
 * Registers one payload factory for each collection id from 111 to 117, covering the weight,
 * energy, diet-goal, weight-goal, measurement, phase and recovery payload types, and then installs
 * the phase flags.
 */
#include "energy/EnergyCollections.h"

#include "energy/CalorieStat.h"
#include "energy/DietGoalStat.h"
#include "energy/MeasureStat.h"
#include "energy/PhasesStat.h"
#include "energy/RecoveryStat.h"
#include "energy/WeightStat.h"
#include "storage/PData.h"

namespace {
// Factory that returns a default-constructed payload of type T.
template <class T> std::unique_ptr<TDBD> make() {
    return std::make_unique<T>();
}
} // namespace

void RegisterEnergyCollections() {
    RegisterCollectionPayload(111, make<TWeightStat>);
    RegisterCollectionPayload(112, make<TCalStat>);
    RegisterCollectionPayload(113, make<TDietCompStat>);
    RegisterCollectionPayload(114, make<TWeightGoalStat>);
    RegisterCollectionPayload(115, make<TMeasureStat>);
    RegisterCollectionPayload(116, make<TPhaseStat>);
    RegisterCollectionPayload(117, make<TRecoveryStat>);
    InstallPhaseFlags();
}
