// The indexed food search against the plain scan over every food, on the shipped food names and
// on small trees: the same hits, ranks, order, 3,000-hit rule and messages, and an index that
// follows the user foods, recipes and frequent foods as they change.
#include "nutrition/FoodSearch.h"
#include "ScriptedDialogs.h"
#include "SmallFoodTree.h"
#include "TestSupport.h"
#include "nutrition/FrequentFoods.h"
#include "nutrition/UserFoods.h"

#include <gtest/gtest.h>
#include <random>

namespace {

using Answer = std::vector<std::pair<const TFoodItem*, int>>;

// Keeps the food pointer and rank of each hit, the parts both searches must agree on; the pointers
// show both name the same food objects.
Answer answerOf(const TSearchResults& hits) {
    Answer a;
    for (const TSFoodItem& h : hits)
        a.push_back({h.Original, h.SearchIndex});
    return a;
}

class FoodSearchTest : public ::testing::Test {
protected:
    TempDataFolder dir;
    ScriptedDialogs dialogs;

    // The frequent foods file is closed only when open, since some tests never open it.
    void TearDown() override {
        if (FrequentFoodsFileOpen())
            CloseFrequentFoodsFile();
        FreeFrequentFoods();
        FreeFoodDatabase();
    }

    // The hits of both searches, which must agree (messages included).
    Answer search(const QString& query, int category = -1, bool messages = false) {
        // Dialogs are cleared before each search so the two message lists can be compared.
        TSearchResults indexed, scanned;
        dialogs.clear();
        SearchFoods(indexed, query, category, messages);
        const QStringList indexedTexts = dialogs.texts();
        dialogs.clear();
        ScanFoods(scanned, query, category, messages);
        EXPECT_EQ(indexedTexts, dialogs.texts()) << query.toStdString();
        const Answer a = answerOf(indexed);
        // Compared in order, so ties in rank must fall the same way in both searches.
        EXPECT_EQ(a, answerOf(scanned)) << query.toStdString() << " in category " << category;
        return a;
    }

    // Formats each hit as "rank:name"; frequent foods show their usage count as a negative rank,
    // such as -2 for a usage of 2.
    QStringList names(const QString& query, int category = -1) {
        QStringList out;
        for (const auto& [food, rank] : search(query, category))
            out << QStringLiteral("%1:%2").arg(rank).arg(food->Name);
        return out;
    }

    // Stores the user food, then adds it to the user category, the two steps the search has to
    // notice; category decides which single-category search also finds it.
    TUserFood* addUserFood(const QString& name, int category) {
        auto u = std::make_unique<TUserFood>(name);
        u->CategoryID = category;
        SaveUserFood(*u);
        UserFoodsCategory()->FList.push_back(std::move(u));
        // The cast holds because the element just pushed is the TUserFood made above.
        return static_cast<TUserFood*>(UserFoodsCategory()->FList.back().get());
    }

    void removeUserFood(TUserFood* u) {
        // Deletes the stored food, then the list entry; u must be in the list, as find_if's result
        // is erased.
        DeleteUserFood(*u);
        auto& list = UserFoodsCategory()->FList;
        list.erase(
            std::find_if(list.begin(), list.end(), [u](const auto& f) { return f.get() == u; }));
    }

    // The returned reference survives later pushes because each frequent food lives behind its own
    // unique_ptr.
    TFrequentFood& addFrequent(const QString& name, int usage) {
        auto q = std::make_unique<TFrequentFood>(TFoodItem(name));
        q->UsageCount = usage;
        FrequentFoodList()->push_back(std::move(q));
        return *FrequentFoodList()->back();
    }
};

// Query words of one to three name words (whole, cut short, or from the middle of a word), from
// one name or several, in any letter case, now and then with extra spaces; some single letters
// (thousands of hits) and some words no name has.
class RandomQueries {
public:
    // Holds a reference to names, so the vector must outlive the generator; a fixed seed gives the
    // same queries on every run.
    RandomQueries(const std::vector<QString>& names, unsigned seed) : fNames(names), fRng(seed) {}

    // A query whose words come from this name.
    QString from(const QString& name) {
        QStringList words;
        // One to three pieces, all taken from the same name.
        for (int i = 1 + below(3); i > 0; --i)
            words << cased(piece(name));
        // piece returns an empty string for a name without words; those are dropped before
        // joining.
        words.removeAll(QString());
        return words.join(QLatin1Char(' '));
    }

