/*
 * Tests the meal-dictionary editor: deleting with a confirmation and a last-meal guard, adding a
 * meal at the current time, re-sorting, and validating and saving on OK, including a failed write.
 * ScriptedDialogs records each message shown and answers questions with defaultAnswer. The
 * logged-in fixture supplies a user folder that already holds MI.DAT.
 */
#include "nutrition/MealDictionaryEdit.h"
#include "ScriptedDialogs.h"
#include "TestAccount.h"

#include <QDir>

namespace {

// Converts a clock time to a fraction of a day, so 12:00 gives 720 / 1440 = 0.5.
double hm(int h, int m) {
    return (h * 60 + m) / 1440.0;
}

struct MealSpec {
    const char* name;
    double tod;
};

TMealList meals(std::initializer_list<MealSpec> specs) {
    TMealList list;
    for (const MealSpec& s : specs)
        list.push_back(std::make_unique<TMeal>(QString::fromUtf8(s.name), s.tod));
    return list;
}

QStringList namesOf(const TMealList& list) {
    QStringList names;
    for (const auto& m : list)
        names << m->MealName;
    return names;
}

QStringList namesOf(const TMealDictionaryEdit& edit) {
    QStringList names;
    for (int r = 0; r < edit.Count(); ++r)
        names << edit.At(r).Name;
    return names;
}

class MealDictionaryEditTest : public LoggedInTest {
protected:
    ScriptedDialogs dialogs;
    // Path of the user's stored meal dictionary file, compared byte for byte to prove whether it
    // was rewritten.
    QString miFile() const { return QDir(user->UDir).filePath(QStringLiteral("MI.DAT")); }
};

} // namespace

