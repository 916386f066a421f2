/*
 * Tests the serving dialog TFLogFood over a TServingEdit built around a hand-made food, with only
 * the Configurator started and no account or food database. In Log mode the edit gets a day of
 * meals and a default meal index, and the dialog adds the serving to the chosen meal on OK. In
 * Ingredient mode it gets neither, and OK writes the quantity back into the passed item. Each
 * quantity, unit or nutrient target that is typed recomputes the other figures, the grams label
 * and the OK button text.
 */
#include "nutrition/screens/LogFoodForm.h"
#include "ScriptedDialogs.h"
#include "base/Configurator.h"
#include "gui/ScreenDriver.h"
#include "nutrition/screens/EnergyPie.h"
#include "nutrition/screens/MenuDialogForms.h"
#include "widgets/HelpHook.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

class LogFoodFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        StartConfigurator();
        Configurator().SetMetricSystem(msMetric);
        Configurator().SetEnergySystem(eCalories);
    }
    void TearDown() override { StopConfigurator(); }
    ScriptedDialogs dialogs;

    // 20 g protein, no fat, 5 g carbohydrate, 100 kcal per 100 g; one unit "cup" of 240 g.
    static TWFoodItem quark() {
        TFoodItem f(QStringLiteral("Quark"));
        f.Energy = 100;
        f.Proteins = 20;
        f.Carbs = 5;
        f.Weights.push_back(TWeightItem(QStringLiteral("cup"), 240, 1));
        TWFoodItem w(f);
        // WIndex 0 picks the cup unit and WModifier 1 makes the serving one cup.
        w.WIndex = 0;
        w.WModifier = 1;
        w.WModifierString = QStringLiteral("1");
        return w;
    }
    // The second argument orders meals by time of day: a meal at 0.25 sorts before Breakfast at
    // 0.3.
    static TDaysMeals twoMeals() {
        TDaysMeals d;
        d.Meals.push_back(std::make_unique<TMeal>(QStringLiteral("Breakfast"), 0.3));
        d.Meals.push_back(std::make_unique<TMeal>(QStringLiteral("Lunch"), 0.5));
        return d;
    }
    static void press(QWidget* w, int key) {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
    // setText neither marks the field modified nor emits textEdited, so both are done by hand as a
    // user edit would.
    static void typeInto(QDialog& d, const char* name, const QString& text) {
        QLineEdit* e = Control<QLineEdit>(d, name);
        e->setText(text);
        e->setModified(true);
        Q_EMIT e->textEdited(text);
    }
    static QString text(QDialog& d, const char* name) {
        return Control<QLineEdit>(d, name)->text();
    }
};

} // namespace

TEST_F(LogFoodFormTest, QuantityUnitAndTargetDriveTheFigures) {
    TWFoodItem item = quark();
    TDaysMeals day = twoMeals();
    // Default meal index 1 makes Lunch the preselected meal.
    int defaultMeal = 1;
    TServingEdit edit(item, TServingMode::Log, &day, &defaultMeal);
    TFLogFood d(edit);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Log Quark"));
    EXPECT_EQ(HelpTopicOf(&d), 37);
    EXPECT_EQ(Control<QComboBox>(d, "mealCombo")->currentText(), QStringLiteral("Lunch"));
    QComboBox* unit = Control<QComboBox>(d, "unitCombo");
    EXPECT_EQ(unit->count(), 2); // cup, grams
    EXPECT_EQ(Control<QLabel>(d, "gramsLabel")->text(), QStringLiteral("240"));
    // One cup is 240 g, and protein at 20 g per 100 g gives 48 g.
    EXPECT_EQ(text(d, "proteinEdit"), QStringLiteral("48"));
    EXPECT_FALSE(Control<QLineEdit>(d, "fatEdit")->isEnabled()); // no fat in the food
    EXPECT_EQ(Control<QPushButton>(d, "okButton")->text(), QStringLiteral("Log 1 cup"));
    EXPECT_EQ(Control<TEnergyPie>(d, "servingPie")->SliceLabels(),
              QStringList({"Protein", "Carbs"}));

    // The mixed fraction "1 1/2" parses as 1.5 cups, which is 360 g.
    typeInto(d, "quantityEdit", QStringLiteral("1 1/2"));
    EXPECT_EQ(Control<QLabel>(d, "gramsLabel")->text(), QStringLiteral("360"));
    EXPECT_EQ(Control<QPushButton>(d, "okButton")->text(), QStringLiteral("Log 1 1/2 cup"));
    unit->setCurrentIndex(1);
    // Switching the unit keeps the quantity 1.5, now read as grams.
    EXPECT_EQ(Control<QLabel>(d, "gramsLabel")->text(), QStringLiteral("1.5"));

    // A protein target weighs the food in grams; Enter there does not press OK.
    typeInto(d, "proteinEdit", QStringLiteral("30"));
    // The result is set to -1 so that any accept or reject caused by Enter would show up.
    d.setResult(-1);
    press(Control<QLineEdit>(d, "proteinEdit"), Qt::Key_Return);
    EXPECT_EQ(d.result(), -1);
    EXPECT_EQ(text(d, "quantityEdit"), QStringLiteral("150"));
    EXPECT_EQ(unit->currentText(), QStringLiteral("grams"));
    EXPECT_EQ(text(d, "proteinEdit"), QStringLiteral("30"));
    EXPECT_TRUE(dialogs.shown.empty());

    // A refused target keeps its own field for correction.
    typeInto(d, "caloriesEdit", QStringLiteral("-5"));
    press(Control<QLineEdit>(d, "caloriesEdit"), Qt::Key_Return);
    EXPECT_EQ(dialogs.texts(), QStringList({"Invalid calories number"}));
    typeInto(d, "caloriesEdit", QStringLiteral("150"));
    press(Control<QLineEdit>(d, "caloriesEdit"), Qt::Key_Return);
    EXPECT_EQ(dialogs.texts().size(), 1);

    Click(d, "okButton");
    ASSERT_EQ(d.result(), QDialog::Accepted);
    ASSERT_TRUE(d.Result());
    ASSERT_EQ(day.Meals[1]->WFL.size(), 1u);
    // OK logs to Lunch with the modifier 150, the grams from the targets.
    EXPECT_DOUBLE_EQ(day.Meals[1]->WFL[0]->WModifier, 150);
}

