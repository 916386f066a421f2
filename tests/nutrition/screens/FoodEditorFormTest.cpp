// The food editor and the food weights library driven offscreen: fields, the units grids, OK,
// Cancel, Enter and Escape, and the main window's "Food Weights Dictionary...".
#include "nutrition/screens/FoodEditorForm.h"
#include "../SmallFoodTree.h"
#include "ScriptedDialogs.h"
#include "TestAccount.h"
#include "app/MainWindow.h"
#include "base/Configurator.h"
#include "gui/ScreenDriver.h"
#include "nutrition/FoodDatabase.h"
#include "nutrition/FrequentFoods.h"
#include "nutrition/screens/FoodWeightsForm.h"
#include "nutrition/screens/UnitsTable.h"
#include "widgets/HelpHook.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QTableWidget>

namespace {

// A logged-in account over the small food database (Fruits, Baked, User-Added Foods, Recipes)
// and the default serving units, as start-up loads them.
class FoodEditorFormTest : public LoggedInTest {
protected:
    // The small tree is written to the data folder and freed, so StartModules loads it from there.
    // Calories are set so the energy fields and unit combo start in calories.
    void SetUp() override {
        LoadSmallFoodTree(dir.path());
        FreeFoodDatabase();
        StartModules();
        Configurator().SetEnergySystem(eCalories);
        user = CreateAccount(TestAccount());
    }

    // Sets the whole text and emits editingFinished, the signal on which the form checks a field,
    // as when focus leaves it.
    static void leave(QWidget& d, const char* name, const QString& text) {
        QLineEdit* e = Control<QLineEdit>(d, name);
        e->setText(text);
        Q_EMIT e->editingFinished();
    }
    // Types into a cell as the user does: into its open editor (committed by Enter), or into
    // the cell itself.
    static void setCell(QWidget& d, const char* table, int row, int column, const QString& text) {
        auto* t = Control<QTableWidget>(d, table);
        t->setCurrentCell(row, column);
        // Editors closed by moving away are gone after this; one still there is open.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QLineEdit* editor = t->viewport()->findChild<QLineEdit*>();
        if (editor) {
            editor->setText(text);
            key(editor, Qt::Key_Return);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        } else {
            // With no editor open, the item's text is set directly, which the table reports as a
            // changed cell.
            t->item(row, column)->setText(text);
        }
    }
    static QString cell(QWidget& d, const char* table, int row, int column) {
        const QTableWidgetItem* item = Control<QTableWidget>(d, table)->item(row, column);
        return item ? item->text() : QStringLiteral("<none>");
    }
    // Only a key press is sent, delivered at once; no release follows.
    static void key(QWidget* w, int k) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
    }
    // Saves a picture of the screen when HALVORA_SCREEN_GRABS names a folder.
    static void grab(QWidget& w, const char* name) {
        const QString folder = qEnvironmentVariable("HALVORA_SCREEN_GRABS");
        if (!folder.isEmpty())
            w.grab().save(QDir(folder).filePath(QString::fromLatin1(name) + ".png"));
    }
    TFoodList& userFoods() { return *UserFoodsCategory(); }

    ScriptedDialogs dialogs;
};

} // namespace

