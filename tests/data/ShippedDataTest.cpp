// The shipped data files as the build writes them, read back with the storage readers, and the
// generator itself on small tables of its own.
#include "TestSupport.h"
#include "base/StringResources.h"
#include "nutrition/FoodDatabase.h"
#include "storage/Errors.h"
#include "storage/XMLDatabase.h"
#include "storage/XMLUtil.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

// The gram figure the serving-unit file gives a unit that has no fixed weight, equal to the
// largest 32-bit int.
constexpr double kUnknownGrams = 2147483647;

class ShippedDataTest : public ::testing::Test {
protected:
    // A fresh temporary folder for each test, which the shipped files are copied into.
    TempDataFolder dir;

    // A shipped file copied into the test's own folder.
    QString shipped(const QString& name) {
        // A file that was not built only fails the expectation, so the test goes on and its load
        // of the returned path fails after it.
        EXPECT_TRUE(CopyShippedFile(name, dir.path())) << name.toStdString() << " was not built";
        return dir.file(name);
    }
};

// Every record of a database with date value 0, by number.
std::map<int, const XMLNode*> recordsOf(XMLDB& db) {
    std::map<int, const XMLNode*> out;
    for (int i = 0; i < db.Count(); ++i) {
        const XMLHandle& h = db.Handle(i);
        EXPECT_EQ(h.hXMLDate, 0) << "record " << h.hXMLID;
        EXPECT_FALSE(out.count(h.hXMLID)) << "record " << h.hXMLID << " twice";
        // Only a placeholder; the second loop fills in the node.
        out[h.hXMLID] = nullptr;
    }
    for (auto& [id, node] : out) {
        node = db.Load(id, 0, GetDataPassword());
        EXPECT_NE(node, nullptr) << "record " << id;
    }
    return out;
}

// The Value text of each child node, in document order, which is how a classification's pick list
// is read.
QStringList childValues(const XMLNode& node) {
    QStringList out;
    for (const auto& c : node.Children)
        out << c->Value;
    return out;
}

// --- foods.dat ---------------------------------------------------------------------------------

struct KnownFood {
    const char* category;
    const char* name;
    double E, P, F, C;
    const char* A;  // text of the attribute, nullptr when absent
    const char* FI; // the same
    const char* O;
    int units;
    int unit; // the unit checked
    double mod;
    const char* desc;
    double gr;
};

// A and FI are kept as text, so they must match the attribute's exact string form, such as "3.9",
// and not merely its numeric value.
const KnownFood kKnownFoods[] = {
    {"Dairy and Eggs", "Butter, salted", 717, 0.85, 81.11, 0.06, nullptr, nullptr,
     "0.06:24:24:643:51.368:215", 4, 0, 1, "pat (1\" sq, 1/3\" high)", 5},
    {"Beverages", "Alcoholic beverage, beer, regular, all", 43, 0.46, 0, 3.55, "3.9", nullptr,
     "0:4:27:4:0:0", 2, 1, 1, "can", 356},
    {"Fruits and Fruit Juices", "Apples, raw, with skin", 52, 0.26, 0.17, 13.81, nullptr, "2.4",
     "10.39:6:107:1:0.028:0", 7, 2, 1, "large (3-1/4\" dia)", 223},
    {"Fruits and Fruit Juices", "Abiyuch, raw", 69, 1.5, 0.1, 17.6, nullptr, "5.3",
     "8.55:8:304:20:0.014:0", 1, 0, 0.5, "cup", 114},
    // Values the tables do not have are 0.
    {"Baby Foods", "Babyfood, dinner, vegetables, noodles and chicken, strained", 63, 2, 2.5, 7.9,
     nullptr, "1.1", "0:28:55:20:0:0", 2, 1, 1, "jar", 113},
};