    QString next() {
        // Out of 20: 0 gives one letter, 1 a word "qz<n>x", 2 to 11 pieces of one name, 12 to 19
        // pieces each from a name drawn anew.
        const int kind = below(20);
        if (kind == 0)
            return QString(QChar(u'a' + below(26)));
        if (kind == 1)
            return QStringLiteral("qz%1x").arg(below(100));
        const int count = 1 + below(3);
        const QString& name = fNames[below(static_cast<int>(fNames.size()))];
        QStringList words;
        for (int i = 0; i < count; ++i) {
            const QString& from = kind < 12 ? name : fNames[below(static_cast<int>(fNames.size()))];
            words << cased(piece(from));
        }
        words.removeAll(QString());
        // One query in eight joins its words with three spaces.
        return words.join(below(8) == 0 ? QStringLiteral("   ") : QStringLiteral(" "));
    }

private:
    // Uniform over 0 to n - 1; n must be at least 1.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(fRng); }

    QString piece(const QString& name) {
        const QStringList tokens = name.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (tokens.isEmpty())
            return {};
        const QString& t = tokens[below(static_cast<int>(tokens.size()))];
        // One piece in six starts at a random offset inside the word; the rest start at its first
        // letter.
        const int from = below(6) == 0 ? below(static_cast<int>(t.size())) : 0;
        const int length = 1 + below(static_cast<int>(t.size()) - from);
        // One in three keeps `length` letters, else the piece runs to the word's end: "apples"
        // from 2 with length 3 gives "ple", otherwise "ples".
        return t.mid(from, below(3) == 0 ? length : t.size());
    }

    QString cased(const QString& w) {
        // Lower case, upper case or as written, each with chance one third.
        switch (below(3)) {
        case 0:
            return w.toLower();
        case 1:
            return w.toUpper();
        default:
            return w;
        }
    }

    const std::vector<QString>& fNames;
    std::mt19937 fRng;
};

} // namespace

