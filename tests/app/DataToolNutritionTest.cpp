/*
 * Runs the data tool's search and export commands against data folders built in each test, and
 * checks exit status, standard output and standard error. Food files are written directly by
 * writeFoods or through the application's modules, which are shut down before each RunTool call.
 * The folder setting is cleared too, so the tool opens the files from --data alone. Damaged files
 * are made by flipping bits in, or cutting bytes from, copies read with ReadFileBytes, and intact
 * bytes are written back between cases. Damage the tool can skip gives status 0 with a warning on
 * standard error; damage it cannot get past gives status 1 with the file named.
 */
#include "TestSupport.h"
#include "ToolRunner.h"
#include "base/DataFolder.h"
#include "energy/WeightStat.h"
#include "nutrition/FoodLogs.h"
#include "nutrition/UserFoods.h"
#include "startup/Session.h"
#include "startup/Startup.h"
#include "storage/DateTime.h"
#include "storage/PData.h"
#include "storage/XMLDatabase.h"
#include "storage/XMLUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

namespace {
// Turns a calendar date into the day number that records and TDaysMeals are keyed by.
double day(int y, int m, int d) {
    return DateToDays(QDate(y, m, d));
}

// Writes a food database with a single category holding two foods whose names contain apple, with
// energy 52 and 120.5 and every other nutrient zero, saved under the data password as foods.dat.
void writeFoods(const QString& folder) {
    XMLNode root(QStringLiteral("FoodDatabase"));
    XMLNode* c = root.AddNode(QStringLiteral("c"));
    c->AddAttr(QStringLiteral("name"), QStringLiteral("Fruits and Fruit Juices"));
    for (const auto& [name, kcal] :
         {std::pair{"Apples, raw", "52"}, {"Crab, apple-glazed", "120.5"}}) {
        XMLNode* f = c->AddNode(QStringLiteral("f"));
        f->AddAttr(QStringLiteral("name"), QString::fromLatin1(name));
        f->AddAttr(QStringLiteral("E"), QString::fromLatin1(kcal));
        for (const char* k : {"P", "F", "C"})
            f->AddAttr(QString::fromLatin1(k), QStringLiteral("0"));
        f->AddAttr(QStringLiteral("O"), QStringLiteral("0"));
    }
    SaveXMLFile(root, folder + QStringLiteral("/foods.dat"), GetDataPassword());
}
} // namespace

TEST(DataToolNutrition, SearchPrintsRankedHits) {
    TempDataFolder dir;
    writeFoods(dir.path());
    // Clears the data folder setting left in this process, so the tool finds its files only
    // through the --data argument.
    SetDataFolder(QString());
    auto r = RunTool(
        {QStringLiteral("search"), QStringLiteral("apple"), QStringLiteral("--data"), dir.path()});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    // Each row is tab-separated: a number, the category, the food name and its energy. Both foods
    // match, and the raw apple comes first.
    EXPECT_EQ(r.out, QByteArray("1\tFruits and Fruit Juices\tApples, raw\t52\n"
                                "7\tFruits and Fruit Juices\tCrab, apple-glazed\t120.5\n"));
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("UA.DAT")))); // the tool only reads

    r = RunTool(
        {QStringLiteral("search"), QStringLiteral("kiwi"), QStringLiteral("--data"), dir.path()});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out.isEmpty());
    // Finding nothing is not an error: the status stays 0, nothing is written to standard output,
    // and the notice goes to standard error.
    EXPECT_EQ(r.err, QStringLiteral("Your search found no foods\n"));

    r = RunTool({QStringLiteral("search"), QStringLiteral("apple"), QStringLiteral("--category"),
                 QStringLiteral("9"), QStringLiteral("--data"), dir.path()});
    // The database written here has only one category, so a search limited to category 9 must end
    // with status 1.
    EXPECT_EQ(r.status, 1);
}

