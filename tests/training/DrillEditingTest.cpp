/*
 * Tests the exercise editor logic: checking and applying the editor fields, the preview page, and
 * the classification selector. The fixture gives each test its own data folder. It loads the
 * dictionary and opens the exercise file before each test, then closes and frees them in reverse
 * order afterwards. add stores a drill and lists it, so the name checks treat that drill's name as
 * taken.
 */
#include "training/DrillEditing.h"
#include "TestSupport.h"
#include "reports/WorkoutReport.h"

#include <gtest/gtest.h>

namespace {

class DrillEditingTest : public ::testing::Test {
protected:
    TempDataFolder data;

    void SetUp() override {
        LoadExerciseDictionary();
        OpenExerciseFile();
    }
    void TearDown() override {
        CloseExerciseFile();
        FreeExerciseDictionary();
    }

    // SaveExercise gives the drill its DID before AddExercise takes ownership. The returned
    // pointer is the listed object. The measure defaults to tdmWeight.
    TDrill* add(const QString& name, TDM tdm = tdmWeight) {
        auto d = std::make_unique<TDrill>();
        d->Name = name;
        d->DrillTDM = tdm;
        SaveExercise(*d);
        return AddExercise(std::move(d));
    }
};

// Every field other than Name and Measure keeps its default.
TDrillEditorFields fields(const QString& name, int measure) {
    TDrillEditorFields f;
    f.Name = name;
    f.Measure = measure;
    return f;
}

} // namespace