TEST_F(ShippedDataTest, FoodDatabaseHoldsEveryFoodInItsCategory) {
    // The file is read with the plain XML reader and the data password. Its root holds category
    // nodes, each of which holds food nodes with measure children.
    auto root = LoadXMLFile(shipped(QStringLiteral("foods.dat")), GetDataPassword());
    ASSERT_TRUE(root);
    // Each size is asserted before front() or Children[k.unit] is used, so an empty or short list
    // stops the test instead of being indexed.
    ASSERT_EQ(root->Children.size(), 25u);
    EXPECT_EQ(root->Children.front()->GetAttrS(QStringLiteral("name")),
              QStringLiteral("Fruits and Fruit Juices"));

    int foods = 0;
    std::map<QString, const XMLNode*> byName;
    for (const auto& category : root->Children) {
        const QString cname = category->GetAttrS(QStringLiteral("name"));
        EXPECT_FALSE(cname.isEmpty());
        EXPECT_FALSE(category->Children.empty()) << cname.toStdString();
        for (const auto& food : category->Children) {
            ++foods;
            const QString name = food->GetAttrS(QStringLiteral("name"));
            // The key joins category and name with '|', so a lookup needs both and the same name
            // under two categories stays distinct.
            byName[cname + QLatin1Char('|') + name] = food.get();
            // This ASSERT stops the whole test at the first food that lacks a required attribute.
            for (const char* required : {"name", "E", "P", "F", "C", "O"})
                ASSERT_TRUE(food->FindAttr(QLatin1String(required)))
                    << required << " of " << name.toStdString();
            // Five colons mean exactly six figures in O.
            EXPECT_EQ(food->GetAttrS(QStringLiteral("O")).count(QLatin1Char(':')), 5)
                << name.toStdString();
            for (const char* optional : {"A", "FI"}) {
                if (food->FindAttr(QLatin1String(optional))) {
                    // An optional figure is left out when the food has none, so one written as 0
                    // fails here.
                    EXPECT_NE(food->GetAttrF(QLatin1String(optional)), 0) << name.toStdString();
                }
            }
            for (const auto& unit : food->Children) {
                EXPECT_GT(unit->GetAttrF(QStringLiteral("mod")), 0) << name.toStdString();
                EXPECT_GT(unit->GetAttrF(QStringLiteral("gr")), 0) << name.toStdString();
                EXPECT_FALSE(unit->GetAttrS(QStringLiteral("desc")).isEmpty());
            }
        }
    }
    // The total number of foods over all 25 categories.
    EXPECT_EQ(foods, 8789);

    for (const KnownFood& k : kKnownFoods) {
        SCOPED_TRACE(k.name);
        const auto it =
            byName.find(QLatin1String(k.category) + QLatin1Char('|') + QLatin1String(k.name));
        ASSERT_NE(it, byName.end());
        const XMLNode& f = *it->second;
        EXPECT_DOUBLE_EQ(f.GetAttrF(QStringLiteral("E")), k.E);
        EXPECT_DOUBLE_EQ(f.GetAttrF(QStringLiteral("P")), k.P);
        EXPECT_DOUBLE_EQ(f.GetAttrF(QStringLiteral("F")), k.F);
        EXPECT_DOUBLE_EQ(f.GetAttrF(QStringLiteral("C")), k.C);
        // A nullptr entry in the table stands for an absent attribute, and an absent attribute is
        // compared as an empty QString.
        EXPECT_EQ(f.FindAttr(QStringLiteral("A")) ? f.GetAttrS(QStringLiteral("A")) : QString(),
                  QLatin1String(k.A));
        EXPECT_EQ(f.FindAttr(QStringLiteral("FI")) ? f.GetAttrS(QStringLiteral("FI")) : QString(),
                  QLatin1String(k.FI));
        EXPECT_EQ(f.GetAttrS(QStringLiteral("O")), QLatin1String(k.O));
        // The household measures only, in their order: "oz" is the reader's to add.
        ASSERT_EQ(f.Children.size(), static_cast<size_t>(k.units));
        const XMLNode& u = *f.Children[k.unit];
        EXPECT_DOUBLE_EQ(u.GetAttrF(QStringLiteral("mod")), k.mod);
        EXPECT_EQ(u.GetAttrS(QStringLiteral("desc")), QString::fromUtf8(k.desc));
        EXPECT_DOUBLE_EQ(u.GetAttrF(QStringLiteral("gr")), k.gr);
    }
}

