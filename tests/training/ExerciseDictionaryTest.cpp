/*
 * Tests the exercise dictionary. It covers drills and classifications in their stored and exchange
 * XML forms, loading GDDB.DAT into sorted lists, storing edits, skipping unreadable records, name
 * clashes and filtering. The fixture writes records straight into the file with XMLDB and reads
 * them back to see what was stored. reload stands for a new start by freeing the lists and loading
 * again. TearDown frees the lists and closes the file after every test.
 */
#include "training/ExerciseDictionary.h"
#include "TestSupport.h"
#include "storage/Errors.h"
#include "storage/StorageWarnings.h"
#include "storage/XMLDatabase.h"
#include "storage/XMLUtil.h"

#include <gtest/gtest.h>

namespace {

// Builds the node through DrillToXML, then overwrites TDM and LAT with the raw numbers. For
// example, drillNode("apple", 4, 1) stores TDM="4" and LAT="1".
std::unique_ptr<XMLNode> drillNode(const QString& name, int tdm = 1, int lat = 0) {
    TDrill d;
    d.Name = name;
    d.DrillTDM = static_cast<TDM>(tdm);
    d.Lat = static_cast<TLat>(lat);
    auto n = DrillToXML(d);
    n->FindAttr(QStringLiteral("TDM"))->Value = QString::number(tdm);
    n->FindAttr(QStringLiteral("LAT"))->Value = QString::number(lat);
    return n;
}

using TFilterField = QString TExerciseFilter::*;
// Each pair names a filter field by member pointer and its text; every other field stays empty.
TExerciseFilter filterOf(std::initializer_list<std::pair<TFilterField, const char*>> fields) {
    TExerciseFilter f;
    for (const auto& [field, text] : fields)
        f.*field = QString::fromUtf8(text);
    return f;
}

QStringList names(const TDrillList& list) {
    QStringList out;
    for (const auto& d : list)
        out << d->Name;
    return out;
}

class ExerciseDictionaryTest : public ::testing::Test {
protected:
    TempDataFolder data;
    QString path = data.file(QStringLiteral("GDDB.DAT"));

    void TearDown() override {
        FreeExerciseDictionary();
        CloseExerciseFile();
    }

    // Writes records straight into GDDB.DAT; a non-empty password stores one the program
    // cannot read.
    void writeRecord(qint32 id, std::unique_ptr<XMLNode> doc,
                     const QByteArray& password = QByteArray()) {
        // Each call opens and closes its own XMLDB, so the record is in the file before
        // LoadExerciseDictionary reads it.
        XMLDB db(path, kExerciseSignature);
        db.Save(std::move(doc), id, 0, password.isEmpty() ? GetDataPassword() : password);
        db.Close();
    }

    // What the file holds for a record now.
    std::unique_ptr<XMLNode> fileRecord(qint32 id) {
        XMLDB db(path, kExerciseSignature);
        const XMLNode* doc = db.Load(id, 0, GetDataPassword());
        if (!doc)
            return nullptr;
        // The loaded node belongs to db, which ends here, so a copy is rebuilt from its text. A
        // missing record gives nullptr.
        return XMLNode::CreateFromBytes(doc->SaveToText());
    }

