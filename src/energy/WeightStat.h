// The bodyweight log of the logged-in account: one weigh-in per day (collection 111).
#pragma once

#include "storage/PData.h"

#include <vector>

class TWeightStat : public TDBD {
public:
    void CopyFromXML(const XMLNode& x) override;
    std::unique_ptr<XMLNode> CopyToXML() override;

    double Weight = 0;
    // -1 when not reported.
    float BodyFatPerc = -1;
    bool RestartCalorieEstimations = false;
};

// The bodyweight screen's editable copy of one weigh-in.
struct TWeightData {
    double Weight = 0;
    float BodyFatPerc = -1;
    double WeighInDate = 0;
    bool RestartCalorieEstimations = false;
};
using TWeighInList = std::vector<TWeightData>;

// A working copy of every stored weigh-in, oldest first.
TWeighInList CopyWeighIns();
// Replaces every stored weigh-in by the working list and commits the record files.
void ReplaceWeighIns(const TWeighInList& list);
// The entry of a day, or none.
TWeightData* FindWeighIn(TWeighInList& list, double day);
// Removes the entry of a day; false when there was none.
bool DeleteWeighIn(TWeighInList& list, double day);
void SortWeighIns(TWeighInList& list, bool ascending);
