/*
 * Tests the import/export screen TIEForm by driving its named controls and answering its dialogs
 * from a script, then checking what the screen shows and what the package file holds afterwards.
 * The fixture puts user foods and recipes into the shared categories and builds packages directly
 * with TPackage. Each test opens a package through the screen's open-file action, which reads its
 * file name from the scripted dialogs. Answers are used in the order they are queued, so a test
 * queues them before the click that will ask. Some checks reopen the file only after the screen is
 * gone, because that is when the screen's changes are written.
 */
#include "exchange/screens/IEForm.h"
#include "../PackageFixtures.h"
#include "exchange/PackageImport.h"
#include "gui/ScreenDriver.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTabBar>
#include <QTreeWidget>

namespace {

class IEFormTest : public PackageTestBase {
protected:
    // The base setup runs first. handlers is then emptied, so each test starts with none.
    void SetUp() override {
        PackageTestBase::SetUp();
        handlers.clear();
    }
    static QTreeWidget* list(TIEForm& s, const char* name) { return Control<QTreeWidget>(s, name); }
    // Collects the column-0 text of the top-level rows in row order. A row that the current tab or
    // filter hides is not a top-level row here, which is how the tests see the filtered view.
    static QStringList names(TIEForm& s, const char* name) {
        QStringList out;
        QTreeWidget* l = list(s, name);
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            out << l->topLevelItem(i)->text(0);
        return out;
    }
    static bool enabled(TIEForm& s, const char* name) {
        return Control<QPushButton>(s, name)->isEnabled();
    }
    // Changes the tab by code rather than by a click. QTabBar::setCurrentIndex still emits
    // currentChanged, so the screen refills its list as it would for a user.
    static void tab(TIEForm& s, const char* bar, int index) {
        Control<QTabBar>(s, bar)->setCurrentIndex(index);
    }
    // Queues path as the answer to the next file dialog, then fires the open action. The same
    // helper creates a new package when the path does not exist yet, and opens an existing one
    // otherwise.
    void open(TIEForm& s, const QString& path) {
        dialogs.answerFile(path);
        Control<QAction>(s, "openFileAction")->trigger();
    }
    // The recipe file must be open around SaveRecipe. The recipe is also added to the in-memory
    // category, so the screen's left list shows it without a reload.
    void addRecipe(const QString& name) {
        OpenRecipeFile();
        auto r = MakeRecipe(name);
        SaveRecipe(*r);
        RecipesCategory()->FList.push_back(std::move(r));
        CloseRecipeFile();
    }
    // Saves the food and adds it to the in-memory category, so a new TIEForm lists it on its left
    // side.
    void addFood(const QString& name) {
        auto u = MakeUserFood(name);
        SaveUserFood(*u);
        UserFoodsCategory()->FList.push_back(std::move(u));
    }
    // A package of these user foods.
    QString foodPackage(const QStringList& foods, const QString& password = QString()) {
        // The counter gives each call a new name (foods1.HVP, foods2.HVP, …), so one test can
        // build several packages without overwriting. The foods are made fresh and are not added
        // to the local category.
        const QString f = file(QStringLiteral("foods%1.HVP").arg(++fPackages));
        TPackage p(f);
        // Opening a path that does not exist creates the package, protected by password when one
        // is given.
        EXPECT_EQ(p.Open(password), pkOpened);
        for (const QString& food : foods)
            p.AddItem(UserFoodToXML(*MakeUserFood(food)));
        p.Close();
        return f;
    }
    // Numbers the package files made by foodPackage within one test.
    int fPackages = 0;
};

// With no package open, the export button still becomes enabled once rows are selected. Clicking
// it only shows a message.
TEST_F(IEFormTest, ExportWithoutAPackageAsksForOneAndChangesNothing) {
    addFood(QStringLiteral("Oat Bar"));
    TIEForm s;
    EXPECT_EQ(s.windowTitle(), QStringLiteral("Import/Export ..."));
    EXPECT_EQ(names(s, "leftList"), QStringList{QStringLiteral("Oat Bar")});
    EXPECT_FALSE(enabled(s, "exportButton"));
    EXPECT_FALSE(Control<QAction>(s, "setPasswordAction")->isEnabled());
    Click(s, "selectAllButton");
    EXPECT_TRUE(enabled(s, "exportButton"));
    Click(s, "exportButton");
    EXPECT_EQ(dialogs.texts(),
              QStringList{QStringLiteral("You need to create a new import/export file, or open "
                                         "an existing one before exporting items!")});
    // No .HVP file in the folder shows that export did not create a package on its own.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.HVP")}, QDir::Files).size(), 0);
}

TEST_F(IEFormTest, ANewFileHoldsOnlyItsHeaderThenTakesTheExportedItems) {
    addFood(QStringLiteral("Oat Bar"));
    addFood(QStringLiteral("Rye Bread"));
    // The file does not exist yet, so open below creates it.
    const QString f = file(QStringLiteral("new.HVP"));
    {
        TIEForm s;
        open(s, f);
        EXPECT_TRUE(s.Logic().HasPackage());
        EXPECT_TRUE(names(s, "rightList").isEmpty());
        EXPECT_FALSE(enabled(s, "importAllButton"));
        EXPECT_FALSE(enabled(s, "importSelectedButton"));
        EXPECT_FALSE(enabled(s, "deleteButton"));
        EXPECT_TRUE(Control<QAction>(s, "setPasswordAction")->isEnabled());

        Click(s, "selectAllButton");
        Click(s, "exportButton");
        // The success message counts the items written: both selected foods give 2.
        EXPECT_EQ(dialogs.last(), QStringLiteral("2 item(s) exported successfully"));
        EXPECT_EQ(names(s, "rightList"),
                  (QStringList{QStringLiteral("Oat Bar"), QStringLiteral("Rye Bread")}));
        // A successful export clears the left selection, so a second click would not export the
        // same rows again.
        EXPECT_TRUE(list(s, "leftList")->selectedItems().isEmpty());
        EXPECT_TRUE(enabled(s, "importAllButton"));

        // Deleting asks first; the deletion reaches the file when the screen closes.
        list(s, "rightList")->topLevelItem(0)->setSelected(true);
        // Queues No for the delete confirmation. Both rows must stay, and the selection with them.
        dialogs.answer(false);
        Click(s, "deleteButton");
        EXPECT_EQ(names(s, "rightList").size(), 2);
        EXPECT_TRUE(enabled(s, "deleteButton")) << "the selection stays after No";
        dialogs.answer(true);
        Click(s, "deleteButton");
        EXPECT_EQ(dialogs.last(),
                  QStringLiteral("Do you really want to delete the selected item(s)?"));
        EXPECT_EQ(names(s, "rightList"), QStringList{QStringLiteral("Rye Bread")});
    }
    // Reopening with an empty password after the screen is gone shows which delete was written:
    // only Rye Bread remains.
    TPackage p(f);
    ASSERT_EQ(p.Open(QString()), pkOpened);
    ASSERT_EQ(p.Items().size(), 1u);
    EXPECT_EQ(p.Items()[0]->XML->GetAttrS(QStringLiteral("Name")), QStringLiteral("Rye Bread"));
}

TEST_F(IEFormTest, ImportAllTakesOnlyTheRowsTheTabAndFilterShow) {
    // Only two of these names contain words starting with both "green" and "pea" ("Peas" counts).
    // "Pea Salad" and "Green Bean Soup" each lack one.
    for (const char* r : {"Green Pea Soup", "Pea Salad", "Green Bean Soup", "Soup of Green Peas"})
        addRecipe(QString::fromLatin1(r));
    // A user food with the same name as a recipe checks that importing from the Recipes tab does
    // not take it too.
    addFood(QStringLiteral("Green Pea Soup"));
    const QString f = file(QStringLiteral("r.HVP"));
    {
        TIEForm s;
        open(s, f);
        // Exports every recipe from tab 1 and every food from tab 0, so the package holds 5 items.
        tab(s, "leftTabs", 1);
        Click(s, "selectAllButton");
        Click(s, "exportButton");
        tab(s, "leftTabs", 0);
        Click(s, "selectAllButton");
        Click(s, "exportButton");
    }
    // A fresh installation with no recipes.
    OpenRecipeFile();
    for (auto& r : RecipesCategory()->FList)
        DeleteRecipe(*r);
    CloseRecipeFile();
    RecipesCategory()->FList.clear();
    UserFoodsCategory()->FList.clear();

    TIEForm s;
    open(s, f);
    EXPECT_EQ(names(s, "rightList").size(), 5);
    tab(s, "rightTabs", 2); // Recipes
    // The doubled space and the capitals check that the filter ignores extra spaces and case.
    Type(s, "rightFilter", QStringLiteral("green  PEA"));
    EXPECT_EQ(names(s, "rightList"), (QStringList{QStringLiteral("Green Pea Soup"),
                                                  QStringLiteral("Soup of Green Peas")}));
    // Import All takes only the two rows the filter leaves on this tab, not all 5 items in the
    // package.
    Click(s, "importAllButton");
    EXPECT_EQ(dialogs.last(), QStringLiteral("2 item(s) imported successfully"));
    QStringList recipes;
    for (const auto& r : RecipesCategory()->FList)
        recipes << r->Name;
    EXPECT_EQ(recipes, (QStringList{QStringLiteral("Green Pea Soup"),
                                    QStringLiteral("Soup of Green Peas")}));
    EXPECT_TRUE(UserFoodsCategory()->FList.empty()) << "the food of that name is not on the tab";
}

TEST_F(IEFormTest, YesToAllLastsForOneRun) {
    for (const char* n : {"A", "B", "C"})
        addFood(QString::fromLatin1(n));
    // All three names already exist locally, so each item would ask before import.
    const QString f = foodPackage({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    TIEForm s;
    open(s, f);
    // Drops the file dialog from open, so shown counts only what the import shows.
    dialogs.clear();
    dialogs.answerAll(TAnswer::YesToAll);
    Click(s, "importAllButton");
    // Two dialogs: the question for A, answered Yes to All, and the closing message. B and C are
    // not asked.
    ASSERT_EQ(dialogs.shown.size(), 2u);
    EXPECT_EQ(dialogs.shown[0].kind, ScriptedDialogs::QuestionAll_);
    EXPECT_EQ(dialogs.shown[0].text,
              QStringLiteral("Import Item \"A\" already exists. Do you want to import it now?"));
    EXPECT_EQ(dialogs.last(), QStringLiteral("3 item(s) imported successfully"));

    dialogs.clear();
    // The second run asks about A (No), then B (No to All), which skips C. Two questions plus the
    // message make 3.
    dialogs.answerAll(TAnswer::No);
    dialogs.answerAll(TAnswer::NoToAll);
    Click(s, "importAllButton");
    EXPECT_EQ(dialogs.shown.size(), 3u) << "the next run asks again";
    EXPECT_EQ(dialogs.last(), QStringLiteral("No items imported"));
    // 3 local foods plus the 3 imported in the first run. Importing a name that already exists
    // adds another entry.
    EXPECT_EQ(UserFoodsCategory()->FList.size(), 6u);
}

TEST_F(IEFormTest, ABadPasswordIsAskedAgainUntilCancelled) {
    const QString f = foodPackage({QStringLiteral("A")}, QStringLiteral("pw"));
    TIEForm s;
    // "PW" differs from "pw" only in case and is still refused. The third answer cancels.
    dialogs.answerPassword(QStringLiteral("PW"));
    dialogs.answerPassword(QStringLiteral("wrong"));
    dialogs.cancelPassword();
    open(s, f);
    QStringList seen;
    // Skips the file dialog and keeps only the password prompts and messages.
    for (const auto& d : dialogs.shown)
        if (d.kind != ScriptedDialogs::SaveFile_)
            seen << d.text;
    const QString ask = QStringLiteral("Please, enter password");
    const QString bad = QStringLiteral("Bad password, please try again or cancel action!");
    // Each refused password shows the prompt and then the retry message. Cancelling at the third
    // prompt ends the loop.
    EXPECT_EQ(seen, (QStringList{ask, bad, ask, bad, ask}));
    EXPECT_FALSE(s.Logic().HasPackage());
    EXPECT_FALSE(Control<QAction>(s, "setPasswordAction")->isEnabled());

    // The right password opens it; a new blank one removes it.
    dialogs.answerPassword(QStringLiteral("pw"));
    open(s, f);
    ASSERT_TRUE(s.Logic().HasPackage());
    EXPECT_EQ(names(s, "rightList"), QStringList{QStringLiteral("A")});
    // A single space is taken as a blank new password, which the test expects to remove
    // protection.
    dialogs.answerPassword(QStringLiteral(" "));
    Control<QAction>(s, "setPasswordAction")->trigger();
    EXPECT_EQ(dialogs.shown.back().kind, ScriptedDialogs::Password_);
    EXPECT_EQ(dialogs.last(), QStringLiteral("Set New Password..."));
    EXPECT_TRUE(dialogs.passwordNote.contains(QStringLiteral("not encrypted")));
    // Closing writes the change, so the file then opens with no password.
    s.Logic().ClosePackage();
    TPackage p(f);
    EXPECT_EQ(p.Open(QString()), pkOpened);
}

TEST_F(IEFormTest, NewerOrDamagedPackagesAreNotOpened) {
    const QString newer = file(QStringLiteral("newer.HVP"));
    {
        // Writes a record database with the package signature whose header asks for REQ 2, a level
        // this build refuses.
        XMLDB db(newer, TPackage::kSignature);
        auto h = std::make_unique<XMLNode>(QStringLiteral("IEHVP"));
        h->AddAttrI(QStringLiteral("REQ"), 2);
        db.Save(std::move(h), 4, 1, GetDataPassword());
        db.Close();
    }
    const QString other = file(QStringLiteral("other.HVP"));
    // Plain text without the package signature.
    WriteFileBytes(other, "not a record database");
    // Keeps the bytes, so the test can check that the failed opens wrote nothing.
    const QByteArray before = ReadFileBytes(newer);
    TIEForm s;
    open(s, newer);
    EXPECT_EQ(dialogs.last(),
              QStringLiteral("This import/export package requires a newer version of Halvora!"));
    EXPECT_FALSE(s.Logic().HasPackage());
    open(s, other);
    EXPECT_EQ(dialogs.last(), QStringLiteral("Halvora could not open the selected file."));
    EXPECT_FALSE(s.Logic().HasPackage());
    EXPECT_EQ(ReadFileBytes(newer), before);
    EXPECT_EQ(ReadFileBytes(other), QByteArray("not a record database"));
}

TEST_F(IEFormTest, LongRunsShowProgressAndReadingCanBeCancelled) {
    QStringList foods;
    for (int i = 0; i < 60; ++i)
        foods << QStringLiteral("Food %1").arg(i);
    const QString f = foodPackage(foods);
    TIEForm s;
    // Queues a cancel at progress step 10, while the 60 items are still being read.
    dialogs.cancelProgressAt.push_back(10);
    open(s, f);
    EXPECT_EQ(dialogs.shown.back().kind, ScriptedDialogs::Progress_);
    EXPECT_FALSE(s.Logic().HasPackage()) << "cancelled while reading";

    // No cancel is queued this time, so reading finishes and all 60 rows appear.
    open(s, f);
    ASSERT_EQ(names(s, "rightList").size(), 60);
    // Cancelled while the items are checked: nothing is imported.
    dialogs.cancelProgressAt.push_back(30);
    Click(s, "importAllButton");
    EXPECT_TRUE(UserFoodsCategory()->FList.empty());
    // Once writing has begun, Cancel is not honoured.
    dialogs.cancelProgressAt.push_back(61);
    Click(s, "importAllButton");
    // The run cancelled at step 30 imported nothing. This run imports all 60.
    EXPECT_EQ(UserFoodsCategory()->FList.size(), 60u);
    EXPECT_EQ(dialogs.last(), QStringLiteral("60 item(s) imported successfully"));
}

TEST_F(IEFormTest, KeyboardAndLook) {
    // Thirty long names check that the screen still fits 1280×720 when the list is full.
    for (int i = 0; i < 30; ++i)
        addFood(QStringLiteral("Food item number %1 with a rather long name").arg(i));
    const QString f = foodPackage({QStringLiteral("Packed food")});
    TIEForm s;
    open(s, f);
    s.show();
    EXPECT_TRUE(Control<QPushButton>(s, "okButton")->isDefault());
    EXPECT_LE(s.frameGeometry().width(), 1280);
    EXPECT_LE(s.frameGeometry().height(), 720);
    // An environment variable, when set, names a folder that receives a picture of the screen.
    // Otherwise nothing is saved.
    const QString folder = qEnvironmentVariable("HALVORA_SCREEN_GRABS");
    if (!folder.isEmpty())
        s.grab().save(QDir(folder).filePath(QStringLiteral("ieform.png")));
    // Escape closes the screen (and the package with it).
    s.reject();
    EXPECT_EQ(s.result(), QDialog::Rejected);
}

} // namespace