// The serving-unit file opens with the default dictionary in its fixed order and then lists
// further units. Every entry is a "w" node with mod 1 and a unique desc.
TEST_F(ShippedDataTest, ServingUnitsStartWithTheDefaultDictionary) {
    auto root = LoadXMLFile(shipped(QStringLiteral("FW.DAT")), GetDataPassword());
    ASSERT_TRUE(root);
    EXPECT_EQ(root->Name, QStringLiteral("WeightsInformation"));
    const std::pair<const char*, double> defaults[] = {
        {"oz", 28.35},
        {"kg", 1000},
        {"pound(s)", 453},
        {"tablespoon(s)", kUnknownGrams},
        {"teaspoon(s)", kUnknownGrams},
        {"pint", kUnknownGrams},
        {"quart", kUnknownGrams},
        {"gallon", kUnknownGrams},
        {"liter", 1000},
        {"ml", 1},
        {"dl", 10},
        {"half", kUnknownGrams},
        {"slice", kUnknownGrams},
        {"piece", kUnknownGrams},
        {"serving", kUnknownGrams},
        {"small", kUnknownGrams},
        {"medium", kUnknownGrams},
        {"large", kUnknownGrams},
        {"package", kUnknownGrams},
        {"bar", kUnknownGrams},
        {"bag", kUnknownGrams},
        {"box", kUnknownGrams},
        {"meal", kUnknownGrams},
    };
    // Strictly greater, so the file must add units after the defaults.
    ASSERT_GT(root->Children.size(), std::size(defaults));
    std::map<QString, double> grams;
    for (size_t i = 0; i < root->Children.size(); ++i) {
        const XMLNode& w = *root->Children[i];
        EXPECT_EQ(w.Name, QStringLiteral("w"));
        EXPECT_EQ(w.GetAttrF(QStringLiteral("mod")), 1);
        const QString desc = w.GetAttrS(QStringLiteral("desc"));
        EXPECT_FALSE(grams.count(desc)) << desc.toStdString() << " twice";
        grams[desc] = w.GetAttrF(QStringLiteral("gr"));
        // Only the leading entries are compared with the defaults by position; the rest are only
        // checked for shape and uniqueness.
        if (i < std::size(defaults)) {
            EXPECT_EQ(desc, QLatin1String(defaults[i].first));
            EXPECT_EQ(grams[desc], defaults[i].second) << defaults[i].first;
        }
    }
    EXPECT_EQ(grams[QStringLiteral("g")], 1);
    EXPECT_EQ(grams[QStringLiteral("cup")], kUnknownGrams);
}

TEST_F(ShippedDataTest, ProgramLoadsTheFoodsAndUnitsAndFindsAFood) {
    shipped(QStringLiteral("foods.dat"));
    shipped(QStringLiteral("FW.DAT"));
    // Frees both loaded databases when the scope ends, including when an ASSERT returns early.
    struct Release {
        ~Release() {
            FreeFoodDatabase();
            FreeServingUnits();
        }
    } release;
    // The program's own loaders read the copies placed in the test folder above.
    LoadFoodFile();
    AddCategory(QStringLiteral("User-Added Foods"));
    AddCategory(QStringLiteral("Recipes"));
    ASSERT_TRUE(FoodTree());
    // 25 shipped categories plus the 2 added here.
    EXPECT_EQ(FoodTree()->Categories.size(), 27u);

    TSearchResults hits;
    SearchFoods(hits, QStringLiteral("butter salted"), -1, false);
    const TFoodItem* butter = nullptr;
    // Only a hit with SearchIndex 1 and this exact name is taken as butter.
    for (const auto& h : hits)
        if (h.SearchIndex == 1 && h.Name == QStringLiteral("Butter, salted"))
            butter = h.Original;
    ASSERT_TRUE(butter);
    EXPECT_DOUBLE_EQ(butter->Energy, 717);
    EXPECT_DOUBLE_EQ(butter->Fats, 81.11);
    // EN[5] is the sixth figure of butter's O text "0.06:24:24:643:51.368:215".
    EXPECT_DOUBLE_EQ(butter->EN[5], 215);
    // The reader adds "oz" to a food whose measures have none.
    ASSERT_EQ(butter->Weights.size(), 5u);
    EXPECT_EQ(butter->Weights.back().Name, QStringLiteral("oz"));

    LoadServingUnits();
    const std::vector<TWeightItem> defaults = DefaultServingUnits();
    // The loaded list must begin with the defaults in order and with the same grams, and then add
    // more.
    ASSERT_GT(ServingUnits().size(), defaults.size());
    for (size_t i = 0; i < defaults.size(); ++i) {
        EXPECT_EQ(ServingUnits()[i].Name, defaults[i].Name);
        EXPECT_EQ(ServingUnits()[i].Grams, defaults[i].Grams) << defaults[i].Name.toStdString();
    }
}