TEST_F(FoodEditorFormTest, ANewFoodIsTypedPerServingAndSavedWithItsUnits) {
    TFFoodEditor d(TFoodEditMode::New, nullptr);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("New Food"));
    EXPECT_EQ(d.property("helpTopic").toInt(), 41);
    EXPECT_EQ(Control<QLineEdit>(d, "nameEdit")->text(), QStringLiteral("A new food"));
    EXPECT_EQ(Control<QLineEdit>(d, "servingSizeEdit")->text(), QStringLiteral("100"));
    EXPECT_EQ(Control<QComboBox>(d, "categoryCombo")->currentText(),
              QStringLiteral("User-Added Foods"));
    EXPECT_EQ(Control<QComboBox>(d, "energyUnitCombo")->currentText(), QStringLiteral("calories"));
    EXPECT_EQ(d.focusWidget(), Control<QLineEdit>(d, "nameEdit"));
    // The dictionary lists the 23 default units, grams empty where they are not known.
    EXPECT_EQ(Control<QTableWidget>(d, "dictionaryTable")->rowCount(), 23);
    EXPECT_EQ(cell(d, "dictionaryTable", 3, ucUnit), QStringLiteral("tablespoon(s)"));
    EXPECT_EQ(cell(d, "dictionaryTable", 3, ucGrams), QString());
    // The units grid has 20 rows whether filled or not; the delete test shows the count stays 20
    // after a row is removed.
    EXPECT_EQ(Control<QTableWidget>(d, "unitsTable")->rowCount(), 20);

    leave(d, "nameEdit", QStringLiteral(" Skyr "));
    leave(d, "servingSizeEdit", QStringLiteral("50"));
    leave(d, "energyEdit", QStringLiteral("40"));
    leave(d, "proteinEdit", QStringLiteral("10"));
    leave(d, "fatEdit", QStringLiteral("0.1"));
    leave(d, "saturatedFatsEdit", QStringLiteral("10%")); // 2 g is more than the fat
    EXPECT_EQ(dialogs.last(), QStringLiteral("Error: the amount of Saturated Fats must be lower "
                                             "than the amount of Total Fats"));
    // A refused field shows its message and takes the focus back.
    EXPECT_EQ(d.focusWidget(), Control<QLineEdit>(d, "saturatedFatsEdit"));
    leave(d, "saturatedFatsEdit", QStringLiteral("0.05"));
    leave(d, "sodiumEdit", QStringLiteral("10%"));
    EXPECT_EQ(Control<QLineEdit>(d, "nameEdit")->text(), QStringLiteral("Skyr"));
    // The name is shown trimmed, and 10% sodium is shown as 240 mg.
    EXPECT_EQ(Control<QLineEdit>(d, "sodiumEdit")->text(), QStringLiteral("240"));
    Control<QComboBox>(d, "categoryCombo")->setCurrentIndex(0);

    // A unit from the dictionary ("dl", 10 g), rescaled to 1.5 dl; a new unit typed in.
    Control<QTableWidget>(d, "dictionaryTable")->setCurrentCell(10, 0);
    Click(d, "copyButton");
    EXPECT_EQ(cell(d, "unitsTable", 0, ucUnit), QStringLiteral("dl"));
    // Changing the amount rescales the dictionary's 10 g per dl: 1.5 × 10 = 15.
    setCell(d, "unitsTable", 0, ucAmount, QStringLiteral("1.5"));
    EXPECT_EQ(cell(d, "unitsTable", 0, ucGrams), QStringLiteral("15"));
    Control<QTableWidget>(d, "unitsTable")->setCurrentCell(0, 0);
    // New inserts a placeholder row after the current one holding 1, unit and the word grams. OK
    // then refuses it and puts the current cell on its grams.
    Click(d, "newButton");
    EXPECT_EQ(cell(d, "unitsTable", 1, ucAmount), QStringLiteral("1"));
    EXPECT_EQ(cell(d, "unitsTable", 1, ucUnit), QStringLiteral("unit"));
    EXPECT_EQ(cell(d, "unitsTable", 1, ucGrams), QStringLiteral("grams"));
    Click(d, "okButton");
    EXPECT_EQ(dialogs.last(),
              QStringLiteral("Enter a valid number of grams for the food serving!"));
    EXPECT_EQ(Control<QTableWidget>(d, "unitsTable")->currentRow(), 1);
    EXPECT_EQ(Control<QTableWidget>(d, "unitsTable")->currentColumn(), ucGrams);
    setCell(d, "unitsTable", 1, ucUnit, QStringLiteral("cup"));
    setCell(d, "unitsTable", 1, ucGrams, QStringLiteral("240"));
    // Up moves the cup row above dl, and the saved Weights follow the grid order.
    Click(d, "upButton");
    EXPECT_EQ(cell(d, "unitsTable", 0, ucUnit), QStringLiteral("cup"));
    grab(d, "foodeditor");
    // Cleared so any message from this OK would show.
    dialogs.clear();
    Click(d, "okButton");
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.last().toStdString();
    EXPECT_EQ(d.result(), QDialog::Accepted);

    TUserFood* food = d.Result();
    ASSERT_NE(food, nullptr);
    ASSERT_EQ(userFoods().FList.size(), 1u);
    EXPECT_EQ(food, userFoods().FList[0].get());
    EXPECT_EQ(food->Name, QStringLiteral("Skyr"));
    // Per 100 g at the 50 g serving: protein 10 becomes 20, energy 40 becomes 80, and sodium 240
    // mg becomes EN[3] = 480.
    EXPECT_DOUBLE_EQ(food->Proteins, 20);
    EXPECT_DOUBLE_EQ(food->Energy, 80);
    EXPECT_DOUBLE_EQ(food->EN[3], 480);
    EXPECT_DOUBLE_EQ(food->ServingSize, 50);
    EXPECT_EQ(food->CategoryID, 0);
    ASSERT_EQ(food->Weights.size(), 2u);
    EXPECT_EQ(food->Weights[0].Name, QStringLiteral("cup"));
    EXPECT_EQ(food->Weights[1].Name, QStringLiteral("dl"));
    EXPECT_DOUBLE_EQ(food->Weights[1].Quant, 1.5);
    EXPECT_DOUBLE_EQ(food->Weights[1].Grams, 15);
}