// Each case gives a name, a measure, the DID being edited, and the expected message and focus. The
// name is checked first, so "" with valid measure 0 still reports the name. Measures -1 and 5 are
// refused, while 0 and 4 pass. "bench  press " differs from "Bench Press" only in case and spaces,
// yet still clashes unless the DID is bench's own. An empty message with Focus None means the
// check passed.
TEST_F(DrillEditingTest, OkChecksNameThenMeasureThenDuplicates) {
    TDrill* bench = add(QStringLiteral("Bench Press"));
    const struct {
        const char* name;
        int measure;
        qint32 did;
        const char* message;
        TDrillEditorFocus focus;
    } cases[] = {
        {"", 0, -1, "Please, enter a name for the exercise", TDrillEditorFocus::Name},
        {"   ", -1, -1, "Please, enter a name for the exercise", TDrillEditorFocus::Name},
        {"Squat", -1, -1, "Please, classify the exercise according to how it is measured",
         TDrillEditorFocus::Measure},
        {"Squat", 5, -1, "Please, classify the exercise according to how it is measured",
         TDrillEditorFocus::Measure},
        {"bench  press ", 0, -1, "This exercise has been already added to the dictionary!",
         TDrillEditorFocus::Name},
        {"Bench Press", 0, bench->DID, "", TDrillEditorFocus::None},
        {"Squat", 4, -1, "", TDrillEditorFocus::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TDrillEditorCheck r =
            CheckDrillEditor(fields(QString::fromUtf8(c.name), c.measure), c.did);
        EXPECT_EQ(r.Message, QString::fromUtf8(c.message));
        EXPECT_EQ(r.Focus, c.focus);
    }
    // A deleted exercise's name is free again.
    DeleteExercise(*bench);
    // Once bench is deleted, the same name checked for a new exercise (DID -1) passes.
    EXPECT_TRUE(CheckDrillEditor(fields(QStringLiteral("Bench Press"), 0), -1).Passed());
}

// A default drill maps to Measure -1 and Unilateral false. Applying the fields keeps DID 77. It
// trims Name, ShorterName, Muscles and Equipment, but stores Movement (as TOM), UD2 and
// Instructions exactly as typed. Measure 1 becomes tdmReps and Unilateral becomes tlUnilateral,
// and both map back unchanged.
TEST_F(DrillEditingTest, FieldsRoundTripAndOnlySomeTextsAreTrimmed) {
    TDrill d;
    d.DID = 77;
    TDrillEditorFields f = DrillEditorFieldsOf(d);
    EXPECT_EQ(f.Measure, -1);
    EXPECT_FALSE(f.Unilateral);
    f.Name = QStringLiteral("  Lunge ");
    f.ShorterName = QStringLiteral(" Lng ");
    f.Muscles = QStringLiteral(" Quads ");
    f.Equipment = QStringLiteral(" Dumbbells ");
    f.Movement = QStringLiteral(" Push ");
    f.UD2 = QStringLiteral(" b ");
    f.Instructions = QStringLiteral(" Step\nforward ");
    f.Image = QStringLiteral("/img/lunge.png");
    f.Measure = 1;
    f.Unilateral = true;
    ApplyDrillEditor(f, d);
    EXPECT_EQ(d.DID, 77);
    EXPECT_EQ(d.Name, QStringLiteral("Lunge"));
    EXPECT_EQ(d.ShorterName, QStringLiteral("Lng"));
    EXPECT_EQ(d.Muscles, QStringLiteral("Quads"));
    EXPECT_EQ(d.Equipment, QStringLiteral("Dumbbells"));
    EXPECT_EQ(d.TOM, QStringLiteral(" Push "));
    EXPECT_EQ(d.UD2, QStringLiteral(" b "));
    EXPECT_EQ(d.Instructions, QStringLiteral(" Step\nforward "));
    EXPECT_EQ(d.DrillTDM, tdmReps);
    EXPECT_EQ(d.Lat, tlUnilateral);
    const TDrillEditorFields back = DrillEditorFieldsOf(d);
    EXPECT_EQ(back.Measure, 1);
    EXPECT_TRUE(back.Unilateral);
    EXPECT_EQ(back.Image, f.Image);
}

TEST_F(DrillEditingTest, PreviewEscapesTextsAndShowsNAWithoutImage) {
    TDrill d;
    d.Name = QStringLiteral("Curl <b>&</b>");
    d.ShorterName = QStringLiteral("C\"url");
    d.Muscles = QStringLiteral("Biceps");
    d.TOM = QStringLiteral("<script>x</script>");
    d.UD3 = QStringLiteral("v3");
    d.Instructions = QStringLiteral("Up\nDown");
    // With the option off, the full name fills the name cell.
    const QString page = ExercisePreviewReport(d, false).Html();
    EXPECT_TRUE(page.contains(QStringLiteral("<td>Curl &lt;b&gt;&amp;&lt;/b&gt;</td>")));
    EXPECT_FALSE(page.contains(QStringLiteral("<script>")));
    EXPECT_TRUE(page.contains(QStringLiteral("<td>Muscles: Biceps<br>Mov. Type: "
                                             "&lt;script&gt;x&lt;/script&gt;<br>User Defined #3: "
                                             "v3<br>Instructions: Up<br>Down</td>")));
    // A drill with no image shows an N/A cell and no img tag.
    EXPECT_TRUE(page.contains(QStringLiteral("<td>N/A</td>")));
    EXPECT_FALSE(page.contains(QStringLiteral("<img")));

    // The shorter name only with the option, and only when there is one.
    EXPECT_TRUE(ExercisePreviewReport(d, true).Html().contains(QStringLiteral("<td>C&quot;url</td>")));
    // With the shorter name cleared, the option falls back to the full name.
    d.ShorterName.clear();
    d.URLImage = QStringLiteral("/pics/a\"b.png");
    const QString withImage = ExercisePreviewReport(d, true).Html();
    EXPECT_TRUE(withImage.contains(QStringLiteral("<td>Curl &lt;b&gt;")));
    // The image path is escaped inside the src attribute as well, with " becoming &quot;.
    EXPECT_TRUE(withImage.contains(QStringLiteral("<img src=\"/pics/a&quot;b.png\">")));
}

// Adding joins with ", ", and adding to an empty result gives the item alone. Removing drops a
// middle, first or only item together with its separator. An absent item or an empty item leaves
// the text as it was.
TEST(DrillSelectorResult, AddsAndRemovesItems) {
    EXPECT_EQ(SelectorResultAdd(QString(), QStringLiteral("Chest")), QStringLiteral("Chest"));
    EXPECT_EQ(SelectorResultAdd(QStringLiteral("Chest"), QStringLiteral("Back")),
              QStringLiteral("Chest, Back"));
    const struct {
        const char* result;
        const char* item;
        const char* after;
    } cases[] = {
        {"Chest, Back, Legs", "Back", "Chest, Legs"},
        {"Chest, Back", "Chest", "Back"},
        {"Chest", "Chest", ""},
        {"Chest, Back", "Legs", "Chest, Back"},
        {"Chest, Back", "", "Chest, Back"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SelectorResultRemove(QString::fromUtf8(c.result), QString::fromUtf8(c.item)),
                  QString::fromUtf8(c.after))
            << c.result << " - " << c.item;
}

TEST_F(DrillEditingTest, SelectorRefusesAnEmptyNameAndStoresItsList) {
    // A name of spaces only counts as empty and is refused.
    EXPECT_EQ(CheckSelector(QStringLiteral("  ")),
              QStringLiteral("Please, provide a classification name"));
    EXPECT_TRUE(CheckSelector(QStringLiteral("Grip")).isEmpty());
    TDClass* muscles = FindClassification(11);
    ASSERT_NE(muscles, nullptr);
    // Classification 11 keeps its name, but its list is still stored.
    ApplySelector(*muscles, QStringLiteral("Renamed"), {QStringLiteral("Chest")});
    EXPECT_EQ(muscles->Name, QStringLiteral("Target Muscles")); // not a user-defined one
    TDClass* ud = FindClassification(15);
    ApplySelector(*ud, QStringLiteral("Grip"), {QStringLiteral("Wide"), QStringLiteral("Narrow")});
    EXPECT_EQ(ClassificationLabel(15), QStringLiteral("Grip"));

    // Closing, freeing and loading again reads the classifications back from the file, which shows
    // that both edits were stored.
    CloseExerciseFile();
    FreeExerciseDictionary();
    LoadExerciseDictionary();
    EXPECT_EQ(FindClassification(11)->SubS, QStringList{QStringLiteral("Chest")});
    EXPECT_EQ(FindClassification(15)->Name, QStringLiteral("Grip"));
    EXPECT_EQ(FindClassification(15)->SubS,
              QStringList({QStringLiteral("Wide"), QStringLiteral("Narrow")}));
    // Reopened so that TearDown's close and free match the fixture's set-up.
    OpenExerciseFile();
}