// --- SAA.DAT -----------------------------------------------------------------------------------

TEST_F(ShippedDataTest, ActivitiesHaveReadableNamesMETsAndDurations) {
    // Every record is a Sport node. Names must be unique ignoring case, start with a capital and
    // contain no "km/h". MET must lie in 0.9–23, and Per in 1–1440 minutes, at most one day.
    XMLDB db(shipped(QStringLiteral("SAA.DAT")), 95739423);
    const auto records = recordsOf(db);
    ASSERT_EQ(records.size(), 820u);
    // Record IDs start at 10.
    EXPECT_EQ(records.begin()->first, 10);

    std::map<QString, const XMLNode*> byName;
    for (const auto& [id, sport] : records) {
        ASSERT_TRUE(sport);
        EXPECT_EQ(sport->Name, QStringLiteral("Sport"));
        const QString name = sport->GetAttrS(QStringLiteral("Activity"));
        ASSERT_FALSE(name.isEmpty()) << id;
        EXPECT_TRUE(name[0].isUpper()) << name.toStdString();
        // The metric display converts "mph" and every figure to its left.
        EXPECT_FALSE(name.contains(QStringLiteral("km/h"))) << name.toStdString();
        // Keys are lowercased, so names that differ only in case count as duplicates, and the
        // lookups below lowercase too.
        EXPECT_FALSE(byName.count(name.toLower())) << name.toStdString() << " twice";
        byName[name.toLower()] = sport;
        const double met = sport->GetAttrF(QStringLiteral("MET"));
        EXPECT_TRUE(met >= 0.9 && met <= 23) << name.toStdString();
        const int minutes = sport->GetAttrI(QStringLiteral("Per"));
        EXPECT_TRUE(minutes >= 1 && minutes <= 1440) << name.toStdString();
    }

    const std::tuple<const char*, double, int> known[] = {
        {"Running, 6 mph (10 min/mile)", 9.8, 30},
        {"Carrying 25 to 49 lb load, upstairs", 8.0, 30},
        {"Shoveling, more than 16 pounds/minute, deep digging, vigorous effort", 8.8, 120},
        {"Rollerblading, in-line skating, 9.0 mph, recreational pace", 7.5, 60},
        {"Sleeping", 0.95, 480},
    };
    for (const auto& [name, met, minutes] : known) {
        SCOPED_TRACE(name);
        const auto it = byName.find(QString::fromUtf8(name).toLower());
        ASSERT_NE(it, byName.end());
        EXPECT_EQ(it->second->GetAttrS(QStringLiteral("Activity")), QString::fromUtf8(name));
        EXPECT_DOUBLE_EQ(it->second->GetAttrF(QStringLiteral("MET")), met);
        EXPECT_EQ(it->second->GetAttrI(QStringLiteral("Per")), minutes);
    }
}

// --- GDDB.DAT ----------------------------------------------------------------------------------