TEST_F(FoodEditorFormTest, EditingAFoodThenCancelOrEscapeLeavesItAsItWas) {
    auto stored = std::make_unique<TUserFood>(QStringLiteral("Oat bar"));
    stored->Energy = 400;
    stored->Carbs = 60;
    stored->Weights.emplace_back(QStringLiteral("bar"), 40, 1);
    SaveUserFood(*stored);
    userFoods().FList.push_back(std::move(stored));
    TUserFood& food = static_cast<TUserFood&>(*userFoods().FList.back());
    const TSFoodItem hit(&food);

    // Each EditUserFood call hands its dialog to the next scripted step. The call returns the food
    // on OK and nullptr on Cancel or Escape, and the food keeps its values either way.
    ScreenScript script;
    script.then([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Editing Oat bar"));
        EXPECT_EQ(Control<QLineEdit>(d, "energyEdit")->text(), QStringLiteral("400"));
        EXPECT_EQ(cell(d, "unitsTable", 0, ucUnit), QStringLiteral("bar"));
        leave(d, "energyEdit", QStringLiteral("1"));
        Click(d, "cancelButton");
    });
    script.then([](QDialog& d) {
        leave(d, "carbsEdit", QStringLiteral("5"));
        key(&d, Qt::Key_Escape);
    });
    EXPECT_EQ(EditUserFood(nullptr, TFoodEditMode::Existing, &hit), nullptr);
    EXPECT_EQ(EditUserFood(nullptr, TFoodEditMode::Existing, &hit), nullptr);
    // done() confirms both steps ran.
    EXPECT_TRUE(script.done());
    EXPECT_DOUBLE_EQ(food.Energy, 400);
    EXPECT_DOUBLE_EQ(food.Carbs, 60);

    // Enter in a field is OK: it checks every field and saves.
    script.then([](QDialog& d) {
        QLineEdit* carbs = Control<QLineEdit>(d, "carbsEdit");
        carbs->setText(QStringLiteral("-1"));
        // Return in a field runs OK. First -1 is refused with a message and the dialog stays open
        // with its result still Rejected; Return again with 50 accepts and closes it.
        key(carbs, Qt::Key_Return);
        EXPECT_EQ(d.result(), QDialog::Rejected);
        carbs->setText(QStringLiteral("50"));
        key(carbs, Qt::Key_Return);
    });
    EXPECT_EQ(EditUserFood(nullptr, TFoodEditMode::Existing, &hit), &food);
    // Only the one refusal was shown.
    EXPECT_EQ(dialogs.texts(), QStringList({"Invalid carb grams"}));
    EXPECT_DOUBLE_EQ(food.Carbs, 50);
}