    // A new start of the program: the lists come back from the file.
    void reload() {
        FreeExerciseDictionary();
        LoadExerciseDictionary();
    }
};

// A new drill has DID -1, meaning unstored. The copy constructor copies every other field but not
// DID, so a stored copy gets an ID of its own.
TEST_F(ExerciseDictionaryTest, NewDrillIsUnstoredAndACopyStaysUnstored) {
    TDrill d;
    EXPECT_EQ(d.DID, -1);
    EXPECT_EQ(d.DrillTDM, tdmNone);
    EXPECT_EQ(d.Lat, tlBilateral);
    EXPECT_FALSE(d.Deleted);
    d.DID = 40;
    d.Name = QStringLiteral("Squat");
    d.Lat = tlUnilateral;
    const TDrill copy(d);
    EXPECT_EQ(copy.DID, -1);
    EXPECT_EQ(copy.Name, QStringLiteral("Squat"));
    EXPECT_EQ(copy.Lat, tlUnilateral);
}

// The stored form lists the common keys, then UImg only when there is an image and Deleted only
// for a deleted drill. Deleted has an empty value, so its presence is the flag. TDM is stored as a
// number, so tdmWeight reads "1". DID is the record number and not an attribute.
TEST_F(ExerciseDictionaryTest, StoredAndExchangeFormsCarryTheirAttributesInOrder) {
    TDrill d;
    d.DID = 77;
    d.Name = QStringLiteral("Bench \"Press\"");
    d.ShorterName = QStringLiteral("BP");
    d.Muscles = QStringLiteral("Chest, Triceps");
    d.Equipment = QStringLiteral("Barbell");
    d.TOM = QStringLiteral("Compound, Push");
    d.DrillTDM = tdmWeight;
    d.Lat = tlUnilateral;
    d.Instructions = QStringLiteral("Lower\nand press");
    d.UD1 = QStringLiteral("a");
    d.UD4 = QStringLiteral("d");
    d.URLImage = QStringLiteral("/img/bp.png");
    d.Deleted = true;

    const auto keysOf = [](const XMLNode& n) {
        QStringList k;
        for (const XMLAttr& a : n.Attrs)
            k << a.Key;
        return k;
    };
    const QStringList common = {"Name",  "ShortName", "Muscles", "Equipment",
                                "TOM",   "TDM",       "LAT",     "Instructions",
                                "UDOne", "UDTwo",     "UDThree", "UDFour"};
    auto stored = DrillToXML(d);
    EXPECT_EQ(stored->Name, QStringLiteral("Drill"));
    EXPECT_EQ(keysOf(*stored), common + QStringList({"UImg", "Deleted"}));
    EXPECT_EQ(stored->GetAttrS(QStringLiteral("Deleted")), QString());
    EXPECT_EQ(stored->GetAttrS(QStringLiteral("TDM")), QStringLiteral("1"));
    auto back = DrillFromXML(*XMLNode::CreateFromBytes(stored->SaveToText()));
    EXPECT_EQ(back->DID, -1); // the record number, not an attribute
    EXPECT_EQ(back->Name, d.Name);
    EXPECT_EQ(back->Instructions, d.Instructions);
    EXPECT_EQ(back->Lat, tlUnilateral);
    EXPECT_EQ(back->UD4, d.UD4);
    EXPECT_EQ(back->URLImage, d.URLImage);
    EXPECT_TRUE(back->Deleted);

    d.URLImage.clear();
    d.Deleted = false;
    EXPECT_EQ(keysOf(*DrillToXML(d)), common);

    d.URLImage = QStringLiteral("x.png");
    d.Deleted = true;
    auto exchange = DrillToExchangeXML(d);
    // The exchange form puts ID first and has no UImg or Deleted, so an import keeps the ID but
    // drops the image and the deleted flag.
    EXPECT_EQ(keysOf(*exchange), QStringList{"ID"} + common);
    auto imported = DrillFromExchangeXML(*exchange);
    EXPECT_EQ(imported->DID, 77);
    EXPECT_EQ(imported->ShorterName, QStringLiteral("BP"));
    EXPECT_TRUE(imported->URLImage.isEmpty());
    EXPECT_FALSE(imported->Deleted);

    TDClass c;
    c.CID = 12;
    c.Name = QStringLiteral("Movement Type");
    c.SubS = QStringList{"Pull", "Push & Press"};
    // Each sub-item becomes one SubC child, so two items give two children.
    auto cn = DClassToXML(c);
    EXPECT_EQ(cn->Name, QStringLiteral("DClass"));
    ASSERT_EQ(cn->Children.size(), 2u);
    EXPECT_EQ(cn->Children[1]->Name, QStringLiteral("SubC"));
    auto cback = DClassFromXML(*XMLNode::CreateFromBytes(cn->SaveToText()));
    EXPECT_EQ(cback->Name, c.Name);
    EXPECT_EQ(cback->SubS, c.SubS);
}

TEST_F(ExerciseDictionaryTest, ReadersRefuseElementsTheyCannotUse) {
    struct Case {
        const char* text;
        bool exchange;
    };
    // The stored reader needs Name, TDM and LAT on a Drill element, with TDM neither 6 nor -1 and
    // LAT neither 2. The exchange reader also needs ID and Name. Every one of these cases throws
    // EInvalidXMLFile.
    const Case cases[] = {
        {"<Drill ShortName=\"x\" TDM=\"1\" LAT=\"0\"></Drill>", false},       // no Name
        {"<Drill Name=\"x\" LAT=\"0\"></Drill>", false},                      // no TDM
        {"<Drill Name=\"x\" TDM=\"1\"></Drill>", false},                      // no LAT
        {"<Drill Name=\"x\" TDM=\"6\" LAT=\"0\"></Drill>", false},            // no such measure
        {"<Drill Name=\"x\" TDM=\"-1\" LAT=\"0\"></Drill>", false},           // the same
        {"<Drill Name=\"x\" TDM=\"1\" LAT=\"2\"></Drill>", false},            // no such side
        {"<Sport Name=\"x\" TDM=\"1\" LAT=\"0\"></Sport>", false},            // another element
        {"<Drill Name=\"x\" TDM=\"1\" LAT=\"0\"></Drill>", true},             // no ID
        {"<Drill ID=\"30\" TDM=\"1\" LAT=\"0\"></Drill>", true},              // no Name
        {"<DClass Name=\"x\" TDM=\"1\" LAT=\"0\" ID=\"30\"></DClass>", true}, // another element
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto n = XMLNode::CreateFromBytes(QByteArray(c.text));
        if (c.exchange)
            EXPECT_THROW(DrillFromExchangeXML(*n), EInvalidXMLFile);
        else
            EXPECT_THROW(DrillFromXML(*n), EInvalidXMLFile);
    }
    // A DClass without a name is refused too.
    EXPECT_THROW(DClassFromXML(*XMLNode::CreateFromBytes(QByteArray("<DClass></DClass>"))),
                 EInvalidXMLFile);
    // Optional attributes default to empty.
    auto d = DrillFromXML(
        *XMLNode::CreateFromBytes(QByteArray("<Drill Name=\"x\" TDM=\"5\" LAT=\"1\"></Drill>")));
    // TDM 5 is read as tdmDistance.
    EXPECT_EQ(d->DrillTDM, tdmDistance);
    EXPECT_TRUE(d->ShorterName.isEmpty() && d->Muscles.isEmpty() && d->URLImage.isEmpty());
}

TEST_F(ExerciseDictionaryTest, FileWithoutClassificationsGetsTheSevenDefaultsStored) {
    // Loading with no file creates the seven default classifications and stores each, yet leaves
    // the exercise file closed.
    LoadExerciseDictionary();
    EXPECT_FALSE(ExerciseFileOpen());
    // The list order is 11, 13, 12, 14 to 17, not numeric order.
    const int order[] = {11, 13, 12, 14, 15, 16, 17};
    const char* const defaults[] = {"Target Muscles",  "Equipment",       "Movement Type",
                                    "User Defined #1", "User Defined #2", "User Defined #3",
                                    "User Defined #4"};
    ASSERT_EQ(Classifications().size(), 7u);
    for (size_t i = 0; i < 7; ++i) {
        const TDClass& c = *Classifications()[i];
        EXPECT_EQ(c.CID, order[i]);
        EXPECT_EQ(c.Name, QLatin1String(defaults[i]));
        EXPECT_TRUE(c.SubS.isEmpty());
        EXPECT_EQ(FindClassification(order[i]), &c);
        auto stored = fileRecord(order[i]);
        ASSERT_TRUE(stored) << order[i];
        EXPECT_EQ(stored->GetAttrS(QStringLiteral("Name")), QLatin1String(defaults[i]));
    }
    // No classification 18 exists, and no exercises exist either.
    EXPECT_EQ(FindClassification(18), nullptr);
    EXPECT_TRUE(Exercises().empty());
}

TEST_F(ExerciseDictionaryTest, LoadingSplitsSortsAndKeepsStoredClassifications) {
    TDClass moves;
    moves.Name = QStringLiteral("Moves");
    moves.SubS = QStringList{"Pull", "Push"};
    // Record 12 holds a classification, and the Drill written under 10 is not taken as an
    // exercise.
    writeRecord(12, DClassToXML(moves));
    writeRecord(10, drillNode(QStringLiteral("not an exercise")));
    writeRecord(21, drillNode(QStringLiteral("cherry")));
    writeRecord(22, drillNode(QStringLiteral("Banana")));
    auto gone = drillNode(QStringLiteral("Gone"));
    gone->AddAttr(QStringLiteral("Deleted"), QString());
    writeRecord(23, std::move(gone));
    writeRecord(24, drillNode(QStringLiteral("apple"), 4, 1));
    // Letters fold to lower case: '_' comes before them all.
    writeRecord(25, drillNode(QStringLiteral("_under")));

    LoadExerciseDictionary();
    // Names sort case-insensitively, and the deleted "Gone" is listed apart.
    EXPECT_EQ(names(Exercises()), (QStringList{"_under", "apple", "Banana", "cherry"}));
    EXPECT_EQ(names(DeletedExercises()), QStringList{"Gone"});
    ASSERT_EQ(Classifications().size(), 7u);
    // The stored classification comes first, then the six missing defaults. Its stored name is
    // neither replaced nor rewritten.
    EXPECT_EQ(Classifications()[0]->CID, 12); // file order, then the missing ones
    EXPECT_EQ(FindClassification(12)->Name, QStringLiteral("Moves"));
    EXPECT_EQ(FindClassification(12)->SubS, moves.SubS);
    EXPECT_EQ(fileRecord(12)->GetAttrS(QStringLiteral("Name")), QStringLiteral("Moves"));

    const TDrill* apple = FindExercise(24);
    ASSERT_TRUE(apple);
    EXPECT_EQ(apple->Name, QStringLiteral("apple"));
    // TDM 4 is tdmDistanceTime and LAT 1 is tlUnilateral.
    EXPECT_EQ(apple->DrillTDM, tdmDistanceTime);
    EXPECT_EQ(apple->Lat, tlUnilateral);
    ASSERT_TRUE(FindExercise(23));
    // A deleted exercise is still found by its ID.
    EXPECT_TRUE(FindExercise(23)->Deleted);
    EXPECT_EQ(FindExercise(10), nullptr);
    // Missing, negative and unknown IDs all give nullptr.
    EXPECT_EQ(FindExercise(-1), nullptr);
    EXPECT_EQ(FindExercise(99), nullptr);
}

TEST_F(ExerciseDictionaryTest, EditsReachTheFileAndExercisesKeepTheirAddresses) {
    writeRecord(21, drillNode(QStringLiteral("Squat")));
    writeRecord(22, drillNode(QStringLiteral("Deadlift")));
    LoadExerciseDictionary();
    TDrill* squat = FindExercise(21);
    TDrill* deadlift = FindExercise(22);
    ASSERT_TRUE(squat && deadlift);

    OpenExerciseFile();
    // New, as a copy of an existing exercise.
    auto copy = std::make_unique<TDrill>(*squat);
    copy->Name = QStringLiteral("A Copy of Squat");
    // The copy starts with DID -1, so SaveExercise assigns a new ID. It must be at least
    // kFirstExerciseID, below 0x7FFFFFFA, and unlike the two IDs in use.
    SaveExercise(*copy);
    const qint32 newID = copy->DID;
    EXPECT_GE(newID, kFirstExerciseID);
    EXPECT_LT(newID, 0x7FFFFFFA);
    EXPECT_NE(newID, 21);
    EXPECT_NE(newID, 22);
    TDrill* added = AddExercise(std::move(copy));
    // AddExercise appends without sorting and returns the listed object.
    EXPECT_EQ(names(Exercises()).back(), QStringLiteral("A Copy of Squat")); // appended
    EXPECT_EQ(FindExercise(newID), added);

    // Edit: the edited copy is assigned into the listed object.
    TDrill edited(*squat);
    // The copy constructor left DID at -1, so it is set back to make the save replace record 21.
    edited.DID = squat->DID;
    edited.Name = QStringLiteral("Back Squat");
    edited.URLImage = QStringLiteral("sq.png");
    SaveExercise(edited);
    // ReplaceExercise assigns into the listed object with the same DID, so the pointers held
    // earlier stay valid.
    EXPECT_EQ(ReplaceExercise(edited), squat);
    EXPECT_EQ(squat->Name, QStringLiteral("Back Squat"));
    EXPECT_EQ(squat->DID, 21);

    // Delete: flagged, stored and moved, same object.
    DeleteExercise(*deadlift);
    // Deleting keeps the same object. It is flagged, moved to the deleted list and still found by
    // its ID.
    EXPECT_EQ(FindExercise(22), deadlift);
    EXPECT_TRUE(deadlift->Deleted);
    EXPECT_EQ(names(DeletedExercises()), QStringList{"Deadlift"});
    EXPECT_EQ(DeletedExercises().front().get(), deadlift);
    EXPECT_FALSE(names(Exercises()).contains(QStringLiteral("Deadlift")));
    CloseExerciseFile();

    // After a reload the appended copy sorts before "Back Squat", and the edit and the deletion
    // both came from the file.
    reload();
    EXPECT_EQ(names(Exercises()), (QStringList{"A Copy of Squat", "Back Squat"}));
    EXPECT_EQ(FindExercise(21)->URLImage, QStringLiteral("sq.png"));
    EXPECT_EQ(FindExercise(newID)->Name, QStringLiteral("A Copy of Squat"));
    ASSERT_TRUE(FindExercise(22));
    EXPECT_TRUE(FindExercise(22)->Deleted);
    EXPECT_EQ(names(DeletedExercises()), QStringList{"Deadlift"});
}

TEST_F(ExerciseDictionaryTest, StoringNeedsAnOpenFileAndAClassificationID) {
    LoadExerciseDictionary();
    TDrill d;
    d.Name = QStringLiteral("x");
    // Storing with the file closed throws EInternalError and leaves DID at -1.
    EXPECT_THROW(SaveExercise(d), EInternalError);
    EXPECT_EQ(d.DID, -1);

    OpenExerciseFile();
    TDClass c;
    try {
        // A default TDClass has no usable CID, so storing it throws with this message.
        SaveClassification(c);
        FAIL() << "stored without an ID";
    } catch (const EInternalError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Bad DClass ID"));
    }
    // A renamed user-defined classification is stored under its CID.
    TDClass* ud = FindClassification(15);
    ud->Name = QStringLiteral("Sport");
    ud->SubS = QStringList{"Rowing"};
    // A renamed user-defined classification is stored under its own CID 15 and survives a reload.
    SaveClassification(*ud);
    CloseExerciseFile();
    reload();
    EXPECT_EQ(FindClassification(15)->Name, QStringLiteral("Sport"));
    EXPECT_EQ(FindClassification(15)->SubS, QStringList{"Rowing"});
}

TEST_F(ExerciseDictionaryTest, UnreadableRecordsAreSkippedKeptAndReportedOnce) {
    writeRecord(21, drillNode(QStringLiteral("Good")));
    // Records 22 and 11 are stored with another password, and record 23 has no TDM, so all three
    // are unreadable.
    writeRecord(22, drillNode(QStringLiteral("Other password")), "not the data password");
    writeRecord(
        23, XMLNode::CreateFromBytes(QByteArray("<Drill Name=\"No measure\" LAT=\"0\"></Drill>")));
    writeRecord(11, DClassToXML(TDClass{11, QStringLiteral("Muscles"), {"Chest"}}),
                "not the data password");
    QByteArray raw11, raw22;
    {
        XMLDB db(path, kExerciseSignature);
        // Raw bytes are taken before loading, in a scope that closes db, to check later that
        // loading left them untouched.
        raw11 = db.RawRecord(db.FindXMLHandle(11, 0));
        raw22 = db.RawRecord(db.FindXMLHandle(22, 0));
    }

    QStringList warnings;
    {
        StorageWarningScope scope([&warnings](const QString& w) { warnings << w; });
        LoadExerciseDictionary();
    }
    // All the unreadable records are reported in one warning that names the file. The trailing
    // space keeps "record 11" from matching a longer number.
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].contains(QStringLiteral("GDDB.DAT"))) << warnings[0].toStdString();
    for (const char* record : {"record 11 ", "record 22 ", "record 23 "})
        EXPECT_TRUE(warnings[0].contains(QLatin1String(record))) << warnings[0].toStdString();

    EXPECT_EQ(names(Exercises()), QStringList{"Good"});
    EXPECT_EQ(FindExercise(22), nullptr);
    // The classification is there to work with, but its record is left alone.
    ASSERT_TRUE(FindClassification(11));
    // The unreadable classification 11 is replaced in memory by its default, but its record bytes
    // stay as they were.
    EXPECT_EQ(FindClassification(11)->Name, QStringLiteral("Target Muscles"));
    {
        XMLDB db(path, kExerciseSignature);
        EXPECT_EQ(db.RawRecord(db.FindXMLHandle(11, 0)), raw11);
        EXPECT_EQ(db.RawRecord(db.FindXMLHandle(22, 0)), raw22);
        EXPECT_GE(db.FindXMLHandle(23, 0), 0);
        // The unreadable record 23 stays in the file, and the missing defaults such as 17 were
        // stored.
        EXPECT_GE(db.FindXMLHandle(17, 0), 0); // the missing ones were stored
    }
}