TEST(DataToolNutrition, ExportsAnAccountAsCsv) {
    TempDataFolder dir;
    // Pins today to 10 March 2025, so the creation weigh-in and the food log fall on the day that
    // the expected rows carry.
    FixedClock clock(2025, 3, 10);
    ModuleStartup();
    TNewAccount a;
    // A name with a comma and quotes. Giving it on the command line below still reaches the
    // account, since the refusal there is about its password.
    a.Name = QStringLiteral("Zoë, \"Z\"");
    a.Password = QStringLiteral("pw");
    a.BirthDate = day(1990, 1, 1);
    a.HeightCm = 170;
    a.WeightKg = 70;
    TUser* u = CreateAccount(a);
    // The account's folder name, which addresses the account on the command line from here on.
    const QString folder = QFileInfo(u->UDir).fileName();
    OpenFoodLogFiles(u->UDir);
    TDaysMeals log(day(2025, 3, 10));
    TFoodItem food(QStringLiteral("Toast, with butter"));
    food.Energy = 300;
    food.Proteins = 8;
    // One measure named slice, of 30 g. With the modifier of 2 set below, the logged quantity is
    // two slices.
    food.Weights.emplace_back(QStringLiteral("slice"), 30, 1);
    auto w = std::make_unique<TWFoodItem>(food);
    w->WIndex = 0;
    w->WModifier = 2;
    w->WModifierString = QStringLiteral("2");
    // Goes into the first meal of the day, which the export labels Breakfast at 07:30.
    log.Meals[0]->WFL.push_back(std::move(w));
    SaveFoodLog(log);
    // Files are closed and the modules stopped, so everything is on disk before the tool reads it.
    CloseFoodLogFiles();
    ModuleShutdown();
    SetDataFolder(QString());

    auto r = RunTool({QStringLiteral("export"), QStringLiteral("Zoë, \"Z\""),
                      QStringLiteral("foods"), QStringLiteral("--data"), dir.path()});
    // Without --password, an account that has a password is refused with status 1, and the message
    // names the option to use.
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("is password-protected: give its password with "
                                              "--password P")))
        << r.err.toStdString();
    r = RunTool({QStringLiteral("export"), folder, QStringLiteral("foods"),
                 QStringLiteral("--data"), dir.path(), QStringLiteral("--password"),
                 QStringLiteral("PW")});
    // PW differs from the stored pw only by case and is refused, so the password check is
    // case-sensitive.
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Invalid password")));

    r = RunTool({QStringLiteral("export"), folder, QStringLiteral("foods"),
                 QStringLiteral("--data"), dir.path(), QStringLiteral("--password"),
                 QStringLiteral("pw")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // Energy and protein count per 100 g. Two slices × 30 g = 60 g, 300 kcal × 60/100 = 180, and 8
    // g × 60/100 = 4.8. The food name holds a comma, so it is quoted.
    EXPECT_EQ(r.out,
              QByteArray("date,meal,meal_time,food,quantity,unit,grams,energy_kcal,protein_g,"
                         "fat_g,carbohydrate_g,alcohol_g,fiber_g\n"
                         "2025-03-10,Breakfast,07:30,\"Toast, with butter\",2,slice,60,180,"
                         "4.8,0,0,0,0\n"));

    r = RunTool({QStringLiteral("export"), folder, QStringLiteral("weights"),
                 QStringLiteral("--data"), dir.path(), QStringLiteral("--password"),
                 QStringLiteral("pw")});
    // The only weigh-in is the 70 kg given at account creation. It has no body fat figure, hence
    // the empty field.
    EXPECT_EQ(r.out, QByteArray("date,weight_kg,body_fat_percent,restart\n2025-03-10,70,,0\n"));

    r = RunTool({QStringLiteral("export"), folder, QStringLiteral("energy"),
                 QStringLiteral("--data"), dir.path(), QStringLiteral("--password"),
                 QStringLiteral("pw")});
    ASSERT_EQ(r.status, 0);
    const QList<QByteArray> lines = r.out.split('\n');
    // The three parts are the header, one day's row and the empty text after the final newline.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0],
              QByteArray("date,E,P,F,C,A,Fi,AC,CalsPerKg,PW,RMR,PAL,TEF,SECE,TDEE,Balance"));
    // The day's intake columns repeat the 180 kcal and 4.8 g of protein from the food export.
    EXPECT_TRUE(lines[1].startsWith("2025-03-10,180,4.8,0,0,0,0,1.395,")) << lines[1].constData();
    // Every field must be written without spaces on either side.
    for (const QByteArray& field : lines[1].split(','))
        EXPECT_FALSE(field.endsWith(' ') || field.startsWith(' '));
}

