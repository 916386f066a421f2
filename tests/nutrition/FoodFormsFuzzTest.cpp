// Inputs found by the fuzz target of the stored food forms, kept so that they stay mended.
#include "TestSupport.h"
#include "nutrition/FoodXML.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {
std::unique_ptr<XMLNode> fixture(const char* name) {
    const QByteArray bytes =
        ReadFileBytes(QStringLiteral(HALVORA_TEST_FIXTURES) + QStringLiteral("/fuzz_foodforms/") +
                      QString::fromLatin1(name));
    if (bytes.isEmpty())
        throw std::runtime_error("missing fixture");
    return XMLNode::CreateFromBytes(bytes);
}
} // namespace

// A logged food of 1e300 grams of a food of 1e300 kcal per 100 g: both values are finite, their
// product is not.
TEST(FoodFormsFuzz, HugeStoredValuesComputeFiniteFigures) {
    const auto doc = fixture("huge-values.txt");
    ASSERT_TRUE(doc);
    const auto w = WFoodFromXML(*doc);
    const TDietComp d = w->GetDietComp();
    for (double v : {d.Calories, d.G, d.P})
        EXPECT_TRUE(std::isfinite(v)) << v;
}