// Comparison ignores case and all spaces, so "  BENCHPRESS" clashes. The exercise's own DID is
// excluded. A deleted exercise's name and the empty name are never taken.
TEST_F(ExerciseDictionaryTest, NameTakenIgnoresCaseSpacesTheExerciseItselfAndDeletedOnes) {
    writeRecord(21, drillNode(QStringLiteral("Bench Press")));
    auto gone = drillNode(QStringLiteral("Front Squat"));
    gone->AddAttr(QStringLiteral("Deleted"), QString());
    writeRecord(22, std::move(gone));
    LoadExerciseDictionary();
    const struct {
        const char* name;
        qint32 did;
        bool taken;
    } cases[] = {
        {"Bench Press", -1, true},
        {"bench  press ", -1, true},
        {"  BENCHPRESS", 30, true},
        {"Bench Press", 21, false}, // the exercise being edited
        {"Bench Presses", -1, false},
        {"Front Squat", -1, false}, // only a deleted one has it
        {"", -1, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExerciseNameTaken(QLatin1String(c.name), c.did), c.taken)
            << c.name << " / " << c.did;
}

// Every word of the filter, split on any Unicode space, must appear in the text, ignoring case. A
// blank filter matches everything. "benchpress" fails because the text has a space there, and an
// empty text fails any word.
TEST_F(ExerciseDictionaryTest, FilterMatchNeedsEveryWordOfTheFilter) {
    const struct {
        const char* text;
        const char* filter;
        bool match;
    } cases[] = {
        {"Bench Press", "", true},
        {"Bench Press", "   ", true},
        {"Bench Press", "press bench", true},
        {"Bench Press", "PRE", true},
        {"Bench Press", "press squat", false},
        {"Bench Press", "  bench   press  ", true},
        {"Bench Press", "bench\xc2\xa0press", true},     // no-break space
        {"Bench Press", "bench\xe2\x80\x83press", true}, // em space
        {"Bench Press", "benchpress", false},
        {"", "x", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FilterMatch(QString::fromUtf8(c.text), QString::fromUtf8(c.filter)), c.match)
            << c.text << " / " << c.filter;
}

// FilterExercises returns positions in the sorted Exercises() list, and all filled fields must
// match. The Name filter also searches the shorter name, with each word matching either. "ceps"
// matches Triceps at 0 and Biceps at 1, and an empty filter gives every position.
TEST_F(ExerciseDictionaryTest, FilterListsPositionsOfExercisesPassingEveryField) {
    auto add = [this](qint32 id, const char* name, const char* shorter, const char* muscles,
                      const char* equipment, const char* tom, const char* ud2) {
        auto n = drillNode(QLatin1String(name));
        n->FindAttr(QStringLiteral("ShortName"))->Value = QLatin1String(shorter);
        n->FindAttr(QStringLiteral("Muscles"))->Value = QLatin1String(muscles);
        n->FindAttr(QStringLiteral("Equipment"))->Value = QLatin1String(equipment);
        n->FindAttr(QStringLiteral("TOM"))->Value = QLatin1String(tom);
        n->FindAttr(QStringLiteral("UDTwo"))->Value = QLatin1String(ud2);
        writeRecord(id, std::move(n));
    };
    add(21, "Bench Press", "BP", "Chest, Triceps", "Barbell", "Compound, Push", "");
    add(22, "Dumbbell Row", "DB Row", "Lats", "Dumbbell", "Compound, Pull", "home");
    add(23, "Curl", "", "Biceps", "Dumbbell", "Isolation, Pull", "home");
    LoadExerciseDictionary();
    ASSERT_EQ(names(Exercises()), (QStringList{"Bench Press", "Curl", "Dumbbell Row"}));

    const struct {
        TExerciseFilter filter;
        std::vector<int> expected;
    } cases[] = {
        {{}, {0, 1, 2}},
        {filterOf({{&TExerciseFilter::Name, "press bench"}}), {0}},
        {filterOf({{&TExerciseFilter::Name, "bp"}}), {0}},     // only in the shorter name
        {filterOf({{&TExerciseFilter::Name, "db row"}}), {2}}, // both words in the shorter name
        {filterOf({{&TExerciseFilter::Name, "row db"}}), {2}},
        {filterOf({{&TExerciseFilter::Muscles, "ceps"}}), {0, 1}},
        {filterOf(
             {{&TExerciseFilter::Equipment, "dumbbell"}, {&TExerciseFilter::Movement, "pull"}}),
         {1, 2}},
        {filterOf({{&TExerciseFilter::Name, "curl"}, {&TExerciseFilter::Movement, "push"}}), {}},
        {filterOf({{&TExerciseFilter::UD2, "HOME"}}), {1, 2}},
        {filterOf({{&TExerciseFilter::UD1, "home"}}), {}},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(FilterExercises(cases[i].filter), cases[i].expected) << "case " << i;
}

TEST_F(ExerciseDictionaryTest, ShippedDictionaryLoads) {
    // The test fails when the shipped file was not built.
    ASSERT_TRUE(CopyShippedFile(QStringLiteral("GDDB.DAT"), data.path()));
    const QByteArray before = ReadFileBytes(path);
    LoadExerciseDictionary();
    EXPECT_EQ(Exercises().size(), 873u);
    EXPECT_TRUE(DeletedExercises().empty());
    EXPECT_EQ(Classifications().size(), 7u);
    // The shipped file already holds all seven classifications, so loading writes nothing.
    EXPECT_EQ(ReadFileBytes(path), before); // nothing was missing, nothing written
    // Each name must not sort before the previous one, ignoring case.
    for (size_t i = 1; i < Exercises().size(); ++i)
        ASSERT_FALSE(Exercises()[i]->Name.compare(Exercises()[i - 1]->Name, Qt::CaseInsensitive) <
                     0)
            << Exercises()[i]->Name.toStdString();
    const auto hits =
        FilterExercises(filterOf({{&TExerciseFilter::Name, "hammer curl alternate"}}));
    ASSERT_EQ(hits.size(), 1u);
    const TDrill& curl = *Exercises()[hits[0]];
    EXPECT_EQ(FindExercise(curl.DID), &curl);
    EXPECT_EQ(curl.DrillTDM, tdmWeight);
    EXPECT_EQ(curl.Lat, tlUnilateral);
    EXPECT_EQ(FindClassification(12)->SubS,
              (QStringList{"Compound", "Isolation", "Pull", "Push", "Static"}));
}

} // namespace