// Delete returns true only when a meal was removed. The question names the meal and its time. With
// a single meal a warning is shown instead and nothing is removed. With no row selected, nothing
// is shown or removed.
TEST_F(MealDictionaryEditTest, DeleteAsksWithTheMealAndKeepsTheLastOne) {
    const struct {
        const char* label;
        int count; // meals in the list
        int row;
        bool yes;
        QStringList shown;
        QStringList left;
    } cases[] = {
        {"yes removes",
         3,
         1,
         true,
         {QStringLiteral("Do you really want to delete the selected meal \nMeal: \tLunch\n"
                         "Time: \t12:00")},
         {QStringLiteral("Breakfast"), QStringLiteral("Supper")}},
        {"no keeps",
         3,
         1,
         false,
         {QStringLiteral("Do you really want to delete the selected meal \nMeal: \tLunch\n"
                         "Time: \t12:00")},
         {QStringLiteral("Breakfast"), QStringLiteral("Lunch"), QStringLiteral("Supper")}},
        {"last meal",
         1,
         0,
         true,
         {QStringLiteral("At least 1 meal is required!")},
         {QStringLiteral("Breakfast")}},
        {"no row selected",
         3,
         -1,
         true,
         {},
         {QStringLiteral("Breakfast"), QStringLiteral("Lunch"), QStringLiteral("Supper")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TMealList all =
            meals({{"Breakfast", hm(7, 30)}, {"Lunch", hm(12, 0)}, {"Supper", hm(18, 0)}});
        // Truncating keeps only the first count meals, so the last-meal case edits Breakfast
        // alone.
        all.resize(c.count);
        TMealDictionaryEdit edit(all);
        dialogs.clear();
        dialogs.defaultAnswer = c.yes ? TAnswer::Yes : TAnswer::No;
        // The expected result is derived from the case: a removal happened exactly when fewer
        // names are left than were given.
        EXPECT_EQ(edit.Delete(c.row), c.left.size() < static_cast<qsizetype>(c.count));
        EXPECT_EQ(dialogs.texts(), c.shown);
        EXPECT_EQ(namesOf(edit), c.left);
        if (!c.shown.isEmpty()) {
            EXPECT_EQ(dialogs.shown[0].kind,
                      c.count == 1 ? ScriptedDialogs::Warning_ : ScriptedDialogs::Question_);
        }
    }
}

TEST_F(MealDictionaryEditTest, NewMealsStartNowAndSortingFollowsTheSelectedMeal) {
    // The clock stands at 12:00 on 15 June 2025.
    TMealDictionaryEdit edit(meals({{"Supper", hm(18, 0)}, {"Breakfast", hm(7, 30)}}));
    // The new meal is appended after the two existing rows, at the current time of 0.5.
    const int row = edit.New();
    EXPECT_EQ(row, 2);
    EXPECT_EQ(edit.At(row).Name, QStringLiteral("A new meal"));
    EXPECT_DOUBLE_EQ(edit.At(row).TOD, 0.5);
    EXPECT_EQ(edit.TimeText(row), QStringLiteral("12:00"));

    // The whole-day part 45678 is dropped and only the 9:15 fraction is kept.
    edit.SetTime(row, 45678 + hm(9, 15)); // only the time of day counts
    EXPECT_NEAR(edit.At(row).TOD, hm(9, 15), 1e-9);
    // Sorting returns the selected meal's new row: 9:15 falls between 7:30 and 18:00.
    EXPECT_EQ(edit.SortByTime(row), 1);
    EXPECT_EQ(namesOf(edit), QStringList({QStringLiteral("Breakfast"), QStringLiteral("A new meal"),
                                          QStringLiteral("Supper")}));
}

// OK refuses blank or whitespace-only names and reports the first such row (2, not 3). It refuses
// an empty list with row -1. A refusal leaves the stored dictionary unchanged. Valid rows are
// stored sorted by time, with names untrimmed and duplicates kept.
TEST_F(MealDictionaryEditTest, OKChecksThenStoresTheMealsInTimeOrder) {
    // The refusals first: they leave the account's dictionary as it was.
    const QStringList before = namesOf(MealDictionary());
    const struct {
        const char* label;
        std::vector<MealSpec> rows;
        QString warning; // empty: saved
        int row;
        QStringList stored; // the dictionary afterwards
    } cases[] = {
        {"blank name",
         {{"Breakfast", hm(7, 0)}, {"Lunch", hm(12, 0)}, {" \t ", hm(15, 0)}, {"", hm(18, 0)}},
         QStringLiteral("Meal names are required!"),
         2,
         before},
        {"no meals", {}, QStringLiteral("At least 1 meal is required!"), -1, before},
        {"unsorted, names as typed, duplicates",
         {{" Brunch ", hm(10, 30)}, {"Tea", hm(16, 0)}, {"Early", hm(6, 0)}, {"Tea", hm(8, 0)}},
         QString(),
         -1,
         {QStringLiteral("Early"), QStringLiteral("Tea"), QStringLiteral(" Brunch "),
          QStringLiteral("Tea")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        TMealList list;
        for (const MealSpec& s : c.rows)
            list.push_back(std::make_unique<TMeal>(QString::fromUtf8(s.name), s.tod));
        TMealDictionaryEdit edit(list);
        dialogs.clear();
        const TMealDictionaryEdit::Result r = edit.OK(user->UDir);
        EXPECT_EQ(r.Saved, c.warning.isEmpty());
        EXPECT_EQ(r.Row, c.row);
        EXPECT_EQ(dialogs.texts(), c.warning.isEmpty() ? QStringList() : QStringList{c.warning});
        EXPECT_EQ(namesOf(MealDictionary()), c.stored);
    }
    // What was saved is what the next login reads.
    FreeMealDictionary();
    LoadMealDictionary(user->UDir);
    EXPECT_EQ(namesOf(MealDictionary()),
              QStringList({QStringLiteral("Early"), QStringLiteral("Tea"),
                           QStringLiteral(" Brunch "), QStringLiteral("Tea")}));
    EXPECT_DOUBLE_EQ(MealDictionary()[2]->TOD, hm(10, 30));
}

// A folder named MItmp blocks the temporary file. OK then shows a warning naming MI, and both the
// in-memory dictionary and the file bytes stay as they were.
TEST_F(MealDictionaryEditTest, AFailedWriteIsShownAndChangesNothing) {
    const QByteArray stored = ReadFileBytes(miFile());
    ASSERT_FALSE(stored.isEmpty());
    const QStringList before = namesOf(MealDictionary());
    // The file is replaced through MItmp; a folder of that name makes the write fail.
    ASSERT_TRUE(QDir(user->UDir).mkdir(QStringLiteral("MItmp")));
    TMealDictionaryEdit edit(meals({{"Only", hm(9, 0)}}));
    const TMealDictionaryEdit::Result r = edit.OK(user->UDir);
    EXPECT_FALSE(r.Saved);
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, ScriptedDialogs::Warning_);
    EXPECT_TRUE(dialogs.last().startsWith(QStringLiteral("The meals could not be saved.\n")));
    EXPECT_TRUE(dialogs.last().contains(QStringLiteral("MI"))) << dialogs.last().toStdString();
    EXPECT_EQ(namesOf(MealDictionary()), before);
    EXPECT_EQ(ReadFileBytes(miFile()), stored);

    // Once the way is clear the same OK stores it.
    ASSERT_TRUE(QDir(user->UDir).rmdir(QStringLiteral("MItmp")));
    // The same editor, with its rows unchanged, saves once the blocking folder is gone.
    EXPECT_TRUE(edit.OK(user->UDir).Saved);
    EXPECT_EQ(namesOf(MealDictionary()), QStringList{QStringLiteral("Only")});
    EXPECT_NE(ReadFileBytes(miFile()), stored);
}
