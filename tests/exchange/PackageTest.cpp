/*
 * Tests TPackage, the package file, and ImportPackageItems, which moves package items into the
 * local dictionaries through PackageTestBase's item handlers. A TPackage is constructed on a path
 * and opened with a password, which returns a status. It holds its items in memory and writes only
 * on Close, and only when something changed. An import asks a callback about each item whose name
 * exists locally, and it refuses the whole run when any item is damaged. When a commit fails, the
 * import takes its items out of memory again, and a last test checks how workout templates carry
 * their exercises and map them to local ones by name.
 */
#include "PackageFixtures.h"
#include "exchange/PackageImport.h"

#include <QFile>
#include <sys/stat.h>

namespace {

// A null string, meaning no password.
const QString kNone;

// The file's inode: a commit replaces the file through its temporary file, so a new inode means
// the file was written.
quint64 inodeOf(const QString& path) {
    // Returns 0 when stat fails.
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

std::unique_ptr<XMLNode> header(const QString& req, const QString& pass = QString(),
                                const QString& root = QStringLiteral("IEHVP")) {
    auto h = std::make_unique<XMLNode>(root);
    // An empty req leaves REQ out. PASS is added for any non-null pass, even an empty one.
    if (!req.isEmpty())
        h->AddAttr(QStringLiteral("REQ"), req);
    if (!pass.isNull())
        h->AddAttr(QStringLiteral("PASS"), pass);
    return h;
}

class PackageTest : public PackageTestBase {
protected:
    // A package of the given foods (protected by password when not empty).
    QString makePackage(const QString& name, const QStringList& foods,
                        const QString& password = kNone) {
        const QString f = file(name);
        TPackage p(f);
        // Opening a path with no file yields pkOpened for a new package.
        EXPECT_EQ(p.Open(password), pkOpened);
        for (const QString& food : foods)
            p.AddItem(UserFoodToXML(*MakeUserFood(food)));
        p.Close();
        return f;
    }
    std::vector<int> all(const TPackage& p) {
        // Indexes 0 to size-1, which selects every item for import.
        std::vector<int> v(p.Items().size());
        for (size_t i = 0; i < v.size(); ++i)
            v[i] = static_cast<int>(i);
        return v;
    }
    std::vector<TIEBase*> every() {
        // These are raw pointers only; the handlers vector keeps ownership.
        std::vector<TIEBase*> v;
        for (auto& h : handlers)
            v.push_back(h.get());
        return v;
    }
    QStringList userFoodNames() {
        QStringList out;
        for (const auto& f : UserFoodsCategory()->FList)
            out << f->Name;
        return out;
    }
};

TEST_F(PackageTest, NewPackageHoldsOnlyItsHeaderOnceClosed) {
    const QString f = file(QStringLiteral("new.HVP"));
    {
        TPackage p(f);
        ASSERT_EQ(p.Open(kNone), pkOpened);
        EXPECT_TRUE(p.IsNew());
        EXPECT_TRUE(p.Items().empty());
        EXPECT_FALSE(QFile::exists(f)) << "nothing is written before the package is closed";
        p.Close();
    }
    // After Close, the file must hold exactly one record, the header, with ID 4, date 1, root
    // IEHVP, REQ 1 and no PASS.
    XMLDB db(f, TPackage::kSignature);
    ASSERT_EQ(db.Count(), 1);
    EXPECT_EQ(db.Handle(0).hXMLID, 4);
    EXPECT_EQ(db.Handle(0).hXMLDate, 1.0);
    const XMLNode* h = db.Load(4, 1, GetDataPassword());
    ASSERT_TRUE(h);
    EXPECT_EQ(h->Name, QStringLiteral("IEHVP"));
    EXPECT_EQ(h->GetAttrS(QStringLiteral("REQ")), QStringLiteral("1"));
    EXPECT_FALSE(h->FindAttr(QStringLiteral("PASS")));
    db.Discard();
}

TEST_F(PackageTest, AFileThatIsOnlyLookedAtIsNeitherCreatedNorWritten) {
    const QString missing = file(QStringLiteral("missing.HVP"));
    { TPackage p(missing); }
    EXPECT_FALSE(QFile::exists(missing));

    const QString f = makePackage(QStringLiteral("p.HVP"), {QStringLiteral("Oat Bar")});
    // The inode would change if a commit had replaced the file.
    const quint64 inode = inodeOf(f);
    {
        TPackage p(f);
        ASSERT_EQ(p.Open(kNone), pkOpened);
        EXPECT_EQ(p.Items().size(), 1u);
        p.Close();
    }
    EXPECT_EQ(inodeOf(f), inode) << "opening and closing without a change writes nothing";
}

TEST_F(PackageTest, PasswordMustFitExactlyAndABlankOneRemovesIt) {
    const QString f =
        makePackage(QStringLiteral("p.HVP"), {QStringLiteral("Oat Bar")}, QStringLiteral("Secret"));
    const QByteArray before = ReadFileBytes(f);
    {
        TPackage p(f);
        // The password must match exactly, so both none and "secret" fail against "Secret". The
        // package then holds no items and AddItem throws EInternalError.
        EXPECT_EQ(p.Open(kNone), pkPassword);
        EXPECT_EQ(p.Open(QStringLiteral("secret")), pkPassword);
        EXPECT_TRUE(p.Items().empty());
        EXPECT_THROW(p.AddItem(UserFoodToXML(*MakeUserFood(QStringLiteral("X")))), EInternalError);
        p.Close();
    }
    EXPECT_EQ(ReadFileBytes(f), before) << "a package not opened closes without writing";
    {
        TPackage p(f);
        ASSERT_EQ(p.Open(QStringLiteral("Secret")), pkOpened);
        EXPECT_EQ(p.Password(), QStringLiteral("Secret"));
        // A password of only spaces counts as blank, and Close removes the protection.
        p.SetPassword(QStringLiteral("   "));
        p.Close();
    }
    TPackage p(f);
    EXPECT_EQ(p.Open(kNone), pkOpened) << "opens without asking once the password is blank";
    EXPECT_TRUE(p.Password().isEmpty());
    EXPECT_EQ(p.Items().size(), 1u);
}

TEST_F(PackageTest, DamagedOrNewerPackagesGiveTheirStatus) {
    struct Case {
        const char* what;
        std::function<void(XMLDB&)> fill;
        TPackageStatus status;
    };
    auto item = [](XMLDB& db, const QByteArray& password) {
        db.Save(UserFoodToXML(*MakeUserFood(QStringLiteral("A"))), 10, 0, password);
    };
    // Each case must give its status without changing the file. A header without REQ, a header
    // with another root, a missing header, a header dated 0 and an item sealed with another
    // password are all unreadable. REQ 2 gives pkNeedsNewer before any item is read, and a PASS
    // gives pkPassword when the package is opened without one.
    const std::vector<Case> cases = {
        {"header without REQ",
         [&](XMLDB& db) {
             db.Save(header(QString()), 4, 1, GetDataPassword());
             item(db, GetDataPassword());
         },
         pkUnreadable},
        {"header of another root",
         [&](XMLDB& db) {
             db.Save(header(QStringLiteral("1"), QString(), QStringLiteral("Other")), 4, 1,
                     GetDataPassword());
         },
         pkUnreadable},
        {"no header", [&](XMLDB& db) { item(db, GetDataPassword()); }, pkUnreadable},
        {"header dated 0",
         [&](XMLDB& db) { db.Save(header(QStringLiteral("1")), 4, 0, GetDataPassword()); },
         pkUnreadable},
        {"an item that does not read",
         [&](XMLDB& db) {
             db.Save(header(QStringLiteral("1")), 4, 1, GetDataPassword());
             item(db, QByteArrayLiteral("another password"));
         },
         pkUnreadable},
        {"REQ 2 with an item that does not read (items are not read)",
         [&](XMLDB& db) {
             db.Save(header(QStringLiteral("2")), 4, 1, GetDataPassword());
             item(db, QByteArrayLiteral("another password"));
         },
         pkNeedsNewer},
        {"REQ 1 and a password",
         [&](XMLDB& db) {
             db.Save(header(QStringLiteral("1"), QStringLiteral("pw")), 4, 1, GetDataPassword());
         },
         pkPassword},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString f = file(QStringLiteral("case%1.HVP").arg(n++));
        {
            XMLDB db(f, TPackage::kSignature);
            c.fill(db);
            db.Close();
        }
        const QByteArray before = ReadFileBytes(f);
        TPackage p(f);
        EXPECT_EQ(p.Open(kNone), c.status) << c.what;
        EXPECT_TRUE(p.Items().empty()) << c.what;
        p.Close();
        EXPECT_EQ(ReadFileBytes(f), before) << c.what;
    }
    // A record database of another kind is no package at all.
    const QString other = file(QStringLiteral("other.HVP"));
    {
        XMLDB db(other, 1234);
        db.Close();
    }
    // An XMLDB with another signature makes the TPackage constructor throw EXMLIOError.
    EXPECT_THROW(TPackage{other}, EXMLIOError);
}

TEST_F(PackageTest, AddedAndDeletedItemsReachTheFileWhenClosed) {
    const QString f = makePackage(QStringLiteral("p.HVP"),
                                  {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    {
        TPackage p(f);
        ASSERT_EQ(p.Open(kNone), pkOpened);
        ASSERT_EQ(p.Items().size(), 3u);
        // Item records are numbered from 10 up.
        for (const auto& i : p.Items())
            EXPECT_GE(i->XID, 10);
        // Deleting indexes 0 and 2 removes A and C. That leaves B, which together with the new D
        // is what the reopened file must hold. The names are sorted because their order is not
        // checked.
        p.DeleteItems({0, 2});
        p.AddItem(UserFoodToXML(*MakeUserFood(QStringLiteral("D"))));
        p.Close();
    }
    TPackage p(f);
    ASSERT_EQ(p.Open(kNone), pkOpened);
    QStringList names;
    for (const auto& i : p.Items())
        names << i->XML->GetAttrS(QStringLiteral("Name"));
    names.sort();
    EXPECT_EQ(names, (QStringList{QStringLiteral("B"), QStringLiteral("D")}));
}

TEST_F(PackageTest, EveryKindExportsAndImportsAsNewEntries) {
    addLocalItems();
    // The template's first line uses the local exercise and its second line none. With this
    // template, each of the six handlers holds one item.
    addTemplate(QStringLiteral("Push Day"), {Exercises().front()->DID, -1});
    const QString f = file(QStringLiteral("all.HVP"));
    {
        TPackage p(f);
        ASSERT_EQ(p.Open(kNone), pkOpened);
        for (auto& h : handlers) {
            ASSERT_EQ(h->GetItemCount(), 1) << h->GetItemType().toStdString();
            p.AddItem(h->GetItemXML(0));
        }
        p.Close();
    }
    TPackage p(f);
    ASSERT_EQ(p.Open(kNone), pkOpened);
    ASSERT_EQ(p.Items().size(), 6u);
    for (size_t k = 0; k < handlers.size(); ++k) {
        int accepted = 0;
        for (const auto& i : p.Items())
            if (handlers[k]->IsXMLThisType(*i->XML)) {
                ++accepted;
                EXPECT_EQ(handlers[k]->GetItemNameFromXML(*i->XML), handlers[k]->GetItemName(0));
                EXPECT_TRUE(handlers[k]->ItemExists(*i->XML));
            }
        EXPECT_EQ(accepted, 1);
    }
    QStringList asked;
    // Every item's name exists locally, so the callback is asked six times. Answering Yes imports
    // each item as a new entry and doubles every dictionary.
    const TImportResult r = ImportPackageItems(p, all(p), every(), [&](const QString& name) {
        asked << name;
        return TAnswer::Yes;
    });
    EXPECT_EQ(r.imported, 6);
    EXPECT_EQ(asked.size(), 6);
    EXPECT_TRUE(r.failed.isEmpty());
    for (auto& h : handlers)
        EXPECT_EQ(h->GetItemCount(), 2) << h->GetItemType().toStdString();
    // The imported exercise is a new one without the exporter's own classification and picture.
    int imported = 0;
    for (const auto& d : Exercises())
        if (d->UD1.isEmpty() && d->URLImage.isEmpty())
            ++imported;
    EXPECT_EQ(imported, 1);

    // Every dictionary was committed: a fresh start reads two of each.
    handlers.clear();
    FreeSharedDictionaries();
    LoadSharedDictionaries();
    handlers = MakeItemHandlers();
    for (auto& h : handlers)
        EXPECT_EQ(h->GetItemCount(), 2) << h->GetItemType().toStdString();
}

TEST_F(PackageTest, NoToAllAndYesToAllLastForOneRun) {
    for (const char* name : {"A", "B", "C"}) {
        auto u = MakeUserFood(QString::fromLatin1(name));
        SaveUserFood(*u);
        UserFoodsCategory()->FList.push_back(std::move(u));
    }
    // Local foods A, B and C meet package items " a ", "b", "c" and "D". Names match without
    // regard to case or surrounding spaces.
    const QString f =
        makePackage(QStringLiteral("p.HVP"), {QStringLiteral(" a "), QStringLiteral("b"),
                                              QStringLiteral("c"), QStringLiteral("D")});
    TPackage p(f);
    ASSERT_EQ(p.Open(kNone), pkOpened);
    std::deque<TAnswer> answers;
    QStringList asked;
    auto question = [&](const QString& name) {
        asked << name.trimmed();
        const TAnswer a = answers.front();
        answers.pop_front();
        return a;
    };
    // Run one: Yes imports " a ", and NoToAll skips "b" and then "c" without asking. The new D is
    // imported without a question, giving 2 questions, 2 imports and 3 + 2 = 5 foods.
    answers = {TAnswer::Yes, TAnswer::NoToAll};
    TImportResult r = ImportPackageItems(p, all(p), every(), question);
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(r.imported, 2); // the first existing one and the new one
    EXPECT_EQ(UserFoodsCategory()->FList.size(), 5u);

    asked.clear();
    // Run two asks again from scratch. No skips " a ", and YesToAll imports "b" and then, without
    // asking, "c" and "D" (which now exists). That gives 2 questions and 3 imports.
    answers = {TAnswer::No, TAnswer::YesToAll};
    r = ImportPackageItems(p, all(p), every(), question);
    EXPECT_EQ(asked.size(), 2) << "the next run asks again";
    EXPECT_EQ(r.imported, 3);
    // A food whose name exists, imported with consent, leaves two foods of that name.
    EXPECT_EQ(userFoodNames().count(QStringLiteral("b")), 1);
    EXPECT_EQ(userFoodNames().count(QStringLiteral("B")), 1);
}

TEST_F(PackageTest, ForeignCategoriesBecomeUserAddedFoods) {
    const QString f = file(QStringLiteral("p.HVP"));
    {
        TPackage p(f);
        ASSERT_EQ(p.Open(kNone), pkOpened);
        // The small database has categories 0 and 1, the user category at 2 and recipes at 3.
        // Category 1 must be kept, while 2, 3, the unknown 7 and -1 must all become the user
        // category.
        for (int category : {1, 2, 3, 7, -1})
            p.AddItem(UserFoodToXML(*MakeUserFood(QStringLiteral("F%1").arg(category), category)));
        p.Close();
    }
    TPackage p(f);
    ASSERT_EQ(p.Open(kNone), pkOpened);
    // No name exists locally, so the empty callback is never needed.
    ASSERT_EQ(ImportPackageItems(p, all(p), every(), {}).imported, 5);
    QMap<QString, int> categories;
    for (const auto& food : UserFoodsCategory()->FList)
        categories[food->Name] = static_cast<const TUserFood&>(*food).CategoryID;
    const int own = UserFoodsCategoryIndex();
    EXPECT_EQ(own, 2);
    EXPECT_EQ(categories.value(QStringLiteral("F1")), 1);
    EXPECT_EQ(categories.value(QStringLiteral("F2")), own);
    EXPECT_EQ(categories.value(QStringLiteral("F3")), own) << "the recipe category is no food's";
    EXPECT_EQ(categories.value(QStringLiteral("F7")), own);
    EXPECT_EQ(categories.value(QStringLiteral("F-1")), own);
}

TEST_F(PackageTest, ADamagedItemIsRefusedByNameAndNothingIsImported) {
    struct Case {
        const char* what;
        std::function<std::unique_ptr<XMLNode>()> doc;
        const char* reason;
    };
    auto food = [](const QString& name) {
        return UserFoodToXML(*MakeUserFood(name));
    };
    auto withAttr = [](std::unique_ptr<XMLNode> n, const char* key, const char* value) {
        if (XMLAttr* a = n->FindAttr(QString::fromLatin1(key)))
            a->Value = QString::fromLatin1(value);
        else
            n->AddAttr(QString::fromLatin1(key), QString::fromLatin1(value));
        return n;
    };
    // Each case puts a valid food before the damaged item, so a refusal must keep the valid food
    // out as well.
    const std::vector<Case> cases = {
        {"blank name", [&] { return food(QStringLiteral("  ")); }, "it has no name"},
        {"infinite energy", [&] { return withAttr(food(QStringLiteral("Inf")), "E", "inf"); },
         "not finite (UFood.E)"},
        {"energy beyond the range",
         [&] { return withAttr(food(QStringLiteral("Big")), "E", "-1.5e999"); }, "not finite"},
        {"NaN among the nutrients",
         [&] { return withAttr(food(QStringLiteral("N")), "O", "1:nan:0:0:0:0"); },
         "not finite (UFood.O)"},
        {"activity with an infinite MET",
         [&] {
             auto s = MakeSport(QStringLiteral("Swim"))->CopyToXML();
             s->FindAttr(QStringLiteral("MET"))->Value = QStringLiteral("Infinity");
             return s;
         },
         "not finite"},
        {"exercise without its name attribute",
         [&] {
             auto d = DrillToExchangeXML(*MakeDrill(QStringLiteral("Row")));
             std::erase_if(d->Attrs, [](const XMLAttr& a) { return a.Key == "Name"; });
             return d;
         },
         "damaged"},
        {"recipe without its recipe part",
         [&] { return FoodToXML(TFoodItem(QStringLiteral("Plain"))); }, "damaged"},
    };
    const QByteArray foodsBefore = ReadFileBytes(file(QStringLiteral("UA.DAT")));
    int n = 0;
    for (const Case& c : cases) {
        const QString f = file(QStringLiteral("bad%1.HVP").arg(n++));
        {
            TPackage p(f);
            ASSERT_EQ(p.Open(kNone), pkOpened);
            p.AddItem(food(QStringLiteral("Good food")));
            p.AddItem(c.doc());
            p.Close();
        }
        TPackage p(f);
        ASSERT_EQ(p.Open(kNone), pkOpened) << c.what;
        const TImportResult r = ImportPackageItems(p, all(p), every(), {});
        // The run must be refused with nothing imported and one line per item. The second line
        // must be marked Refused with the expected reason, and RefusedItemsText must name that
        // item.
        EXPECT_TRUE(r.refused) << c.what;
        EXPECT_EQ(r.imported, 0) << c.what;
        ASSERT_EQ(r.lines.size(), 2u) << c.what;
        const TImportLine& bad = r.lines[1];
        EXPECT_EQ(bad.outcome, TImportOutcome::Refused) << c.what;
        EXPECT_TRUE(bad.reason.contains(QString::fromLatin1(c.reason)))
            << c.what << ": " << bad.reason.toStdString();
        EXPECT_TRUE(RefusedItemsText(r).contains(bad.name)) << c.what;
        EXPECT_TRUE(UserFoodsCategory()->FList.empty()) << c.what;
        EXPECT_TRUE(Activities()->empty()) << c.what;
    }
    // UA.DAT must be unchanged after all the refused runs.
    EXPECT_EQ(ReadFileBytes(file(QStringLiteral("UA.DAT"))), foodsBefore);
    // A name that merely reads like a number word is an ordinary name.
    EXPECT_FALSE(IsNonFiniteNumberText(QStringLiteral("Naan bread")));
    // 1e-999 underflows to a finite value and is not flagged. " 1E400" overflows and is flagged,
    // leading space and all.
    EXPECT_FALSE(IsNonFiniteNumberText(QStringLiteral("1e-999")));
    EXPECT_FALSE(IsNonFiniteNumberText(QStringLiteral("12.5")));
    EXPECT_TRUE(IsNonFiniteNumberText(QStringLiteral(" 1E400")));
}

TEST_F(PackageTest, AFailedCommitTakesItsItemsOutOfMemoryAgain) {
    const QString f =
        makePackage(QStringLiteral("p.HVP"), {QStringLiteral("A"), QStringLiteral("B")});
    TPackage p(f);
    ASSERT_EQ(p.Open(kNone), pkOpened);
    const QByteArray before = ReadFileBytes(file(QStringLiteral("UA.DAT")));
    TImportResult r;
    {
        // A 16-byte write limit makes the commit fail.
        FileSizeLimit full(16);
        r = ImportPackageItems(p, all(p), every(), {});
    }
    EXPECT_EQ(r.imported, 0);
    // The single failed entry starts with the type name Food Item.
    ASSERT_EQ(r.failed.size(), 1);
    EXPECT_TRUE(r.failed[0].startsWith(QStringLiteral("Food Item")));
    // The items put in memory before the commit are removed again, and the user foods file is
    // closed.
    EXPECT_TRUE(UserFoodsCategory()->FList.empty());
    EXPECT_FALSE(UserFoodsFileOpen());
    EXPECT_EQ(ReadFileBytes(file(QStringLiteral("UA.DAT"))), before);
    // The next run works.
    EXPECT_EQ(ImportPackageItems(p, all(p), every(), {}).imported, 2);
}

} // namespace

TEST_F(PackageTest, WorkoutTemplatesCarryTheirExercisesAndMapThemByName) {
    OpenExerciseFile();
    auto squat = MakeDrill(QStringLiteral("Front Squat"));
    // Number 25 is chosen so that the exported reference can be checked as -25.
    squat->DID = 25;
    SaveExercise(*squat);
    AddExercise(std::move(squat));
    CloseExerciseFile();
    addTemplate(QStringLiteral("Legs"), {25, -1, 25});
    TIEBase& workouts = handler(5);
    ASSERT_EQ(workouts.GetItemType(), "Workout Template");
    const int index = workouts.GetItemCount() - 1;
    const std::unique_ptr<XMLNode> item = workouts.GetItemXML(index);
    ASSERT_EQ(item->Name, "IEW");
    const XMLNode* ied = item->FindNode(QStringLiteral("IED"));
    ASSERT_NE(ied, nullptr);
    // IED lists each exercise the template uses once, here as ID -25 for exercise 25. The -1 lines
    // add nothing.
    ASSERT_EQ(ied->Children.size(), 1u); // exercise 25 once, none for -1
    EXPECT_EQ(ied->Children[0]->GetAttrI(QStringLiteral("ID")), -25);

    // The exercise's set lines of an imported template, and the numbers of the exercises named.
    auto importItem = [&](const XMLNode& xml) {
        // StartImport, PutItem and EndImport, in this order, import one item. A row without a set
        // reads as -2.
        workouts.StartImport();
        workouts.PutItem(xml);
        workouts.EndImport();
        std::vector<qint32> lines;
        const TWorkout& w = *WorkoutTemplates().back();
        for (int r = 0; r < w.RowCount(); ++r)
            lines.push_back(w.SetAt(r) ? w.SetAt(r)->WDrillID : -2);
        return lines;
    };
    auto renumber = [](qint32 from, qint32 to) {
        // Replaces exercise from with a copy numbered to, saved through the exercise file.
        OpenExerciseFile();
        TDrill* d = FindExercise(from);
        auto copy = std::make_unique<TDrill>(*d);
        RemoveExercise(from);
        copy->DID = to;
        SaveExercise(*copy);
        AddExercise(std::move(copy));
        CloseExerciseFile();
    };

    // Here the same exercise (in other letter case) is number 40: both lines refer to it and no
    // exercise is added.
    renumber(25, 40);
    // The local exercise now has number 40 and the same name in other letter case. Both lines must
    // map to 40, and no exercise is added.
    FindExercise(40)->Name = QStringLiteral("FRONT squat");
    const size_t exercises = Exercises().size();
    EXPECT_EQ(importItem(*item), (std::vector<qint32>{40, -1, 40}));
    EXPECT_EQ(Exercises().size(), exercises);

    // Without it, a new exercise is made and the lines refer to its number.
    RemoveExercise(40);
    // With no matching name, a new exercise named Front Squat is made. Both of its lines refer to
    // the new number, and the middle line stays -1.
    const std::vector<qint32> lines = importItem(*item);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], lines[2]);
    ASSERT_NE(FindExercise(lines[0]), nullptr);
    EXPECT_EQ(FindExercise(lines[0])->Name, "Front Squat");
    EXPECT_EQ(lines[1], -1);

    // A line whose exercise the package does not carry, or carries twice, refers to none, never
    // to an unrelated local exercise of that number (rows without an exercise at the end of a
    // template are empty rows, which are not kept).
    // (Exercise 25 is the original's number; a local exercise takes it again.)
    renumber(lines[0], 25);
    // The new exercise is now renumbered to 25. An IED list emptied of entries leaves every line
    // without an exercise, and such trailing rows are dropped, so the template has no rows.
    const std::unique_ptr<XMLNode> missing = workouts.GetItemXML(index);
    missing->FindNode(QStringLiteral("IED"))->Children.clear();
    EXPECT_EQ(importItem(*missing), std::vector<qint32>{});
    const std::unique_ptr<XMLNode> doubled = workouts.GetItemXML(index);
    XMLNode* list = doubled->FindNode(QStringLiteral("IED"));
    const std::unique_ptr<XMLNode> again = workouts.GetItemXML(index);
    list->AddNode(std::move(again->FindNode(QStringLiteral("IED"))->Children[0]));
    ASSERT_EQ(list->Children.size(), 2u);
    // A list that names the exercise twice gives the same empty result, not a match to local
    // exercise 25.
    EXPECT_EQ(importItem(*doubled), std::vector<qint32>{});

    // The templates were committed: a fresh start reads them.
    const size_t templates = WorkoutTemplates().size();
    // Reloading from disk must read as many templates as memory held after the imports.
    handlers.clear();
    FreeSharedDictionaries();
    LoadSharedDictionaries();
    handlers = MakeItemHandlers();
    EXPECT_EQ(WorkoutTemplates().size(), templates);
}
