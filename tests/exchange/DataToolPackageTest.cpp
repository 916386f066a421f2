/*
 * Runs the tool's package export, list and import commands between two temporary installations.
 * SetUp starts the program modules on source, saves two user foods and one activity, and then
 * shuts the modules down so that the tool reads the folder on its own. Target gets the same food
 * database but no items. The tests check the CSV on standard output, the exit status and the error
 * text. They also check that refused or failed runs leave no package file or leave the target
 * unchanged.
 */
#include "PackageFixtures.h"
#include "ToolRunner.h"
#include "base/DataFolder.h"
#include "startup/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// A source installation with two foods and an activity, and an empty target installation.
class DataToolPackageTest : public ::testing::Test {
protected:
    QTemporaryDir source, target, out;
    const QString lockName =
        QStringLiteral("halvora-test-package-%1").arg(QCoreApplication::applicationPid());

    void SetUp() override {
        SetProgramLockName(lockName);
        PutSmallFoodDatabase(source.path());
        PutSmallFoodDatabase(target.path());
        SetDataFolder(source.path());
        ModuleStartup();
        LoadSharedDictionaries();
        for (const char* name : {"Oat Bar", "Rye Bread"}) {
            auto u = MakeUserFood(QString::fromLatin1(name));
            SaveUserFood(*u);
        }
        OpenActivityFile();
        auto s = MakeSport(QStringLiteral("Rowing"));
        SaveActivity(*s);
        CloseActivityFile();
        ModuleShutdown();
    }
    void TearDown() override {
        SetProgramLockName({});
        // TearDown clears the lock name and the data folder so that the next test starts without
        // them.
        SetDataFolder(QString());
    }

    QString package() const { return out.filePath(QStringLiteral("p.HVP")); }
    ToolResult exportSome(const QString& password = QString()) {
        // The food list is split at ';'. As the expected output shows, names match without regard
        // to case or surrounding spaces, and "*" selects every activity.
        QStringList args = {
            "package",      "export", package(), "--foods",    " oat BAR ;rye bread",
            "--activities", "*",      "--data",  source.path()};
        // An empty password means the package is written without one.
        if (!password.isEmpty())
            args << "--password" << password;
        return RunTool(args);
    }
};

TEST_F(DataToolPackageTest, ExportListAndImportWithAPassword) {
    ToolResult r = exportSome(QStringLiteral("pw"));
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // The activity type is quoted because it contains a comma.
    EXPECT_EQ(r.out, "type,name\nFood Item,Oat Bar\nFood Item,Rye Bread\n"
                     "\"Sport, Activity\",Rowing\n");

    // A protected package cannot be listed without --password, and the match is case-sensitive, so
    // "PW" is wrong for "pw".
    r = RunTool({"package", "list", package()});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("--password"))) << r.err.toStdString();
    r = RunTool({"package", "list", package(), "--password", "PW"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("wrong password"))) << r.err.toStdString();
    r = RunTool({"package", "list", package(), "--password", "pw"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QList<QByteArray> lines = r.out.trimmed().split('\n');
    // The list prints a header line, then one line per item, with the record column first.
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], "record,type,name");
    EXPECT_TRUE(lines[1].endsWith(",Food Item,Oat Bar")) << lines[1].toStdString();

    r = RunTool({"package", "import", package(), "--data", target.path(), "--password", "pw"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "type,name,result,reason\nFood Item,Oat Bar,imported,\n"
                     "Food Item,Rye Bread,imported,\n\"Sport, Activity\",Rowing,imported,\n");
    // Existing names are skipped unless duplicates are asked for.
    r = RunTool({"package", "import", package(), "--data", target.path(), "--password", "pw"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.count("skipped,an item of that name exists"), 3);
    // With --duplicates, the same three items are imported a second time.
    r = RunTool({"package", "import", package(), "--data", target.path(), "--password", "pw",
                 "--duplicates"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out.count(",imported,"), 3);

    SetDataFolder(target.path());
    ModuleStartup();
    LoadSharedDictionaries();
    // The first import gives 2 foods, the skipped run none and the --duplicates run 2 more, which
    // makes 4. The activity was imported twice, which makes 2.
    EXPECT_EQ(UserFoodsCategory()->FList.size(), 4u);
    EXPECT_EQ(Activities()->size(), 2u);
    ModuleShutdown();
}

TEST_F(DataToolPackageTest, NothingIsWrittenForAnUnknownNameOrAMissingPackage) {
    // An unknown food name fails the export, names the food in the error and leaves no package
    // file.
    ToolResult r = RunTool(
        {"package", "export", package(), "--foods", "Oat Bar;Nothing", "--data", source.path()});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Nothing"))) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(package()));

    // Listing or importing a missing package fails without creating it.
    r = RunTool({"package", "list", package()});
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(QFile::exists(package()));
    r = RunTool({"package", "import", package(), "--data", target.path()});
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(QFile::exists(package()));
    // An unknown package subcommand exits with status 2 rather than 1.
    EXPECT_EQ(RunTool({"package", "frobnicate", package()}).status, 2);
}

TEST_F(DataToolPackageTest, ImportRefusesWhileTheProgramRuns) {
    ASSERT_EQ(exportSome().status, 0);
    const QByteArray before = ReadFileBytes(QDir(target.path()).filePath(QStringLiteral("UA.DAT")));
    // Holding the program lock makes the import refuse and leave UA.DAT as it was.
    TSingleInstance running(lockName);
    ASSERT_TRUE(running.IsFirst());
    const ToolResult r = RunTool({"package", "import", package(), "--data", target.path()});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("running"))) << r.err.toStdString();
    EXPECT_EQ(ReadFileBytes(QDir(target.path()).filePath(QStringLiteral("UA.DAT"))), before);
}

TEST_F(DataToolPackageTest, ARefusedItemIsNamedAndNothingIsImported) {
    {
        // The package is written record by record. The header IEHVP with REQ 1 is record 4 dated
        // 1, and the foods Good and Bad are records 10 and 11, with Bad's P set to nan.
        XMLDB db(package(), TPackage::kSignature);
        auto h = std::make_unique<XMLNode>(QStringLiteral("IEHVP"));
        h->AddAttrI(QStringLiteral("REQ"), 1);
        db.Save(std::move(h), 4, 1, GetDataPassword());
        db.Save(UserFoodToXML(*MakeUserFood(QStringLiteral("Good"))), 10, 0, GetDataPassword());
        auto bad = UserFoodToXML(*MakeUserFood(QStringLiteral("Bad")));
        bad->FindAttr(QStringLiteral("P"))->Value = QStringLiteral("nan");
        db.Save(std::move(bad), 11, 0, GetDataPassword());
        db.Close();
    }
    const ToolResult r = RunTool({"package", "import", package(), "--data", target.path()});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.out.contains("Food Item,Bad,refused,it holds a number that is not finite"))
        << r.out.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("nothing was imported"))) << r.err.toStdString();
    SetDataFolder(target.path());
    ModuleStartup();
    LoadSharedDictionaries();
    // Good was valid, yet no food reached the target: one refused item stops the whole import.
    EXPECT_TRUE(UserFoodsCategory()->FList.empty());
    ModuleShutdown();
}

} // namespace