TEST_F(ShippedDataTest, ExerciseDictionaryClassifiesEveryExercise) {
    XMLDB db(shipped(QStringLiteral("GDDB.DAT")), 94387390);
    const auto records = recordsOf(db);
    // 7 classification records with IDs 11–17, and 873 drills with IDs 21–893, since 893 − 21 + 1
    // = 873.
    ASSERT_EQ(records.size(), 7u + 873u);

    const char* const classes[] = {"Target Muscles",  "Movement Type",   "Equipment",
                                   "User Defined #1", "User Defined #2", "User Defined #3",
                                   "User Defined #4"};
    std::map<int, QStringList> pickLists;
    for (int cid = 11; cid <= 17; ++cid) {
        ASSERT_TRUE(records.count(cid)) << cid;
        const XMLNode& c = *records.at(cid);
        EXPECT_EQ(c.Name, QStringLiteral("DClass"));
        // classes is indexed by cid − 11, so ID 11 is "Target Muscles" and ID 17 is "User Defined
        // #4".
        EXPECT_EQ(c.GetAttrS(QStringLiteral("Name")), QLatin1String(classes[cid - 11]));
        pickLists[cid] = childValues(c);
    }
    EXPECT_TRUE(pickLists[11].contains(QStringLiteral("Chest")));
    EXPECT_TRUE(pickLists[11].contains(QStringLiteral("Lower Back")));
    // Movement Type must hold exactly these picks in this order.
    EXPECT_EQ(pickLists[12], QStringList({"Compound", "Isolation", "Pull", "Push", "Static"}));
    EXPECT_TRUE(pickLists[13].contains(QStringLiteral("Body Only")));
    // The four user-defined classifications ship with no picks.
    for (int cid = 14; cid <= 17; ++cid)
        EXPECT_TRUE(pickLists[cid].isEmpty());

    const QStringList order = {"Name", "ShortName",    "Muscles", "Equipment", "TOM",     "TDM",
                               "LAT",  "Instructions", "UDOne",   "UDTwo",     "UDThree", "UDFour"};
    std::map<QString, const XMLNode*> byName;
    for (const auto& [id, drill] : records) {
        // The classification records are the only IDs below 21.
        if (id < 21)
            continue;
        ASSERT_LE(id, 893);
        EXPECT_EQ(drill->Name, QStringLiteral("Drill"));
        QStringList keys;
        for (const XMLAttr& a : drill->Attrs)
            keys << a.Key;
        // The attributes must appear in exactly this order and with no others.
        EXPECT_EQ(keys, order) << id;
        const QString name = drill->GetAttrS(QStringLiteral("Name"));
        byName[name] = drill;
        const int tdm = drill->GetAttrI(QStringLiteral("TDM"));
        EXPECT_TRUE(tdm >= 1 && tdm <= 5) << name.toStdString();
        const int lat = drill->GetAttrI(QStringLiteral("LAT"));
        EXPECT_TRUE(lat == 0 || lat == 1) << name.toStdString();
        // The fields hold picks of their classifications, so the filters find them.
        for (const QString& m :
             drill->GetAttrS(QStringLiteral("Muscles")).split(QStringLiteral(", ")))
            EXPECT_TRUE(pickLists[11].contains(m)) << name.toStdString();
        // Movement types may be empty, which SkipEmptyParts allows.
        for (const QString& t :
             drill->GetAttrS(QStringLiteral("TOM")).split(QStringLiteral(", "), Qt::SkipEmptyParts))
            EXPECT_TRUE(pickLists[12].contains(t)) << name.toStdString();
        const QString equipment = drill->GetAttrS(QStringLiteral("Equipment"));
        // Equipment holds at most one pick.
        EXPECT_TRUE(equipment.isEmpty() || pickLists[13].contains(equipment)) << name.toStdString();
    }

    // The TDM values 1 to 5, in the order the known drills use them.
    enum { weight = 1, reps, time, distanceTime, distance };
    const std::tuple<const char*, int, int> known[] = {
        {"Barbell Bench Press - Medium Grip", weight, 0},
        {"Pushups", reps, 0},
        {"Plank", time, 0},
        {"Child's Pose", time, 0},
        {"Arm Circles", reps, 0},
        {"Running, Treadmill", distanceTime, 0},
        {"Rope Jumping", time, 0},
        {"Standing Long Jump", distance, 0},
        {"Atlas Stones", weight, 0},
        {"Sled Push", weight, 0},
        {"Sledgehammer Swings", reps, 0},
        {"Bodyweight Flyes", reps, 0},
        {"Chest Push (single response)", reps, 0},
        {"One-Arm Dumbbell Row", weight, 1},
        {"Alternate Hammer Curl", weight, 1},
        {"Single Leg Glute Bridge", reps, 1},
    };
    for (const auto& [name, tdm, lat] : known) {
        SCOPED_TRACE(name);
        const auto it = byName.find(QString::fromUtf8(name));
        ASSERT_NE(it, byName.end());
        EXPECT_EQ(it->second->GetAttrI(QStringLiteral("TDM")), tdm);
        EXPECT_EQ(it->second->GetAttrI(QStringLiteral("LAT")), lat);
    }
    // at() throws rather than inserting, but this name was already asserted present in the loop
    // above.
    const XMLNode& curl = *byName.at(QStringLiteral("Alternate Hammer Curl"));
    EXPECT_EQ(curl.GetAttrS(QStringLiteral("Muscles")), QStringLiteral("Biceps, Forearms"));
    EXPECT_EQ(curl.GetAttrS(QStringLiteral("Equipment")), QStringLiteral("Dumbbell"));
    EXPECT_EQ(curl.GetAttrS(QStringLiteral("TOM")), QStringLiteral("Isolation, Pull"));
}