namespace {
// An account created on 10 March 2025 with its weigh-in of 70 kg; returns its folder name. The
// modules are shut down again, as for a tool run.
QString makeAccount(const QString& password = QString()) {
    ModuleStartup();
    TNewAccount a;
    a.Name = QStringLiteral("Ben");
    a.Password = password;
    a.BirthDate = day(1990, 1, 1);
    a.HeightCm = 180;
    a.WeightKg = 70;
    TUser* u = CreateAccount(a);
    const QString folder = QFileInfo(u->UDir).fileName();
    ModuleShutdown();
    SetDataFolder(QString());
    return folder;
}

// Runs export for one account and kind without --password. This works for accounts made by
// makeAccount with its default empty password.
ToolResult exportOf(const QString& folder, const QString& kind, const TempDataFolder& dir) {
    return RunTool({QStringLiteral("export"), folder, kind, QStringLiteral("--data"), dir.path()});
}

// Lists the file names in an account folder, sorted by name, so two listings can be compared for
// equality.
QStringList filesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}
} // namespace

TEST(DataToolNutrition, ExportSkipsWeighInsDatedOnNoPossibleDay) {
    TempDataFolder dir;
    FixedClock clock(2025, 3, 10);
    const QString folder = makeAccount();
    const QString account = dir.file(folder);
    const QString ps = account + QStringLiteral("/PS12025.dat");
    // The replay of the first export settles the files; later ones change nothing.
    ASSERT_EQ(exportOf(folder, QStringLiteral("weights"), dir).status, 0);
    // A snapshot taken after the first export, so each bad date can be undone by writing these
    // bytes back.
    const QByteArray clean = ReadFileBytes(ps);
    const QStringList files = filesOf(account);

    // Dates that cannot be a calendar day: not-a-number, two huge magnitudes and a day in the year
    // 1000.
    for (const double bad : {std::nan(""), -1e300, day(1000, 6, 1), 1e300}) {
        {
            // The payload registry must be filled before CreateCollectionPayload can make a record
            // of kind 111. It is emptied again as soon as the object exists.
            RegisterCollectionPayloads();
            // The database object lives only in this block, so it is gone before the tool opens
            // the same file.
            XMLDB db(ps, 666);
            auto w = CreateCollectionPayload(111);
            ClearCollectionPayloads();
            ASSERT_TRUE(w);
            // Stores a record of kind 111 under the bad date, beside the valid weigh-in of 10
            // March.
            db.Save(w->CopyToXML(), 111, bad, GetDataPassword());
        }
        for (const char* kind : {"weights", "energy"}) {
            const auto r = exportOf(folder, QLatin1String(kind), dir);
            EXPECT_EQ(r.status, 0) << bad << r.err.toStdString();
            // The warning names the file and the record kind, yet the export still ends with
            // status 0.
            EXPECT_TRUE(r.err.contains(QStringLiteral("PS12025.dat: record 111 dated")))
                << r.err.toStdString();
            EXPECT_TRUE(r.err.contains(QStringLiteral("no valid date")));
            EXPECT_EQ(r.out.count('\n'), 2) << bad << r.out.constData(); // header + 10 March
        }
        EXPECT_EQ(exportOf(folder, QStringLiteral("weights"), dir).out,
                  QByteArray("date,weight_kg,body_fat_percent,restart\n2025-03-10,70,,0\n"));
        EXPECT_EQ(filesOf(account), files) << bad; // no period file of another century
        // Restores the file, so each bad date is tested on its own.
        WriteFileBytes(ps, clean);
    }
}

