/*
 * Tests the XML forms of the stored payloads: day records (TCalStat), weigh-ins, diet goals and
 * weight goals. The tests cover round trips through CopyToXML and CopyFromXML, which attributes
 * get left out, how old, empty or damaged attributes are read back, and the refusal to write
 * non-finite numbers. A payload is written with CopyToXML, saved to text, parsed again with
 * XMLNode::CreateFromBytes and read into a fresh object.
 */
#include "energy/CalorieStat.h"
#include "energy/DietGoalStat.h"
#include "energy/WeightStat.h"
#include "storage/Errors.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {
// Parses literal XML text into a node for CopyFromXML.
std::unique_ptr<XMLNode> parse(const char* text) {
    return XMLNode::CreateFromBytes(QByteArray(text));
}
} // namespace

TEST(PayloadForms, DayRecordWritesOnlyWhatItMust) {
    TCalStat s;
    s.P = 10;
    s.F = 5;
    s.C = 20;
    // Because E equals the value derived from the macros (4 x 30 + 9 x 5 = 165), it is left out of
    // the XML.
    s.E = 165; // equals 4 x (P + C) + 9 x F
    s.AC = 1.5f;
    s.PW = 70.25;
    auto x = s.CopyToXML();
    EXPECT_EQ(x->Name, QStringLiteral("SCal"));
    EXPECT_EQ(x->FindAttr(QStringLiteral("E")), nullptr);
    // O is also absent while every EN entry is zero.
    EXPECT_EQ(x->FindAttr(QStringLiteral("O")), nullptr);
    EXPECT_EQ(x->GetAttrS(QStringLiteral("CKG")), QStringLiteral("7700"));
    QStringList keys;
    for (const auto& a : x->Attrs)
        keys << a.Key;
    // CKG is written even though it was never set, holding the 7700 default, and the attributes
    // keep this fixed order.
    EXPECT_EQ(keys.join(','), QStringLiteral("P,F,C,A,Fi,AC,PW,CKG"));

    // 170 no longer matches 165, so E must now be written, and a nonzero EN entry brings O in.
    s.E = 170;
    s.EN[3] = 0.5;
    s.SECE.push_back({0.5, QStringLiteral("Running, 6 mph"), 9.8f, 30, 0});
    x = s.CopyToXML();
    // O lists the six EN entries joined by colons.
    EXPECT_EQ(x->GetAttrS(QStringLiteral("O")), QStringLiteral("0:0:0:0.5:0:0"));
    TCalStat back;
    // The round trip goes through saved text, so attribute values must survive text formatting.
    back.CopyFromXML(*XMLNode::CreateFromBytes(x->SaveToText()));
    EXPECT_DOUBLE_EQ(back.E, 170);
    EXPECT_FLOAT_EQ(back.AC, 1.5f);
    EXPECT_DOUBLE_EQ(back.PW, 70.25);
    EXPECT_EQ(back.EN[3], 0.5);
    ASSERT_EQ(back.SECE.size(), 1u);
    EXPECT_EQ(back.SECE[0].secName, QStringLiteral("Running, 6 mph"));
    EXPECT_EQ(back.SECE[0].secDUR, 30);
}

// Reads legacy and damaged XML; each case lists the expected E, PW, AC and CalsPerKg.
TEST(PayloadForms, DayRecordReadsOldAndDamagedForms) {
    const struct {
        const char* text;
        double e, pw;
        float ac;
        int ckg;
    } cases[] = {
        {"<SCal P=\"10\" F=\"5\" C=\"20\" A=\"0\" AC=\"1.4\" PW=\"70\"></SCal>", 165, 70, 1.4f,
         7700},
        {"<SCal P=\"1\" F=\"1\" C=\"1\" A=\"1\" AC=\"0\" PW=\"-1\" CKG=\"0\"></SCal>", 24, -1, 0,
         7700},
        {"<SCal E=\"5\" P=\"0\" F=\"0\" C=\"0\" A=\"0\" AC=\"1\" PW=\"1\" CKG=\"-9\"></SCal>", 5, 1,
         1, 7700},
        {"<SCal E=\"5\" P=\"0\" F=\"0\" C=\"0\" A=\"0\" AC=\"1\" PW=\"1\" CKG=\"\"></SCal>", 5, 1,
         1, 7700},
        {"<SCal E=\"5\" P=\"0\" F=\"0\" C=\"0\" A=\"0\" AC=\"1\" PW=\"1\" CKG=\"5000\"></SCal>", 5,
         1, 1, 5000},
        // Missing attributes and impossible numbers still give finite values.
        {"<SCal></SCal>", 0, -1, 0, 7700},
        {"<SCal E=\"Nan\" P=\"+Inf\" AC=\"1e300\" PW=\"bad\"></SCal>", 0, 0, 0, 7700},
    };
    for (const auto& c : cases) {
        TCalStat s;
        s.CopyFromXML(*parse(c.text));
        EXPECT_DOUBLE_EQ(s.E, c.e) << c.text;
        EXPECT_DOUBLE_EQ(s.PW, c.pw) << c.text;
        EXPECT_FLOAT_EQ(s.AC, c.ac) << c.text;
        EXPECT_EQ(s.CalsPerKg, c.ckg) << c.text;
    }
}