// --- Help.dat ----------------------------------------------------------------------------------

TEST_F(ShippedDataTest, HelpHasEveryTopicAndEveryLinkLeadsToOne) {
    XMLDB db(shipped(QStringLiteral("Help.dat")), 1394257);
    const auto records = recordsOf(db);
    ASSERT_TRUE(records.count(10));
    // Record 10 is a page template with "___topic" and "___content" markers rather than a topic.
    const QString page = records.at(10)->GetAttrS(QStringLiteral("Content"));
    EXPECT_TRUE(page.contains(QStringLiteral("___topic")));
    EXPECT_TRUE(page.contains(QStringLiteral("___content")));

    // The screens' topics, the FAQ items and the food log tips.
    const int topics[] = {20,  31,  32,  33,  34,  35,  36,  37,  38,  39, 40, 41, 50, 60,
                          61,  62,  63,  64,  65,  66,  67,  68,  69,  70, 71, 72, 73, 74,
                          75,  76,  77,  78,  79,  80,  81,  82,  83,  84, 85, 86, 90, 100,
                          101, 102, 103, 104, 105, 106, 107, 200, 500, 21, 22, 23, 24, 25,
                          27,  201, 203, 205, 206, 207, 300, 51,  52,  53, 54, 55, 56};
    for (int n : topics) {
        ASSERT_TRUE(records.count(n)) << "topic " << n;
        EXPECT_FALSE(records.at(n)->GetAttrS(QStringLiteral("Topic")).trimmed().isEmpty()) << n;
        EXPECT_FALSE(records.at(n)->GetAttrS(QStringLiteral("Content")).trimmed().isEmpty()) << n;
    }

    // The help window reads what follows the "#" of a link as a topic number.
    static const QRegularExpression link(QStringLiteral("href\\s*=\\s*\"[^\"#]*#([^\"]*)\""));
    int links = 0;
    for (const auto& [id, topic] : records) {
        auto it = link.globalMatch(topic->GetAttrS(QStringLiteral("Content")));
        while (it.hasNext()) {
            const QString target = it.next().captured(1);
            bool number = false;
            // An empty or non-numeric target fails toInt and is skipped, so only numeric links are
            // counted.
            const int n = target.toInt(&number);
            if (!number)
                continue; // a web address
            ++links;
            // A numeric link must name an existing record above 10, so none leads to the template
            // page.
            EXPECT_TRUE(n > 10 && records.count(n)) << "topic " << id << " links to #" << n;
        }
    }
    // At least one numeric link must be found, so a pattern that matches nothing cannot pass.
    EXPECT_GT(links, 0);
}