TEST_F(FoodSearchTest, IndexAnswersLikeTheScanOnTheShippedNames) {
    ASSERT_TRUE(CopyShippedFile(QStringLiteral("foods.dat"), dir.path()))
        << "foods.dat was not built";
    LoadFoodFile();
    LoadUserFoods();
    AddCategory(QStringLiteral("Recipes"));
    OpenFrequentFoodsFile(dir.path());
    LoadFrequentFoods();
    const auto& categories = FoodTree()->Categories;
    std::vector<QString> shippedNames;
    std::vector<const TFoodItem*> shipped;
    // The shipped foods are those in categories before the user-foods category.
    for (int c = 0; c < UserFoodsCategoryIndex(); ++c)
        for (const auto& f : categories[c]->FList) {
            shippedNames.push_back(f->Name);
            shipped.push_back(f.get());
        }
    // A smaller count would mean foods.dat is not the full shipped list.
    ASSERT_GT(shipped.size(), 5000u);

    // A fixed seed picks the same foods on every run.
    std::mt19937 rng(7);
    const auto any = [&rng](size_t n) {
        return std::uniform_int_distribution<size_t>(0, n - 1)(rng);
    };
    // User foods copied from shipped foods (filed under their categories) and renamed ones; a
    // plain food in the user category; recipes; frequent foods under names of any case, one
    // name twice.
    const auto addCopies = [&](int n) {
        for (int i = 0; i < n; ++i) {
            const TFoodItem& from = *shipped[any(shipped.size())];
            auto u = std::make_unique<TUserFood>(from);
            // Odd copies get a lowercase name after "My ", so they no longer match the shipped
            // name.
            if (i % 2)
                u->Name = QStringLiteral("My ") + from.Name.toLower();
            UserFoodsCategory()->FList.push_back(std::move(u));
        }
    };
    addCopies(40);
    // A plain TFoodItem, not a TUserFood, in the user category.
    UserFoodsCategory()->FList.push_back(std::make_unique<TFoodItem>(QStringLiteral("Raw honey")));
    for (int i = 0; i < 10; ++i) {
        auto r = std::make_unique<TFoodItem>(*shipped[any(shipped.size())]);
        // Each recipe copy gets a Recepta and a " casserole" suffix and goes into the recipes
        // category.
        r->Recepta = std::make_unique<TRecepta>();
        r->Name += QStringLiteral(" casserole");
        RecipesCategory()->FList.push_back(std::move(r));
    }
    for (int i = 0; i < 30; ++i) {
        const QString& name = shippedNames[any(shippedNames.size())];
        // Two names in three are upper-cased; usage counts run from 1 to 40.
        addFrequent(i % 3 ? name.toUpper() : name, 1 + static_cast<int>(any(40)));
    }
    addFrequent(shippedNames[0], 3);
    addFrequent(shippedNames[0].toLower(), 50); // the first entry of a name counts

    RandomQueries queries(shippedNames, 2026);
    QStringList focus;
    int withHits = 0, tooMany = 0, none = 0;
    for (int i = 0; i < 1000; ++i) {
        // Now and then a user food, a recipe or a frequent food changes between searches; the
        // next searches look for the names that changed.
        if (i % 50 == 49) {
            auto& users = UserFoodsCategory()->FList;
            auto& frequent = *FrequentFoodList();
            const QString renamed = shippedNames[any(shippedNames.size())];
            switch (i / 50 % 4) {
            case 0: {
                TFoodItem& u = *users[any(users.size())];
                // focus queues the old and new names, so the next queries are built from both.
                focus = {u.Name, renamed};
                u.Name = renamed;
                break;
            }
            case 1:
                focus = {users.front()->Name, RecipesCategory()->FList.back()->Name};
                users.erase(users.begin());
                addCopies(1);
                RecipesCategory()->FList.pop_back();
                break;
            case 2: {
                TFrequentFood& q = *frequent[any(frequent.size())];
                focus = {q.Name, renamed};
                q.Name = renamed;
                break;
            }
            default: {
                TFrequentFood& q = *frequent[any(frequent.size())];
                focus = {q.Name};
                // Adding 25 and re-sorting changes the order the frequent ranks follow.
                q.UsageCount += 25;
                SortFrequentFoodsByUsage();
            }
            }
        }
        const QString q = focus.isEmpty() ? queries.next() : queries.from(focus.takeFirst());
        // Every fifth query is limited to a random category, the user and recipe categories
        // included.
        const int category = i % 5 == 0 ? static_cast<int>(any(categories.size())) : -1;
        // Two queries in three allow messages, so the too-many outcome can be counted.
        const bool messages = i % 3 != 0;
        const Answer a = search(q, category, messages);
        // Stops after the first disagreement.
        if (HasFailure())
            break; // one disagreement tells enough
        if (!a.empty())
            ++withHits;
        else if (messages && dialogs.last().startsWith(QStringLiteral("Too many")))
            ++tooMany;
        else
            ++none;
    }
    // The queries reach every outcome.
    EXPECT_GT(withHits, 400);
    // Some query, most likely a single letter, must end in the too-many message.
    EXPECT_GT(tooMany, 0);
    EXPECT_GT(none, 20);
}

TEST_F(FoodSearchTest, LettersWithLongerCapitalsMatchEitherWay) {
    LoadSmallFoodTree(dir.path());
    addUserFood(QStringLiteral("Straße, gebraten"), -1);
    addUserFood(QStringLiteral("Strasse"), -1);
    addUserFood(QStringLiteral("Fußball-Brot"), -1);
    const struct {
        const char* query;
        QStringList found;
    } cases[] = {
        {"straße", {QStringLiteral("1:Straße, gebraten"), QStringLiteral("1:Strasse")}},
        {"STRASSE", {QStringLiteral("1:Straße, gebraten"), QStringLiteral("1:Strasse")}},
        {"strasse gebraten", {QStringLiteral("1:Straße, gebraten")}},
        {"fuss brot", {QStringLiteral("1:Fußball-Brot")}},
        {"FUßBALL", {QStringLiteral("1:Fußball-Brot")}},
        // The capitals of ß follow a letter: no word starts there.
        {"ß", {}},
        {"sse", {}},
    };
    // Each query must return exactly these names, in this order, at rank 1.
    for (const auto& c : cases)
        EXPECT_EQ(names(QString::fromUtf8(c.query)), c.found) << c.query;
}

