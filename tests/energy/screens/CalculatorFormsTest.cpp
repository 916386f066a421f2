/*
 * Drives the bodyweight calculator dialogs offscreen through their named controls: energy
 * expenditure, BMI, lean mass, two-person body composition, waist body fat and the three- and
 * seven-site skinfold forms. Each test fills fields, presses a button, and then reads result
 * fields, the text of the last scripted message box and where focus went. It also checks the help
 * topic each form reports and, for the comparison form, the series and colours of its chart. The
 * helpers come from the shared energy-screen fixture, which logs in Ada with metric units and
 * calories before each test.
 */
#include "EnergyScreenFixture.h"
#include "energy/BodyCalculators.h"
#include "energy/screens/BmiForm.h"
#include "energy/screens/BodyCompositionForm.h"
#include "energy/screens/EnergyExpenditureForm.h"
#include "energy/screens/LeanMassForm.h"
#include "energy/screens/SkinfoldForm.h"
#include "energy/screens/WaistBodyFatForm.h"

#include "widgets/HelpHook.h"

#include <QApplication>
#include <QBarSet>
#include <QChartView>
#include <QComboBox>
#include <QHorizontalStackedBarSeries>
#include <QLabel>
#include <QPushButton>

namespace {
// The dialog's focus went to the named control (or inside it): offscreen windows are never
// active, so the dialog's own record of its focus child is what counts.
bool focusedOn(QDialog& d, const char* name) {
    QWidget* target = Control<QWidget>(d, name);
    QWidget* f = d.focusWidget();
    // A null focus widget or a name that finds no control gives false; matching a descendant lets
    // an editable combo pass, since its typing goes to an inner line edit.
    return f && target && (f == target || target->isAncestorOf(f));
}

class CalculatorFormsTest : public EnergyScreenTest {
protected:
    static QString field(QDialog& d, const char* name) { return child<QLineEdit>(d, name)->text(); }
    static void grab(QWidget& w, const char* file) {
        // Screenshots are written only when HALVORA_GRAB is set, and its value is used as the
        // output directory.
        if (!qEnvironmentVariableIsSet("HALVORA_GRAB"))
            return;
        // Pending events are handled first so the saved image shows the latest layout and text.
        QCoreApplication::processEvents();
        w.grab().save(qEnvironmentVariable("HALVORA_GRAB") + QLatin1Char('/') +
                      QLatin1String(file));
    }
    // The help topic of a screen, by its button and its property.
    static int helpOf(QDialog& d) {
        int topic = 0;
        // The handler records the topic the help button reports and is cleared again so it does
        // not leak into later tests; if the click never calls it, 0 is returned.
        SetHelpTopicHandler([&](int t) { topic = t; });
        click(d, "helpButton");
        SetHelpTopicHandler({});
        // The button's topic must also equal the dialog's helpTopic property, so the two cannot
        // drift apart.
        EXPECT_EQ(d.property("helpTopic").toInt(), topic);
        return topic;
    }
};
} // namespace

