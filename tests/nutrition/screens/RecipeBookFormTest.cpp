/*
 * Walks the recipe book dialog through browsing, creating, editing, printing and saving recipes on
 * a small food tree loaded into the test account. storedRecipe builds a two-serving bread recipe,
 * and store() writes it to the recipe file and adds it to the Recipes category that the book
 * lists. The dialog switches between browsing, with a single Recipes tab, and editing, with
 * ingredient, directions and search-result tabs. Tests drive it through named actions, keys and
 * buttons and check the tabs, lists and stored recipes after each step. ScreenScript handles the
 * nested dialogs the book opens, and ScriptedDialogs answers its questions.
 */
#include "nutrition/screens/RecipeBookForm.h"
#include "../SmallFoodTree.h"
#include "ScriptedDialogs.h"
#include "TestAccount.h"
#include "app/MainWindow.h"
#include "base/Configurator.h"
#include "gui/ScreenDriver.h"
#include "gui/UrlRecorder.h"
#include "nutrition/Recipes.h"
#include "nutrition/screens/FoodWeightsForm.h"
#include "nutrition/screens/EnergyPie.h"
#include "widgets/HelpHook.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextEdit>

namespace {

// A two-serving recipe whose only ingredient is two 30 g bread slices at 250 kcal per 100 g; its
// Calories cell later reads 150, which is 2 × 30 × 250 / 100.
std::unique_ptr<TFoodItem> storedRecipe(const QString& name, const QString& directions) {
    auto r = std::make_unique<TFoodItem>(name);
    r->Weights.emplace_back(QStringLiteral("serving(s)"), 100, 2);
    r->Recepta = std::make_unique<TRecepta>();
    r->Recepta->NumServings = 2;
    r->Recepta->ServingsStr = QStringLiteral("2");
    r->Recepta->Description = directions;
    TFoodItem bread(QStringLiteral("Bread"));
    bread.Energy = 250;
    bread.Proteins = 9;
    bread.Weights.emplace_back(QStringLiteral("slice"), 30, 1);
    auto w = std::make_unique<TWFoodItem>(bread);
    w->WIndex = 0;
    w->WModifier = 2;
    w->WModifierString = QStringLiteral("2");
    r->Recepta->Ingredients.push_back(std::move(w));
    // Derives the recipe's nutrient totals from the ingredient list built above.
    r->DietCompRecalc();
    return r;
}

class RecipeBookFormTest : public LoggedInTest {
protected:
    ScriptedDialogs dialogs;

