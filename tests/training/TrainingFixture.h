// A logged-in account with a small exercise dictionary: one exercise of every measure.
#pragma once

#include "TestAccount.h"
#include "base/DataFolder.h"
#include "storage/XMLDatabase.h"
#include "storage/XMLUtil.h"
#include "training/ExerciseDictionary.h"
#include "training/PersonalRecords.h"

namespace TrainingIDs {
inline constexpr qint32 kBench = 21;   // weight
inline constexpr qint32 kPullUp = 22;  // repetitions
inline constexpr qint32 kCurl = 23;    // weight, unilateral
inline constexpr qint32 kPlank = 24;   // time
inline constexpr qint32 kRun = 25;     // distance and time
inline constexpr qint32 kThrow = 26;   // distance
inline constexpr qint32 kStretch = 27; // not classified
inline constexpr qint32 kUnknown = 99; // not in the dictionary
} // namespace TrainingIDs

// Writes the exercise dictionary into the logged-in account's data folder and loads it, then frees
// it before the account is torn down.
class TrainingTest : public LoggedInTest {
protected:
    void SetUp() override {
        LoggedInTest::SetUp();
        // The file must exist before LoadExerciseDictionary reads it.
        WriteDictionary();
        LoadExerciseDictionary();
    }
    void TearDown() override {
        // Teardown runs in the reverse order of SetUp: the dictionary goes before the account.
        FreeExerciseDictionary();
        LoggedInTest::TearDown();
    }

    static void WriteDictionary() {
        using namespace TrainingIDs;
        // Each exercise becomes an XML record keyed by its id in GDDB.DAT, under the exercise
        // signature and saved with the account's data password.
        XMLDB db(GetDataFolder() + QStringLiteral("GDDB.DAT"), kExerciseSignature);
        const struct {
            qint32 id;
            const char* name;
            TDM tdm;
            TLat lat;
        } drills[] = {
            {kBench, "Bench Press", tdmWeight, tlBilateral},
            {kPullUp, "Pull Up", tdmReps, tlBilateral},
            {kCurl, "Curl", tdmWeight, tlUnilateral},
            {kPlank, "Plank", tdmTime, tlBilateral},
            {kRun, "Run", tdmDistanceTime, tlBilateral},
            {kThrow, "Throw", tdmDistance, tlBilateral},
            {kStretch, "Stretch", tdmNone, tlBilateral},
        };
        for (const auto& d : drills) {
            TDrill x;
            x.Name = QString::fromLatin1(d.name);
            x.DrillTDM = d.tdm;
            x.Lat = d.lat;
            db.Save(DrillToXML(x), d.id, 0, GetDataPassword());
        }
        db.Close();
    }

    // Personal record of an exercise: load text in the given unit, reps, day and side; an empty
    // load gives a reps-only record, as for Pull Up.
    static TDrillPR weightPR(qint32 did, const char* load, int reps, double day,
                             TWeightType unit = tdtKG, TLimb limb = lBiLateral) {
        TDrillPR pr;
        pr.DrillID = did;
        pr.PRWeight.Quant = QString::fromLatin1(load);
        pr.PRWeight.WMetric = unit;
        pr.PRReps = reps;
        pr.PRDate = day;
        pr.PRLimb = limb;
        return pr;
    }
};