TEST_F(CalculatorFormsTest, EnergyExpenditure) {
    TFEnergyExpenditure d;
    d.show();
    EXPECT_EQ(helpOf(d), 60);
    // Ada's defaults: 60 kg, 165 cm, 35 years, female.
    EXPECT_EQ(child<TWeightEdit>(d, "weightEdit")->Edit()->text(), QStringLiteral("60"));
    EXPECT_EQ(field(d, "heightCmEdit"), QStringLiteral("165"));
    EXPECT_EQ(field(d, "ageEdit"), QStringLiteral("35"));
    EXPECT_EQ(child<QComboBox>(d, "sexCombo")->currentText(), QStringLiteral("Female"));
    EXPECT_TRUE(child<QPushButton>(d, "calculateButton")->isDefault());

    typeWeight(d, "weightEdit", QStringLiteral("80"));
    type(d, "heightCmEdit", QStringLiteral("180"));
    type(d, "ageEdit", QStringLiteral("30"));
    child<QComboBox>(d, "sexCombo")->setCurrentIndex(0);
    click(d, "calculateButton");
    // No message box may appear for valid input; on failure the last message text is printed to
    // show why.
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.last().toStdString();
    EXPECT_EQ(field(d, "rmrResult"), QStringLiteral("1782"));
    EXPECT_EQ(field(d, "tdeeResult"), QStringLiteral("2761"));
    grab(d, "calc-energy.png");

    // 150 is not a usable body fat percentage, so the calculation is refused and focus is sent
    // back to the combo.
    child<QComboBox>(d, "bodyFatCombo")->setEditText(QStringLiteral("150"));
    click(d, "calculateButton");
    EXPECT_EQ(
        dialogs.last(),
        QStringLiteral("Please, enter a valid body fat percentage or select \"I don't know\""));
    EXPECT_TRUE(focusedOn(d, "bodyFatCombo"));
    // An emptied height is refused the same way, with focus sent to the height field.
    type(d, "heightCmEdit", QString());
    click(d, "calculateButton");
    EXPECT_EQ(dialogs.last(), QStringLiteral("Please, enter height"));
    EXPECT_TRUE(focusedOn(d, "heightCmEdit"));
    // OK closes the form as accepted even after the refusals above.
    click(d, "okButton");
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

TEST_F(CalculatorFormsTest, BmiInFeetAndInches) {
    // The unit system is switched before the form is built, so the form opens with feet and inches
    // fields.
    Configurator().SetMetricSystem(msUS_Imperial);
    TFBmi d;
    d.show();
    EXPECT_EQ(helpOf(d), 62);
    // Ada's 165 cm is 64.96 inches, shown as 5 ft plus 4.96 in.
    EXPECT_EQ(field(d, "heightFtEdit"), QStringLiteral("5"));
    EXPECT_EQ(field(d, "heightInEdit"), QStringLiteral("4.96"));
    typeWeight(d, "weightEdit", QStringLiteral("176"));
    // Only the inches change, so the height becomes 5 ft 11 in.
    type(d, "heightInEdit", QStringLiteral("11"));
    click(d, "calculateButton");
    EXPECT_EQ(field(d, "bmiResult"), QStringLiteral("24.6"));
    grab(d, "calc-bmi.png");
    // Text that is not a number in the inches field is refused, and focus goes to that field.
    type(d, "heightInEdit", QStringLiteral("x"));
    click(d, "calculateButton");
    EXPECT_EQ(dialogs.last(),
              QStringLiteral("You have entered an invalid height in the inches field"));
    EXPECT_TRUE(focusedOn(d, "heightInEdit"));
}

TEST_F(CalculatorFormsTest, LeanMassAndComparison) {
    TFLeanMass lean;
    lean.show();
    EXPECT_EQ(helpOf(lean), 63);
    // With Ada's 60 kg, 25% fat gives 15 kg of fat mass and 45 kg of lean mass.
    type(lean, "bodyFatEdit", QStringLiteral("25"));
    click(lean, "calculateButton");
    EXPECT_EQ(field(lean, "leanMassResult"), QStringLiteral("45"));
    EXPECT_EQ(field(lean, "fatMassResult"), QStringLiteral("15"));
    type(lean, "bodyFatEdit", QStringLiteral("50.5"));
    click(lean, "calculateButton");
    // 50.5% is refused.
    EXPECT_EQ(dialogs.last(), QStringLiteral("Please, enter a valid body fat percentage"));
    grab(lean, "calc-lean.png");

    TFBodyComposition cmp;
    cmp.show();
    EXPECT_EQ(helpOf(cmp), 64);
    // 80 kg at 20% is 64 lean and 16 fat; 70 kg at 10% is 63 lean and 7 fat; so #1 has 1 kg more
    // lean and 9 kg more fat.
    typeWeight(cmp, "weight1Edit", QStringLiteral("80"));
    type(cmp, "bodyFat1Edit", QStringLiteral("20"));
    typeWeight(cmp, "weight2Edit", QStringLiteral("70"));
    type(cmp, "bodyFat2Edit", QStringLiteral("10"));
    click(cmp, "compareButton");
    EXPECT_EQ(child<QLabel>(cmp, "comparisonText")->text(),
              QStringLiteral("Bodyweight #1 has 1 kg Lean Body Mass more and 9 kg Fat Mass more "
                             "than Bodyweight #2"));
    QList<QAbstractSeries*> all =
        cmp.findChild<QChartView*>(QStringLiteral("compositionChart"))->chart()->series();
    ASSERT_EQ(all.size(), 1);
    // The cast relies on the single series being the stacked bar series that the form draws.
    auto* series = static_cast<QHorizontalStackedBarSeries*>(all.first());
    ASSERT_EQ(series->count(), 2);
    EXPECT_EQ(series->barSets()[0]->color(), QColor(0x00, 0x00, 0xFF));
    EXPECT_EQ(series->barSets()[1]->color(), QColor(0xFF, 0x00, 0x00));
    EXPECT_DOUBLE_EQ(series->barSets()[0]->at(3), 64); // LBM #1, drawn at the top
    grab(cmp, "calc-compare.png");
    // 0.5% in the second person's field is refused, and focus returns to that field.
    type(cmp, "bodyFat2Edit", QStringLiteral("0.5"));
    click(cmp, "compareButton");
    EXPECT_TRUE(focusedOn(cmp, "bodyFat2Edit"));
}

TEST_F(CalculatorFormsTest, BodyFatFromWaistAndSkinfolds) {
    TFWaistBodyFat waist;
    waist.show();
    EXPECT_EQ(helpOf(waist), 67);
    typeWeight(waist, "weightEdit", QStringLiteral("80"));
    child<QComboBox>(waist, "sexCombo")->setCurrentIndex(0);
    // setText resets the line edit's modified flag, so the flag is raised again to match what
    // typing leaves.
    child<TDistEdit>(waist, "waistEdit")->Edit()->setText(QStringLiteral("90"));
    child<TDistEdit>(waist, "waistEdit")->Edit()->setModified(true);
    click(waist, "calculateButton");
    EXPECT_EQ(field(waist, "bodyFatResult"), QStringLiteral("19.4"));
    child<TDistEdit>(waist, "waistEdit")->Edit()->setText(QStringLiteral("20"));
    child<TDistEdit>(waist, "waistEdit")->Edit()->setModified(true);
    click(waist, "calculateButton");
    // A 20 cm waist works out to a negative body fat; the form reports it and clears the result
    // instead of showing it.
    EXPECT_EQ(dialogs.last(), NegativeBodyFatMessage());
    EXPECT_TRUE(field(waist, "bodyFatResult").isEmpty());
    grab(waist, "calc-waist.png");

    // false builds the three-site form and true the seven-site one, each with its own help topic.
    TFSkinfold three(false);
    three.show();
    EXPECT_EQ(helpOf(three), 65);
    // The first site's label follows the sex combo: Triceps at the default and Chest at index 0.
    EXPECT_EQ(child<QLabel>(three, "skinfold1Label")->text(), QStringLiteral("Triceps:"));
    child<QComboBox>(three, "sexCombo")->setCurrentIndex(0);
    EXPECT_EQ(child<QLabel>(three, "skinfold1Label")->text(), QStringLiteral("Chest:"));
    child<QComboBox>(three, "sexCombo")->setCurrentIndex(1);
    type(three, "ageEdit", QStringLiteral("30"));
    type(three, "skinfold1Edit", QStringLiteral("15"));
    type(three, "skinfold2Edit", QStringLiteral("20"));
    type(three, "skinfold3Edit", QStringLiteral("25"));
    click(three, "calculateButton");
    EXPECT_EQ(field(three, "bodyFatResult"), QStringLiteral("23.5"));
    // A negative skinfold is refused, with focus on the offending field.
    type(three, "skinfold2Edit", QStringLiteral("-1"));
    click(three, "calculateButton");
    EXPECT_EQ(dialogs.last(), QStringLiteral("Enter a valid skinfold measurement"));
    EXPECT_TRUE(focusedOn(three, "skinfold2Edit"));
    grab(three, "calc-skinfold3.png");

    TFSkinfold seven(true);
    seven.show();
    EXPECT_EQ(helpOf(seven), 66);
    EXPECT_EQ(child<QLabel>(seven, "skinfold7Label")->text(), QStringLiteral("Thigh:"));
    grab(seven, "calc-skinfold7.png");
}
