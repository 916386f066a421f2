// The calorie-burn calculator without widgets: what a person burns doing an activity, for an
// average person or for given physical attributes. Nothing is stored.
#pragma once

#include "base/HeightEntry.h"

#include <QString>
#include <optional>

struct TCalBurnInput {
    bool AveragePerson = true;
    QString MET;
    QString Minutes;
    // The attributes, read only for a specified person.
    QString Weight; // in the shown unit, as the weight field holds it
    THeightText Height;
    QString Age;
    int Sex = 0; // 0 male, 1 female
    // The body fat box's text; the "Don't know" item means no body fat.
    QString BodyFat;
};

// The results, both empty when nothing can be shown.
struct TCalBurnResult {
    QString Burned;
    QString Extra;
    bool Shown() const { return !Burned.isEmpty(); }
};

// The body fat box's only item.
QString CalBurnUnknownBodyFat();
// The two result captions under the configured energy unit.
QString CalBurnBurnedCaption();
QString CalBurnExtraCaption();

// burned = M x D x r and extra = max(M - 1.2, 0) x D x r in the configured unit, whole numbers,
// with r = 1 for the average person, otherwise the person's RMR / 1440. Nothing unless the MET
// value is a number from 0.9 to 23 and the duration an integer from 1 to 1440; for a specified
// person also a weight of 30 to 600 kg, an age of 10 to 100, a height of 50 to 250 cm and a body
// fat of 1 to 60 % when one is typed.
TCalBurnResult CalculateCalorieBurn(const TCalBurnInput& in);
// The height check whose message the screen shows when a height field is left.
std::optional<THeightProblem> CalBurnHeightProblem(const THeightText& height);