// A weigh-in writes only W until body fat or the restart flag is set; RCE true is written as "-1",
// an empty BFP reads back as -1, and a missing W throws EInvalidXMLFile.
TEST(PayloadForms, WeighIn) {
    TWeightStat w;
    w.Weight = 80;
    auto x = w.CopyToXML();
    EXPECT_EQ(x->Attrs.size(), 1u); // no BFP, no RCE
    w.BodyFatPerc = 25;
    w.RestartCalorieEstimations = true;
    x = w.CopyToXML();
    EXPECT_EQ(x->GetAttrS(QStringLiteral("RCE")), QStringLiteral("-1"));
    TWeightStat back;
    back.CopyFromXML(*x);
    EXPECT_FLOAT_EQ(back.BodyFatPerc, 25);
    EXPECT_TRUE(back.RestartCalorieEstimations);

    back.CopyFromXML(*parse("<SWeight W=\"60\" BFP=\"\" RCE=\"False\"></SWeight>"));
    EXPECT_FLOAT_EQ(back.BodyFatPerc, -1);
    EXPECT_FALSE(back.RestartCalorieEstimations);
    EXPECT_THROW(back.CopyFromXML(*parse("<SWeight BFP=\"20\"></SWeight>")), EInvalidXMLFile);
}

// Diet constraints and weight goals survive a round trip; reading kLose back as 0 pins that
// constant's stored value.
TEST(PayloadForms, Goals) {
    TDietCompStat d;
    d.DietCompList.push_back({TDietConstraint::kProtein, TDietConstraint::kAtLeast, 2.2,
                              TDietConstraint::kGramsPerKg, 5});
    d.DietCompList.push_back(
        {TDietConstraint::kFats, TDietConstraint::kAtMost, 30, TDietConstraint::kPercent, 5});
    TDietCompStat back;
    back.CopyFromXML(*XMLNode::CreateFromBytes(d.CopyToXML()->SaveToText()));
    ASSERT_EQ(back.DietCompList.size(), 2u);
    EXPECT_EQ(back.DietCompList[1].Qualifier, TDietConstraint::kAtMost);
    EXPECT_DOUBLE_EQ(back.DietCompList[0].Quantity, 2.2);

    TWeightGoalStat g;
    g.WeightGoal = TWeightGoalStat::kLose;
    g.TargetWeight = 72.5;
    g.TargetDate = 46000;
    TWeightGoalStat gb;
    gb.CopyFromXML(*g.CopyToXML());
    EXPECT_EQ(gb.WeightGoal, 0);
    EXPECT_DOUBLE_EQ(gb.TargetDate, 46000);
    // A weight goal without its other attributes is rejected with EInvalidXMLFile.
    EXPECT_THROW(gb.CopyFromXML(*parse("<SWeightGoal TargetWeight=\"1\"></SWeightGoal>")),
                 EInvalidXMLFile);
}

// Non-finite values in a day record never reach the XML as text: an infinite PW is written as -1,
// and a NaN EN entry leaves O out entirely.
TEST(PayloadForms, NothingNonFiniteIsStored) {
    TCalStat s;
    s.E = std::nan("");
    s.P = std::numeric_limits<double>::infinity();
    s.PW = -std::numeric_limits<double>::infinity();
    s.AC = std::numeric_limits<float>::quiet_NaN();
    s.EN[2] = std::nan("");
    auto x = s.CopyToXML();
    for (const auto& a : x->Attrs)
        EXPECT_FALSE(a.Value.contains(QStringLiteral("Inf")) ||
                     a.Value.contains(QStringLiteral("Nan")))
            << a.Key.toStdString();
    EXPECT_DOUBLE_EQ(x->GetAttrF(QStringLiteral("PW")), -1);
    EXPECT_EQ(x->FindAttr(QStringLiteral("O")), nullptr);
}