TEST(DataToolNutrition, ExportSkipsUnreadableRecordsAndNamesDamagedFiles) {
    TempDataFolder dir;
    FixedClock clock(2025, 3, 10);
    const QString folder = makeAccount();
    const QString ps = dir.file(folder) + QStringLiteral("/PS12025.dat");
    ASSERT_EQ(exportOf(folder, QStringLiteral("energy"), dir).status, 0);
    const QByteArray clean = ReadFileBytes(ps);

    // A bad checksum in the energy record of the day: a warning, and the export goes on.
    {
        const XMLDB db(ps, 666);
        // Finds the energy record (kind 112) of 10 March, so its bytes can be damaged in place.
        const int i = db.FindXMLHandle(112, day(2025, 3, 10));
        ASSERT_GE(i, 0);
        QByteArray bytes = clean;
        const qint64 at = db.Handle(i).hFilePosition + 20;
        // Flips one bit 20 bytes into that record's stored image.
        bytes[at] = static_cast<char>(bytes[at] ^ 0x40);
        WriteFileBytes(ps, bytes);
    }
    auto r = exportOf(folder, QStringLiteral("energy"), dir);
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    // 45726 is the day number of 10 March 2025, the date of the damaged record.
    EXPECT_TRUE(r.err.contains(QStringLiteral("PS12025.dat: record 112 dated 45726: checksum "
                                              "mismatch; skipped")))
        << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith("date,E,P,F,C"));

    // Files that cannot be read at all stop the export, named with the reason.
    const QString fdbc = dir.file(folder) + QStringLiteral("/FDBC.DAT");
    // Each case gives the file to overwrite, its new bytes, the export kind and the text the error
    // must contain.
    const struct {
        QString file;
        QByteArray bytes;
        const char* kind;
        const char* says;
    } cases[] = {
        {ps, clean.left(clean.size() - 5), "energy", "PS12025.dat: truncated record at offset"},
        {ps, QByteArray("garbage!garbage!"), "weights", "PS12025.dat: not a record database"},
        {fdbc, QByteArray("\x4F\x61\xBC\x00\x01\x00\x00\x00", 8), "foods",
         "FDBC.DAT: wrong signature 1 (expected 394857)"},
    };
    for (const auto& c : cases) {
        // Starts each case from the intact period file, so only that case's own damage is present.
        WriteFileBytes(ps, clean);
        WriteFileBytes(c.file, c.bytes);
        r = exportOf(folder, QLatin1String(c.kind), dir);
        EXPECT_EQ(r.status, 1) << c.says;
        // A fatal error message starts with the tool's name.
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("halvora-data: ")));
        EXPECT_TRUE(r.err.contains(QLatin1String(c.says))) << r.err.toStdString();
        // FDBC.DAT is removed after every case, so the food file of one case cannot affect the
        // next.
        QFile::remove(fdbc);
    }
}

TEST(DataToolNutrition, ExportPrintsFiguresWhereNothingCanBeWritten) {
    TempDataFolder dir;
    QString folder;
    {
        // The clock is scoped, so the account is made on 10 March and the later clock takes over
        // afterwards.
        FixedClock created(2025, 3, 10);
        folder = makeAccount();
    }
    // Three months later the replay has a new period's records to store.
    FixedClock later(2025, 6, 10);
    ToolResult r;
    {
        // A file size limit of zero makes every write fail. The scope lifts the limit again before
        // the second run.
        FileSizeLimit nothing(0);
        r = exportOf(folder, QStringLiteral("energy"), dir);
    }
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith("date,E,P,F,C"));
    // The row for the pinned day, 10 June, is still printed although nothing could be stored.
    EXPECT_TRUE(r.out.contains("\n2025-06-10,")) << r.out.constData();
    EXPECT_TRUE(r.err.contains(QStringLiteral("could not be stored"))) << r.err.toStdString();
    // The reason given is the system's text for EFBIG, the error for writing past the size limit.
    EXPECT_TRUE(r.err.contains(QString::fromLocal8Bit(std::strerror(EFBIG))));
    // Each file is tried once and named once.
    EXPECT_EQ(r.err.count(QStringLiteral("PS12025.dat")), 1) << r.err.toStdString();
    EXPECT_EQ(r.err.count(QStringLiteral("PS22025.dat")), 1) << r.err.toStdString();
    // The new period's file must not exist after the failed writes.
    EXPECT_FALSE(QFileInfo::exists(dir.file(folder) + QStringLiteral("/PS22025.dat")));
    // Where it can, the same export stores them.
    r = exportOf(folder, QStringLiteral("energy"), dir);
    EXPECT_EQ(r.status, 0);
    // With writes allowed, no warning is printed and the new period file appears.
    EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(dir.file(folder) + QStringLiteral("/PS22025.dat")));
}

TEST(DataToolNutrition, ExportEscapesControlCharacters) {
    TempDataFolder dir;
    FixedClock clock(2025, 3, 10);
    ModuleStartup();
    TNewAccount a;
    a.Name = QStringLiteral("Cy");
    a.BirthDate = day(1990, 1, 1);
    a.HeightCm = 170;
    a.WeightKg = 70;
    TUser* u = CreateAccount(a);
    const QString folder = QFileInfo(u->UDir).fileName();
    OpenFoodLogFiles(u->UDir);
    TDaysMeals log(day(2025, 3, 10));
    // The name holds a newline followed by text shaped like a whole CSV row, plus a tab, a
    // backslash, a comma and quotes.
    TFoodItem food(QStringLiteral("Tea\n2025-03-10,Forged,07:30,x\tand \\ more, \"hot\""));
    food.Energy = 1;
    log.Meals[0]->WFL.push_back(std::make_unique<TWFoodItem>(food));
    SaveFoodLog(log);
    CloseFoodLogFiles();
    ModuleShutdown();
    SetDataFolder(QString());

    const auto r = exportOf(folder, QStringLiteral("foods"), dir);
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QList<QByteArray> lines = r.out.split('\n');
    ASSERT_EQ(lines.size(), 3); // header, one row, the empty rest
    // The newline and tab come out as backslash-n and backslash-t, and the backslash is doubled.
    // Quotes are doubled inside the quoted field, so the name cannot start a second row.
    EXPECT_TRUE(lines[1].startsWith("2025-03-10,Breakfast,07:30,\"Tea\\n2025-03-10,Forged,07:30,"
                                    "x\\tand \\\\ more, \"\"hot\"\"\","))
        << lines[1].constData();
}