    void SetUp() override {
        LoggedInTest::SetUp();
        Configurator().SetEnergySystem(eCalories);
        // Each test gets the small food tree in the account's folder; the ingredient search reads
        // from it.
        LoadSmallFoodTree(dir.path());
    }
    void TearDown() override {
        // The food database is freed before the account itself is torn down.
        FreeFoodDatabase();
        LoggedInTest::TearDown();
    }
    // The recipe file is opened only for the save. The recipe is then moved into the Recipes
    // category, which now owns it.
    void store(const QString& name, const QString& directions) {
        auto r = storedRecipe(name, directions);
        OpenRecipeFile();
        SaveRecipe(*r);
        CloseRecipeFile();
        RecipesCategory()->FList.push_back(std::move(r));
    }
    static QTabWidget* tabs(QDialog& d) { return Control<QTabWidget>(d, "tabs"); }
    static QStringList tabTitles(QDialog& d) {
        QStringList t;
        for (int i = 0; i < tabs(d)->count(); ++i)
            t << tabs(d)->tabText(i);
        return t;
    }
    static QStringList column(QTableView* v, int c) {
        QStringList n;
        for (int r = 0; r < v->model()->rowCount(); ++r)
            n << v->model()->index(r, c).data().toString();
        return n;
    }
    static QStringList headings(QTableView* v) {
        QStringList h;
        for (int c = 0; c < v->model()->columnCount(); ++c)
            h << v->model()->headerData(c, Qt::Horizontal).toString();
        return h;
    }
    static void key(QWidget* w, int k) {
        QKeyEvent e(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    // Fails with the action's name rather than firing an action the user couldn't reach.
    static void trigger(QDialog& d, const char* action) {
        QAction* a = Control<QAction>(d, action);
        ASSERT_TRUE(a->isEnabled()) << action;
        a->trigger();
    }
    // Saves a picture of the widget to the temp folder for looking at the layout; no test reads
    // it.
    static void grabTo(QWidget& w, const char* name) {
        w.grab().save(QDir::temp().filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
    }
    // The editor's point over the text at position pos of its first block holding text.
    static QPoint pointAt(QTextEdit* e, const QString& text) {
        QTextCursor c(e->document());
        const int at = static_cast<int>(e->document()->toPlainText().indexOf(text));
        c.setPosition(at + 1);
        const QRect r = e->cursorRect(c);
        return r.center() + QPoint(2, 0);
    }
};

} // namespace

TEST_F(RecipeBookFormTest, ANewRecipeIsMadeFromASearchAndSavedWithOk) {
    store(QStringLiteral("Stew"), QStringLiteral("<p>Mix.</p>"));
    TFRecipeBook d;
    ASSERT_TRUE(d.Opened());
    d.show();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Recipe Book"));
    EXPECT_EQ(HelpTopicOf(&d), 35);
    EXPECT_EQ(tabTitles(d), QStringList{QStringLiteral("Recipes")});
    QTableView* recipes = d.List(TBookList::Recipes);
    EXPECT_EQ(headings(recipes), (QStringList{"Recipe", "Servings", "Protein", "Fats", "Carbs",
                                              "Calories"}));
    EXPECT_EQ(column(recipes, 0), QStringList{QStringLiteral("Stew")});
    // The servings cell joins the count string with the serving weight's name.
    EXPECT_EQ(column(recipes, 1), QStringList{QStringLiteral("2 serving(s)")});
    // 150 comes from the bread: 2 slices × 30 g × 250 / 100.
    EXPECT_EQ(column(recipes, 5), QStringList{QStringLiteral("150")});
    // Browsing shows the Show All button but neither the category picker nor Cancel.
    EXPECT_TRUE(Control<QWidget>(d, "showAllButton")->isVisible());
    EXPECT_FALSE(Control<QWidget>(d, "categoryCombo")->isVisible());
    EXPECT_FALSE(Control<QWidget>(d, "cancelButton")->isVisible());
    EXPECT_EQ(Control<QLineEdit>(d, "searchEdit")->placeholderText(),
              QStringLiteral("find recipes / ingredients"));
    grabTo(d, "recipebook-browsing");

    // New Recipe switches to editing: three tabs replace the Recipes tab, and the whole name is
    // selected so that typing replaces it.
    trigger(d, "newRecipeAction");
    EXPECT_EQ(tabTitles(d), (QStringList{"Ingredients", "Directions", "Ingredients Search Results"}));
    EXPECT_EQ(tabs(d)->currentIndex(), 0);
    QLineEdit* name = Control<QLineEdit>(d, "nameEdit");
    EXPECT_EQ(name->text(), QStringLiteral("A new recipe"));
    EXPECT_EQ(name->selectedText(), QStringLiteral("A new recipe"));
    EXPECT_EQ(Control<QLineEdit>(d, "servingsEdit")->text(), QStringLiteral("1"));
    EXPECT_EQ(Control<QLabel>(d, "energyValue")->text(), QStringLiteral("0"));
    // With no ingredients yet, OK and the pie are hidden and Save is disabled.
    EXPECT_FALSE(Control<QWidget>(d, "okButton")->isVisible());
    EXPECT_TRUE(Control<QWidget>(d, "cancelButton")->isVisible());
    EXPECT_FALSE(Control<QAction>(d, "saveRecipeAction")->isEnabled());
    EXPECT_FALSE(Control<QWidget>(d, "energyPie")->isVisible());
    EXPECT_TRUE(Control<QWidget>(d, "categoryCombo")->isVisible());
    EXPECT_EQ(Control<QTextEdit>(d, "directionsEdit")->placeholderText(),
              QStringLiteral("Type recipe directions here..."));

    name->setText(QStringLiteral("Banana bowl"));
    // setText doesn't emit textEdited, so the signal is sent by hand to make the dialog see a user
    // edit.
    Q_EMIT name->textEdited(name->text());
    Type(d, "searchEdit", QStringLiteral("banana"));
    // Return in the search box runs the ingredient search and brings its results tab forward.
    key(Control<QLineEdit>(d, "searchEdit"), Qt::Key_Return);
    EXPECT_EQ(tabs(d)->tabText(tabs(d)->currentIndex()),
              QStringLiteral("Ingredients Search Results"));
    QTableView* hits = d.List(TBookList::SearchResults);
    EXPECT_EQ(headings(hits), (QStringList{"Ingredient", "Protein", "Fats", "Carbs", "Calories"}));
    EXPECT_EQ(column(hits, 0), QStringList{QStringLiteral("Banana")});
    grabTo(d, "recipebook-search");

    ScreenScript script;
    // Handles the quantity dialog opened for the chosen food: it enters 2 of the food's unit and
    // closes with OK.
    script.then([](QDialog& l) {
        EXPECT_EQ(l.windowTitle(), QStringLiteral("Banana"));
        QLineEdit* q = Control<QLineEdit>(l, "quantityEdit");
        q->setText(QStringLiteral("2"));
        Q_EMIT q->textEdited(q->text());
        Click(l, "okButton");
    });
    // Return on a search hit opens the quantity dialog; once it closes, the ingredient is added
    // and the Ingredients tab comes back.
    key(hits, Qt::Key_Return);
    EXPECT_TRUE(script.done());
    EXPECT_EQ(tabs(d)->currentIndex(), 0);
    QTableView* ingredients = d.List(TBookList::Ingredients);
    EXPECT_EQ(column(ingredients, 0), QStringList{QStringLiteral("Banana")});
    EXPECT_EQ(column(ingredients, 1), QStringList{QStringLiteral("2 medium")});
    // The first ingredient makes the recipe saveable and shows OK and the pie.
    EXPECT_TRUE(Control<QWidget>(d, "okButton")->isVisible());
    EXPECT_TRUE(Control<QAction>(d, "saveRecipeAction")->isEnabled());
    EXPECT_TRUE(Control<QWidget>(d, "energyPie")->isVisible());
    EXPECT_FALSE(Control<TEnergyPie>(d, "energyPie")->SliceLabels().isEmpty());
    EXPECT_EQ(Control<QLabel>(d, "energyValue")->text(), QStringLiteral("213.6"));

    QLineEdit* servings = Control<QLineEdit>(d, "servingsEdit");
    servings->setText(QStringLiteral("0"));
    // editingFinished is sent by hand because setText doesn't emit it; 0 servings is refused with
    // a message and the field goes back to its last valid value, 1.
    Q_EMIT servings->editingFinished();
    EXPECT_EQ(dialogs.last(), QStringLiteral("Invalid serving size"));
    EXPECT_EQ(servings->text(), QStringLiteral("1"));
    servings->setText(QStringLiteral("4"));
    Q_EMIT servings->editingFinished();
    grabTo(d, "recipebook-ingredients");

    // Pastes the ingredient list into the directions as quantity, three spaces, name, and switches
    // to the Directions tab.
    trigger(d, "pasteIngredientsAction");
    QTextEdit* directions = Control<QTextEdit>(d, "directionsEdit");
    EXPECT_EQ(directions->toPlainText(), QStringLiteral("2 medium   Banana"));
    EXPECT_EQ(tabs(d)->tabText(tabs(d)->currentIndex()), QStringLiteral("Directions"));
    grabTo(d, "recipebook-directions");

    // OK while editing saves the recipe and returns to browsing, with the new recipe added after
    // the stored one.
    Click(d, "okButton");
    EXPECT_EQ(tabTitles(d), QStringList{QStringLiteral("Recipes")});
    EXPECT_EQ(column(recipes, 0), (QStringList{"Stew", "Banana bowl"}));
    EXPECT_EQ(column(recipes, 1).last(), QStringLiteral("4 serving(s)"));
    const TFoodItem& saved = *RecipesCategory()->FList.back();
    EXPECT_TRUE(saved.Recepta->Description.contains(QStringLiteral("Banana")));

    // Headings sort; "Servings" does not.
    Q_EMIT recipes->horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(column(recipes, 0), (QStringList{"Banana bowl", "Stew"}));
    // A second click on the same heading reverses the order.
    Q_EMIT recipes->horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(column(recipes, 0), (QStringList{"Stew", "Banana bowl"}));
    Q_EMIT recipes->horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(column(recipes, 0), (QStringList{"Stew", "Banana bowl"}));

    // The caller owns the returned menu, so it is deleted once read.
    QMenu* menu = d.ListMenu(TBookList::Recipes);
    QStringList items;
    // Separators are skipped, and the & that marks shortcut letters is removed before the texts
    // are compared.
    for (QAction* a : menu->actions())
        if (!a->isSeparator())
            items << a->text().remove(QLatin1Char('&'));
    EXPECT_EQ(items, (QStringList{"New Recipe", "Edit", "Edit a copy", "Delete", "Show All Recipes"}));
    delete menu;

    // OK while browsing closes the dialog, and the recipe file is closed with it.
    Click(d, "okButton"); // browsing: closes
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_FALSE(RecipeFileOpen());
}

TEST_F(RecipeBookFormTest, DirectionsShowRichOrPlainTextAndOpenOnlyWebLinks) {
    // Plain directions with a literal < and a bare web address, then rich directions holding a
    // file: link.
    store(QStringLiteral("Plain"), QStringLiteral("Stir 1 < 2 min, see www.example.org/soup"));
    store(QStringLiteral("Rich"), QStringLiteral("<p>Boil <b>well</b>: "
                                                 "<a href=\"file:///etc/passwd\">notes</a></p>"));
    TFRecipeBook d;
    d.show();
    QTextEdit* e = Control<QTextEdit>(d, "directionsEdit");
    UrlRecorder platform;
    // UrlRecorder receives every http, https and file URL that is opened, so nothing is launched
    // and the test can list what was opened.
    for (const char* scheme : {"http", "https", "file"})
        QDesktopServices::setUrlHandler(QLatin1String(scheme), &platform, "open");

    d.List(TBookList::Recipes)->selectRow(0);
    // Return on the recipe list opens the selected recipe for editing.
    key(d.List(TBookList::Recipes), Qt::Key_Return); // Enter edits
    ASSERT_EQ(d.Book()->Mode(), TBookMode::Editing);
    tabs(d)->setCurrentIndex(1);
    // cursorRect needs laid-out text, which is ready only once the Directions tab is shown and
    // events have run.
    QApplication::processEvents(); // lays the page out
    // Plain directions are shown as text, so the < stays literal.
    EXPECT_EQ(e->toPlainText(), QStringLiteral("Stir 1 < 2 min, see www.example.org/soup"));
    // A click on the bare address opens it; a click on ordinary words opens nothing.
    EXPECT_TRUE(d.OpenLinkAt(pointAt(e, QStringLiteral("example"))));
    EXPECT_FALSE(d.OpenLinkAt(pointAt(e, QStringLiteral("Stir"))));
    grabTo(d, "recipebook-links");
    Click(d, "cancelButton");

    d.List(TBookList::Recipes)->selectRow(1);
    trigger(d, "editRecipeAction");
    // Rich directions are shown formatted, so the tags are gone from the plain text.
    EXPECT_EQ(e->toPlainText(), QStringLiteral("Boil well: notes"));
    // The file: link is shown but not opened.
    EXPECT_FALSE(d.OpenLinkAt(pointAt(e, QStringLiteral("notes"))));
    for (const char* scheme : {"http", "https", "file"})
        QDesktopServices::unsetUrlHandler(QLatin1String(scheme));
    EXPECT_EQ(platform.opened, QStringList{QStringLiteral("http://www.example.org/soup")});

    // Print shows the directions in the report viewer.
    ScreenScript script;
    script.then([](QDialog& r) {
        EXPECT_EQ(r.objectName(), QStringLiteral("TFShowReport"));
        const QString text = Control<QTextBrowser>(r, "reportBrowser")->toPlainText();
        EXPECT_TRUE(text.contains(QStringLiteral("Recipe Instructions")));
        EXPECT_TRUE(text.contains(QStringLiteral("Rich")));
        EXPECT_TRUE(text.contains(QStringLiteral("Boil well")));
        r.accept();
    });
    Control<QAction>(d, "printAction")->trigger();
    EXPECT_TRUE(script.done());

    // Unedited directions are stored as they were.
    trigger(d, "saveRecipeAction");
    EXPECT_EQ(RecipesCategory()->FList.back()->Recepta->Description,
              QStringLiteral("<p>Boil <b>well</b>: <a href=\"file:///etc/passwd\">notes</a></p>"));
}

TEST_F(RecipeBookFormTest, EscapeAsksBeforeAnEditedRecipeIsLost) {
    store(QStringLiteral("Stew"), QString());
    TFRecipeBook d;
    d.show();
    trigger(d, "newRecipeAction");
    QTextEdit* e = Control<QTextEdit>(d, "directionsEdit");
    // Typing into the directions makes the new recipe count as changed.
    QTextCursor(e->document()).insertText(QStringLiteral("Peel the bananas."));
    // Answering No to the discard question keeps the dialog open and still editing.
    dialogs.answer(false);
    key(&d, Qt::Key_Escape);
    EXPECT_EQ(dialogs.last(), QStringLiteral("Do you really want to discard the recipe?"));
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(d.Book()->Editing());

    // Cancel returns to browsing, so the stored recipe can be opened.
    Click(d, "cancelButton");
    d.List(TBookList::Recipes)->selectRow(0);
    trigger(d, "editRecipeAction");
    // For a stored recipe, Escape asks about saving instead; Yes saves and closes the book.
    dialogs.answer(true);
    key(&d, Qt::Key_Escape);
    EXPECT_EQ(dialogs.last(), QStringLiteral("Would you like to save the recipe before exiting?"));
    EXPECT_FALSE(d.isVisible());
    // Saving an edited recipe replaces it in the category instead of adding a second one.
    EXPECT_EQ(RecipesCategory()->FList.size(), 1u);
}

TEST_F(RecipeBookFormTest, TheMainWindowOpensItOnlyWithAFoodDatabase) {
    TFMainForm w;
    ScreenScript script;
    script.then([](QDialog& d) {
        EXPECT_EQ(d.objectName(), QStringLiteral("TFRecipeBook"));
        d.reject();
    });
    // CommandAction looks up the main window's action by object name.
    QAction* a = w.CommandAction(QStringLiteral("recipeBookAction"));
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->isEnabled());
    a->trigger();
    EXPECT_TRUE(script.done());

    // Without a food database the action still fires, but it shows a message instead of opening
    // the book.
    FreeFoodDatabase();
    a->trigger(); // no screen opens
    EXPECT_EQ(dialogs.last(), NoFoodDatabaseMessage());
}