TEST_F(FoodSearchTest, FollowsTheUserFoodsAndRecipesAsTheyChange) {
    LoadSmallFoodTree(dir.path());
    EXPECT_EQ(names(QStringLiteral("bread")), QStringList({QStringLiteral("1:Bread - white")}));

    // A new user food is found at once, also in the category it is filed under.
    TUserFood* rye = addUserFood(QStringLiteral("Rye bread"), 1);
    // The user food filed under category 1 ranks 5, after the shipped bread, and is found in
    // category 1 but not in 0.
    EXPECT_EQ(names(QStringLiteral("bread")),
              QStringList({QStringLiteral("1:Bread - white"), QStringLiteral("5:Rye bread")}));
    EXPECT_EQ(names(QStringLiteral("bread"), 0), QStringList());
    EXPECT_EQ(names(QStringLiteral("bread"), 1),
              QStringList({QStringLiteral("1:Bread - white"), QStringLiteral("5:Rye bread")}));

    // Edited: found under its new name only.
    TUserFood edited(*rye);
    edited.Name = QStringLiteral("Sourdough loaf");
    // The listed object takes the edited values and is stored again; the next search sees only the
    // new name.
    rye->Overwrite(edited);
    SaveUserFood(*rye);
    EXPECT_EQ(names(QStringLiteral("rye")), QStringList());
    EXPECT_EQ(names(QStringLiteral("loaf")), QStringList({QStringLiteral("11:Sourdough loaf")}));

    // Deleted: no longer found.
    removeUserFood(rye);
    EXPECT_EQ(names(QStringLiteral("loaf")), QStringList());
    // Deleting a user food shows no message.
    EXPECT_EQ(dialogs.last(), QString());

    // A recipe joins the search with its category.
    auto toast = std::make_unique<TFoodItem>(QStringLiteral("French toast"));
    toast->Recepta = std::make_unique<TRecepta>();
    // The recipe is only added to the list; it is never stored.
    RecipesCategory()->FList.push_back(std::move(toast));
    EXPECT_EQ(names(QStringLiteral("toast")), QStringList({QStringLiteral("8:French toast")}));
    EXPECT_EQ(names(QStringLiteral("toast"), RecipesCategoryIndex()),
              QStringList({QStringLiteral("8:French toast")}));

    // A food database loaded again is searched afresh.
    FreeFoodDatabase();
    EXPECT_TRUE(names(QStringLiteral("toast")).isEmpty());
    LoadSmallFoodTree(dir.path());
    EXPECT_EQ(names(QStringLiteral("toast")), QStringList());
    EXPECT_EQ(names(QStringLiteral("banana")), QStringList({QStringLiteral("1:Banana")}));
}

TEST_F(FoodSearchTest, FrequentFoodsRankAsTheyAreNow) {
    LoadSmallFoodTree(dir.path());
    OpenFrequentFoodsFile(dir.path());
    LoadFrequentFoods();
    addUserFood(QStringLiteral("banana bread"), -1);
    // Both rank 1, in list order.
    EXPECT_EQ(names(QStringLiteral("banana")),
              QStringList({QStringLiteral("1:Banana"), QStringLiteral("1:banana bread")}));
    // A frequent food matching the name in any letter case moves banana bread ahead with rank -2.
    TFrequentFood& bread = addFrequent(QStringLiteral("BANANA BREAD"), 2);
    EXPECT_EQ(names(QStringLiteral("banana")),
              QStringList({QStringLiteral("-2:banana bread"), QStringLiteral("1:Banana")}));
    addFrequent(QStringLiteral("banana"), 4);
    // A usage of 4 beats 2: the lower rank comes first.
    EXPECT_EQ(names(QStringLiteral("banana")),
              QStringList({QStringLiteral("-4:Banana"), QStringLiteral("-2:banana bread")}));
    bread.UsageCount = 9;
    // The new count takes effect once the list is sorted again.
    SortFrequentFoodsByUsage();
    EXPECT_EQ(names(QStringLiteral("banana")),
              QStringList({QStringLiteral("-9:banana bread"), QStringLiteral("-4:Banana")}));
    // After the rename no frequent food matches banana bread, so it falls back to rank 1 behind
    // Banana at -4.
    bread.Name = QStringLiteral("Banana split");
    EXPECT_EQ(names(QStringLiteral("banana")),
              QStringList({QStringLiteral("-4:Banana"), QStringLiteral("1:banana bread")}));
}
