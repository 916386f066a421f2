// The body logs of a demonstration account: a phase for every block of the plan, monthly
// circumference measurements that follow the weight and the training, and the morning recovery
// questionnaire on most days. Kept as working lists and stored once through the logs' own
// replace routines.
#pragma once

#include "energy/MeasureStat.h"
#include "energy/PhasesStat.h"
#include "energy/RecoveryStat.h"
#include "startup/DemoDraws.h"
#include "startup/DemoTraining.h"

#include <array>

class TDemoBody {
public:
    // metric: lengths taken in centimetres and objectives written in kilograms (else inches and
    // pounds).
    TDemoBody(TDemoDraws& draw, bool female, bool metric, double startWeightKg);

    // A phase for a block of the plan from start to end (days): its goal (the weight goal's
    // kind), the weight at its start and the weight it aims for.
    void Phase(double start, double end, int goal, double fromKg, double targetKg);
    // Takes the measurements when the month's turn has come (the first Sunday of a month).
    // strength: the lifts' working loads over where they started.
    void Measure(double day, double weightKg, double strength);
    // Answers the recovery questionnaire on about three days in five, after the day before.
    void Recover(double day, const TDemoTrainingDay& yesterday, bool cutting);
    // Replaces the three stored logs by the lists.
    void Save();

    int Measurements() const { return static_cast<int>(fMeasurements.size()); }
    int Phases() const { return static_cast<int>(fPhases.size()); }
    int RecoveryDays() const { return static_cast<int>(fRecoveries.size()); }

private:
    double length(double cm);

    TDemoDraws& fDraw;
    bool fMetric;
    double fStartWeight;
    // The person's lengths at the start, cm, in the order of TMeasureStat::Values.
    std::array<double, TMeasureStat::kValueCount> fBase{};
    int fMeasuredMonth = -1;
    TMeasureList fMeasurements;
    TPhaseList fPhases;
    TRecoveryList fRecoveries;
};