// --- rs.dat ------------------------------------------------------------------------------------

TEST_F(ShippedDataTest, StringStoreEntriesReadWithTheirOwnPasswords) {
    shipped(QStringLiteral("rs.dat"));
    // The program's string-store reader opens the copied file.
    OpenStringResources();
    // Entry 10 holds the build's version string.
    EXPECT_EQ(LoadStringResource(10), QStringLiteral(HALVORA_VERSION));
    for (int id = 17; id <= 21; ++id)
        EXPECT_FALSE(LoadStringResource(id).trimmed().isEmpty()) << id;
    // Entry 11 is not in the store, and the reader reports this as an internal error.
    EXPECT_THROW(LoadStringResource(11), EInternalError);
    // Closed before the same file is opened directly as an XMLDB below.
    CloseStringResources();

    XMLDB db(dir.file(QStringLiteral("rs.dat")), 654);
    // Six records, as many as IDs 10 and 17–21 checked above.
    EXPECT_EQ(db.Count(), 6);
    // Read with the shared data password, an entry is refused as an invalid file.
    EXPECT_THROW(db.Load(17, 17, GetDataPassword()), EInvalidXMLFile);
}

// --- the generator -----------------------------------------------------------------------------

class DataGeneratorTest : public ::testing::Test {
protected:
    TempDataFolder dir;
    // Built from dir, which is declared first and so is constructed before these paths.
    QString source = dir.file(QStringLiteral("source"));
    QString out = dir.file(QStringLiteral("out"));

    void SetUp() override { QDir().mkpath(source + QStringLiteral("/foods")); }

    // Rewrites all three CSV tables with CRLF headers and one food group, 0100. The caller's food
    // and unit rows are appended below the headers.
    void writeFoodTables(const QByteArray& foods, const QByteArray& units) {
        WriteFileBytes(source + QStringLiteral("/foods/food_groups.csv"),
                       "group_code,group_name\r\n0100,Dairy and Egg Products\r\n");
        WriteFileBytes(source + QStringLiteral("/foods/foods.csv"),
                       "food_id,group_code,name,energy_kcal,protein_g,fat_g,carbohydrate_g,"
                       "alcohol_g,fiber_g,sugars_g,calcium_mg,potassium_mg,sodium_mg,"
                       "saturated_fat_g,cholesterol_mg\r\n" +
                           foods);
        WriteFileBytes(source + QStringLiteral("/foods/food_units.csv"),
                       "food_id,seq,amount,unit,grams\r\n" + units);
    }