TEST_F(FoodEditorFormTest, EditACopyAddsTheCopyOnceAndOnlyOnOk) {
    const TSFoodItem hit(FoodTree()->Categories[0]->FList[1].get()); // Banana
    ScreenScript script;
    script.then([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Editing A Copy of Banana"));
        EXPECT_EQ(Control<QComboBox>(d, "categoryCombo")->currentText(), QStringLiteral("Fruits"));
        Click(d, "cancelButton");
    });
    script.then([](QDialog& d) { Click(d, "okButton"); });
    // The first call is cancelled and adds nothing; the second is accepted and adds exactly one
    // copy.
    EXPECT_EQ(EditUserFood(nullptr, TFoodEditMode::Copy, &hit), nullptr);
    EXPECT_TRUE(userFoods().FList.empty());
    TUserFood* copy = EditUserFood(nullptr, TFoodEditMode::Copy, &hit);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(userFoods().FList.size(), 1u);
    EXPECT_EQ(copy->Name, QStringLiteral("A Copy of Banana"));
}

TEST_F(FoodEditorFormTest, DeletingAUnitAsksFirst) {
    TFFoodEditor d(TFoodEditMode::New, nullptr);
    Control<QTableWidget>(d, "dictionaryTable")->setCurrentCell(0, 0);
    Click(d, "copyButton");
    Control<QTableWidget>(d, "unitsTable")->setCurrentCell(0, ucUnit);
    // The scripted answer to the confirmation. No keeps the oz row, whose amount, unit and grams
    // appear in the question.
    dialogs.answer(false);
    Click(d, "deleteButton");
    EXPECT_EQ(dialogs.last(), QStringLiteral("Do you really want to delete the selected\nAmount: "
                                             "\t1\nUnit: \t\toz\nGrams: \t\t28.35"));
    EXPECT_EQ(cell(d, "unitsTable", 0, ucUnit), QStringLiteral("oz"));
    dialogs.answer(true);
    // Yes empties row 0, but the grid keeps its 20 rows.
    Click(d, "deleteButton");
    EXPECT_EQ(cell(d, "unitsTable", 0, ucUnit), QString());
    EXPECT_EQ(Control<QTableWidget>(d, "unitsTable")->rowCount(), 20);
}

