// Fuzzes the readers of the stored food forms (food, logged food, day, frequent food) and the
// arithmetic on what they read: no crash, and every figure computed from a stored food finite.
#include "FuzzDocument.h"
#include "nutrition/FoodXML.h"
#include "nutrition/FrequentFoods.h"
#include "storage/Errors.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {

void requireFinite(double v) {
    if (!std::isfinite(v))
        std::abort();
}

void requireFinite(const TDietComp& d) {
    for (double v : {d.P, d.F, d.C, d.A, d.G, d.Fi, d.Calories})
        requireFinite(v);
    for (double v : d.EN)
        requireFinite(v);
}

void requireFinite(const TFoodItem& f) {
    for (double v : {f.Energy, f.Proteins, f.Fats, f.Carbs, f.Alcohol, f.Fiber})
        requireFinite(v);
    for (double v : f.EN)
        requireFinite(v);
}

// A food as the screens use it: recomputed when it is a recipe, then logged in every unit, in
// grams and with indexes on both sides of its units.
void exerciseFood(TFoodItem& f) {
    f.DietCompRecalc();
    requireFinite(f);
    TWFoodItem logged(f);
    const int units = static_cast<int>(f.Weights.size());
    for (int i = -1; i <= units + 1; ++i) {
        logged.WIndex = i;
        logged.WModifier = 1.5;
        requireFinite(logged.GetDietComp());
        (void)logged.GetWeightString();
    }
}

void exerciseLogged(TWFoodItem& w) {
    requireFinite(w.GetDietComp());
    const TWFoodItem copy(w);
    requireFinite(copy.GetDietComp());
    exerciseFood(w);
    requireFinite(w.GetDietComp());
}

template <typename Read, typename Use> void tryForm(const XMLNode& n, Read read, Use use) {
    try {
        auto item = read(n);
        use(*item);
    } catch (const EHalvoraError&) {
        // A form that misses what it requires is refused; that is not a fault.
    }
}

void readAll(const XMLNode& n) {
    tryForm(n, FoodFromXML, [](TFoodItem& f) {
        exerciseFood(f);
        // What was read can be written and read again.
        auto again = FoodFromXML(*FoodToXML(f));
        exerciseFood(*again);
    });
    tryForm(n, WFoodFromXML, [](TWFoodItem& w) {
        exerciseLogged(w);
        auto again = WFoodFromXML(*WFoodToXML(w));
        requireFinite(again->GetDietComp());
    });
    tryForm(n, FrequentFoodFromXML, [](TFrequentFood& q) {
        if (q.UsageCount < 1)
            std::abort();
        exerciseFood(q);
        auto again = FrequentFoodFromXML(*FrequentFoodToXML(q));
        requireFinite(*again);
    });
    tryForm(n, DayFromXML, [](TDaysMeals& d) {
        requireFinite(d.GetDietComp());
        for (const auto& meal : d.Meals)
            for (const auto& food : meal->WFL)
                exerciseLogged(*food);
        requireFinite(d.GetDietComp());
        d.SortMealsByTime();
        auto menu = TDaysMeals::CopyAsMenu(d);
        requireFinite(menu->GetDietComp());
        auto again = DayFromXML(*DayToXML(*menu));
        requireFinite(again->GetDietComp());
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzDocumentNodes(data, size, [](XMLNode& node) { readAll(node); });
}