    // Runs the generator for foods.dat; returns its exit status and fills err.
    int generateFoods(QString& err) {
        QProcess p;
        p.start(QStringLiteral(HALVORA_SHIPPED_DATA "/../halvora-datagen"),
                {QStringLiteral("--source"), source, QStringLiteral("--out"), out,
                 QStringLiteral("foods.dat")});
        if (!p.waitForFinished(60000))
            return -1;
        err = QString::fromUtf8(p.readAllStandardError());
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
};

TEST_F(DataGeneratorTest, ReadsQuotedFieldsOfTheTables) {
    writeFoodTables(
        "01001,0100,\"Cheese, \"\"aged\"\"\r\nsharp\",400,25,33,1.5,,,,,,,,\r\n"
        "01002,0100,Milk,61,3.15,3.25,4.8,0,0,5.05,113,132,43,1.865,10", // no last break
        "01001,2,.5,\"cup, \"\"diced\"\"\",66\r\n01001,1,1,oz,28.35\r\n");
    QString err;
    ASSERT_EQ(generateFoods(err), 0) << err.toStdString();
    auto root = LoadXMLFile(out + QStringLiteral("/foods.dat"), GetDataPassword());
    ASSERT_TRUE(root);
    ASSERT_EQ(root->Children.size(), 1u);
    const XMLNode& dairy = *root->Children[0];
    // The source group name is written out under the category name the program uses.
    EXPECT_EQ(dairy.GetAttrS(QStringLiteral("name")), QStringLiteral("Dairy and Eggs"));
    ASSERT_EQ(dairy.Children.size(), 2u);
    const XMLNode& cheese = *dairy.Children[0];
    EXPECT_EQ(cheese.GetAttrS(QStringLiteral("name")), QStringLiteral("Cheese, \"aged\"\r\nsharp"));
    // Cheese's empty trailing fields become six zeros in O, and its empty alcohol leaves A out.
    EXPECT_EQ(cheese.GetAttrS(QStringLiteral("O")), QStringLiteral("0:0:0:0:0:0"));
    EXPECT_FALSE(cheese.FindAttr(QStringLiteral("A")));
    // Sorted by seq, so seq 1 "oz" comes before seq 2 "cup" although the table lists cup first.
    ASSERT_EQ(cheese.Children.size(), 2u); // in sequence order
    EXPECT_EQ(cheese.Children[0]->GetAttrS(QStringLiteral("desc")), QStringLiteral("oz"));
    EXPECT_EQ(cheese.Children[1]->GetAttrS(QStringLiteral("desc")),
              QStringLiteral("cup, \"diced\""));
    // The amount ".5" is written as "0.5".
    EXPECT_EQ(cheese.Children[1]->GetAttrS(QStringLiteral("mod")), QStringLiteral("0.5"));
    // O takes the last six columns in order: sugars 5.05, calcium 113, potassium 132, sodium 43,
    // saturated fat 1.865 and cholesterol 10.
    EXPECT_EQ(dairy.Children[1]->GetAttrS(QStringLiteral("O")),
              QStringLiteral("5.05:113:132:43:1.865:10"));
    // A food with no unit rows gets no measure children.
    EXPECT_TRUE(dairy.Children[1]->Children.empty());
}

TEST_F(DataGeneratorTest, RefusesMalformedTablesAndKeepsTheOldFile) {
    // Each row breaks one rule: an unclosed quote, text after a closing quote, a quote inside an
    // unquoted field, too few fields and a non-number. Each goes with a fragment of the expected
    // error.
    const std::pair<const char*, const char*> cases[] = {
        {"01001,0100,\"Cheese,400,25,33,1.5,,,,,,,,\r\n", "not closed"},
        {"01001,0100,\"Cheese\"x,400,25,33,1.5,,,,,,,,\r\n", "closing quote"},
        {"01001,0100,Ch\"eese,400,25,33,1.5,,,,,,,,\r\n", "not quoted"},
        {"01001,0100,Cheese,400,25,33\r\n", "fields"},
        {"01001,0100,Cheese,four hundred,25,33,1.5,,,,,,,,\r\n", "not a number"},
    };
    // A good first run produces the file that every failed run must leave untouched.
    writeFoodTables("01001,0100,Cheese,400,25,33,1.5,,,,,,,,\r\n", "");
    QString err;
    ASSERT_EQ(generateFoods(err), 0) << err.toStdString();
    const QByteArray good = ReadFileBytes(out + QStringLiteral("/foods.dat"));
    for (const auto& [table, message] : cases) {
        SCOPED_TRACE(table);
        // The unit row is valid, so only foods.csv can cause the failure.
        writeFoodTables(table, "01001,1,1,cup,66\r\n");
        EXPECT_EQ(generateFoods(err), 1);
        EXPECT_TRUE(err.contains(QStringLiteral("foods.csv:2"))) << err.toStdString();
        EXPECT_TRUE(err.contains(QLatin1String(message))) << err.toStdString();
        EXPECT_EQ(ReadFileBytes(out + QStringLiteral("/foods.dat")), good);
        // Only foods.dat may be left in the output folder, with no leftover temporary or hidden
        // files.
        EXPECT_EQ(QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("foods.dat")});
    }
    // A unit of no amount would divide by zero when the food is logged.
    writeFoodTables("01001,0100,Cheese,400,25,33,1.5,,,,,,,,\r\n", "01001,1,0,cup,66\r\n");
    EXPECT_EQ(generateFoods(err), 1);
    EXPECT_TRUE(err.contains(QStringLiteral("food_units.csv:2"))) << err.toStdString();
}

} // namespace
