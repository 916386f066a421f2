// The bodyweight log of the logged-in account: one weigh-in per day (collection 111).
#pragma once

#include "storage/PData.h"

class TWeightStat : public TDBD {
public:
    void CopyFromXML(const XMLNode& x) override;
    std::unique_ptr<XMLNode> CopyToXML() override;

    double Weight = 0;
    // -1 when not reported.
    float BodyFatPerc = -1;
    bool RestartCalorieEstimations = false;
};