TEST(DataToolNutrition, SearchGoesOnPastDamagedUserFoodsAndRecipes) {
    TempDataFolder dir;
    writeFoods(dir.path());
    const QString ua = dir.file(QStringLiteral("UA.DAT"));
    {
        // A user foods database with signature 10293948, written and closed inside this block.
        XMLDB db(ua, 10293948);
        for (const char* name : {"Apple pie, mine", "Apple jam, mine"}) {
            TUserFood f(QString::fromLatin1(name));
            f.Energy = 250;
            // name[6] is 'p' only in Apple pie, so the pie is saved as kind 10 and the jam as kind
            // 11.
            db.Save(UserFoodToXML(f), name[6] == 'p' ? 10 : 11, 0, GetDataPassword());
        }
        // A record that is a document but not a food.
        db.Save(std::make_unique<XMLNode>(QStringLiteral("Nothing")), 12, 0, GetDataPassword());
    }
    QByteArray bytes = ReadFileBytes(ua);
    // The first record's image starts 8 + 16 = 24 bytes in. The flip at 44 therefore damages the
    // first record saved, the pie, which the tool reports as record 10.
    const qint64 firstImage = 8 + 16;
    bytes[firstImage + 20] = static_cast<char>(bytes[firstImage + 20] ^ 0x40);
    WriteFileBytes(ua, bytes);
    // A recipes file that is not a database at all. The search must go on without its recipes.
    WriteFileBytes(dir.file(QStringLiteral("RBOX.DAT")), QByteArray("not a database"));
    SetDataFolder(QString());

    const auto r = RunTool(
        {QStringLiteral("search"), QStringLiteral("apple"), QStringLiteral("--data"), dir.path()});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("Apple jam, mine")) << r.out.constData();
    // The damaged pie is left out, while the intact jam is still found.
    EXPECT_FALSE(r.out.contains("Apple pie, mine"));
    EXPECT_TRUE(r.err.contains(QStringLiteral("UA.DAT: record 10 dated 0: checksum mismatch; "
                                              "skipped")))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("UA.DAT: record 12 dated 0: element Nothing lacks "
                                              "its attribute")));
    EXPECT_TRUE(r.err.contains(QStringLiteral("RBOX.DAT: not a record database; its recipes are "
                                              "left out")));
}

TEST(DataToolNutrition, DamagedFoodDatabaseIsNamed) {
    TempDataFolder dir;
    writeFoods(dir.path());
    const QString foods = dir.file(QStringLiteral("foods.dat"));
    const QByteArray good = ReadFileBytes(foods);
    QByteArray flipped = good;
    // Flips the lowest bit of byte 30 of the saved database, which the tool reports as a checksum
    // mismatch.
    flipped[30] = static_cast<char>(flipped[30] ^ 1);
    const struct {
        QByteArray bytes;
        const char* says;
    } cases[] = {
        {flipped, "foods.dat: checksum mismatch"},
        {ScrambleBytes("<FoodDatabase>\r\n<c>\r\n</c>\r\n</FoodDatabase>\r\n"),
         "foods.dat: element c lacks its attribute name"},
        {ScrambleBytes(DocumentBomb(kMaxDocumentElements + 1)), "foods.dat: document too large"},
    };
    SetDataFolder(QString());
    for (const auto& c : cases) {
        WriteFileBytes(foods, c.bytes);
        const auto r = RunTool({QStringLiteral("search"), QStringLiteral("apple"),
                                QStringLiteral("--data"), dir.path()});
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(r.err.contains(QLatin1String(c.says))) << r.err.toStdString();
        // Errors are described in words; the name of an internal exception class must not appear.
        EXPECT_FALSE(r.err.contains(QLatin1String("EXMLIOError")));
    }
}