TEST_F(FoodEditorFormTest, TheWeightsLibraryChecksAndSavesTheDictionary) {
    TFFoodWeights d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Default food weights"));
    EXPECT_EQ(d.property("helpTopic").toInt(), 33);
    auto* table = Control<QTableWidget>(d, "weightsTable");
    ASSERT_EQ(table->rowCount(), 23);
    EXPECT_EQ(cell(d, "weightsTable", 0, ucGrams), QStringLiteral("28.35"));
    EXPECT_EQ(cell(d, "weightsTable", 5, ucGrams), QString());
    grab(d, "foodweights");

    // New appends at the end rather than after row 5, and row 23 becomes current on its unit
    // column.
    table->setCurrentCell(5, 0);
    Click(d, "newButton");
    EXPECT_EQ(table->rowCount(), 24);
    EXPECT_EQ(table->currentRow(), 23);
    EXPECT_EQ(table->currentColumn(), ucUnit);
    // OK checks each row: the empty name is refused first, then 0 grams.
    Click(d, "okButton");
    EXPECT_EQ(dialogs.last(), QStringLiteral("Unit of measurement name is required!"));
    setCell(d, "weightsTable", 23, ucUnit, QStringLiteral("scoop"));
    setCell(d, "weightsTable", 23, ucGrams, QStringLiteral("0"));
    Click(d, "okButton");
    EXPECT_EQ(dialogs.last(), QStringLiteral("Enter a valid number of grams!"));
    setCell(d, "weightsTable", 23, ucGrams, QStringLiteral("30"));
    table->setCurrentCell(23, 0);
    // Up swaps scoop at 23 with meal at 22. Deleting oz at row 0 then shifts everything up one,
    // leaving kg first, scoop at 21 and meal at 22.
    Click(d, "upButton");
    dialogs.answer(true);
    table->setCurrentCell(0, 0);
    Click(d, "deleteButton"); // "oz"
    dialogs.clear();
    Click(d, "okButton");
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.last().toStdString();
    EXPECT_EQ(d.result(), QDialog::Accepted);

    ASSERT_EQ(ServingUnits().size(), 23u);
    EXPECT_EQ(ServingUnits()[0].Name, QStringLiteral("kg"));
    EXPECT_EQ(ServingUnits()[21].Name, QStringLiteral("scoop"));
    EXPECT_DOUBLE_EQ(ServingUnits()[21].Grams, 30);
    EXPECT_EQ(ServingUnits()[22].Name, QStringLiteral("meal"));
    // Stored: read again as start-up reads it.
    ASSERT_TRUE(QFileInfo::exists(dir.file(QStringLiteral("FW.DAT"))));
    // Freed and loaded again from FW.DAT. The row that was 5 before the delete is now 4, and its
    // empty grams come back as kUnknownGrams.
    FreeServingUnits();
    LoadServingUnits();
    ASSERT_EQ(ServingUnits().size(), 23u);
    EXPECT_EQ(ServingUnits()[21].Name, QStringLiteral("scoop"));
    EXPECT_EQ(ServingUnits()[4].Grams, TWeightItem::kUnknownGrams);
}

TEST_F(FoodEditorFormTest, MainWindowOpensTheWeightsLibraryOnlyWithAFoodDatabase) {
    QStringList opened;
    // The hook stands in for showing each dialog: it records the dialog's object name and returns
    // Rejected, so nothing waits for input.
    SetScreenHook([&](QDialog& d) {
        opened << d.objectName();
        return int(QDialog::Rejected);
    });
    {
        TFMainForm w;
        w.RunActivationSequence();
        QAction* a = w.CommandAction(QStringLiteral("foodWeightsAction"));
        ASSERT_TRUE(a->isEnabled());
        a->trigger();
        EXPECT_EQ(opened, QStringList({"TFFoodWeights"}));
        EXPECT_TRUE(dialogs.shown.empty());

        // Without a food database the action shows the no-database message instead of opening the
        // library.
        FreeFoodDatabase();
        a->trigger();
        EXPECT_EQ(opened.size(), 1);
        EXPECT_EQ(dialogs.texts(), QStringList({NoFoodDatabaseMessage()}));
    }
    // Reset so the hook does not reach later tests.
    SetScreenHook({});
}

TEST_F(FoodEditorFormTest, BothScreensFitTheSmallestDesktop) {
    TFFoodEditor editor(TFoodEditMode::New, nullptr);
    TFFoodWeights weights;
    for (QDialog* d : {static_cast<QDialog*>(&editor), static_cast<QDialog*>(&weights)}) {
        SCOPED_TRACE(d->objectName().toStdString());
        d->show();
        // Processing events lets the shown dialog lay out before its frame is measured against
        // 1280 × 720.
        QCoreApplication::processEvents();
        EXPECT_LE(d->frameGeometry().width(), 1280);
        EXPECT_LE(d->frameGeometry().height(), 720);
        d->hide();
    }
}