TEST_F(LogFoodFormTest, InvalidQuantityStopsOkAndNewMealStaysAfterCancel) {
    TWFoodItem item = quark();
    TDaysMeals day = twoMeals();
    int defaultMeal = 0;
    TServingEdit edit(item, TServingMode::Log, &day, &defaultMeal);
    TFLogFood d(edit);
    int mealSignals = 0;
    QObject::connect(&d, &TFLogFood::MealsChanged, [&] { ++mealSignals; });

    // Zero is refused at OK: a message appears, the grams label is empty, and nothing is logged.
    typeInto(d, "quantityEdit", QStringLiteral("0"));
    d.setResult(-1);
    Click(d, "okButton");
    EXPECT_EQ(d.result(), -1);
    EXPECT_EQ(dialogs.texts(), QStringList({"Invalid serving size"}));
    EXPECT_TRUE(Control<QLabel>(d, "gramsLabel")->text().isEmpty());
    EXPECT_TRUE(day.Meals[0]->WFL.empty());

    ScreenScript script;
    script.then([](QDialog& m) {
        EXPECT_EQ(m.windowTitle(), QStringLiteral("New meal"));
        EXPECT_EQ(Control<QLineEdit>(m, "mealNameEdit")->text(), QStringLiteral("A new meal"));
        // A name of spaces only is refused, and its message is recorded after the meal dialog
        // closes.
        Type(m, "mealNameEdit", QStringLiteral("  "));
        m.setResult(-1);
        Click(m, "okButton");
        EXPECT_EQ(m.result(), -1); // refused
        Type(m, "mealNameEdit", QStringLiteral("Snack"));
        // The time 0.25 is earlier than Breakfast's 0.3, so Snack becomes Meals[0], and
        // MealsChanged fires once.
        Control<TTimeOfDay>(m, "mealTimeEdit")->SetDayTime(0.25);
        Click(m, "okButton");
    });
    Click(d, "newMealButton");
    EXPECT_TRUE(script.done());
    EXPECT_EQ(dialogs.last(), QStringLiteral("Please, specify a meal name"));
    EXPECT_EQ(mealSignals, 1);
    EXPECT_EQ(Control<QComboBox>(d, "mealCombo")->currentText(), QStringLiteral("Snack"));
    ASSERT_EQ(day.Meals.size(), 3u);
    EXPECT_EQ(day.Meals[0]->MealName, QStringLiteral("Snack")); // sorted by time
    // Cancelling the serving does not undo the meal that was added.
    Click(d, "cancelButton");
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_FALSE(d.Result());
    EXPECT_EQ(day.Meals.size(), 3u);
}

TEST_F(LogFoodFormTest, IngredientDialogHasNoMealsAndAnOkButton) {
    TWFoodItem item = quark();
    TServingEdit edit(item, TServingMode::Ingredient);
    TFLogFood d(edit);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Quark"));
    EXPECT_EQ(HelpTopicOf(&d), 36);
    EXPECT_FALSE(d.findChild<QComboBox*>(QStringLiteral("mealCombo")));
    EXPECT_EQ(Control<QPushButton>(d, "okButton")->text(), QStringLiteral("OK"));
    typeInto(d, "quantityEdit", QStringLiteral("2"));
    Click(d, "okButton");
    // In Ingredient mode, Result returns the passed item itself, with the quantity written into
    // its WModifier.
    EXPECT_EQ(d.Result(), &item);
    EXPECT_DOUBLE_EQ(item.WModifier, 2);
}
