/*
 * Tests the diet composition goals dialog for protein, fats and carbs. Each row is switched on and
 * filled through setRow, and Adopt is pressed. The tests check the refusal messages, the stored
 * goal list returned by GetLatestDietGoals, and how the goals round-trip through imperial and
 * kilojoule units when the dialog is reopened. markOpen sets the result to -1 first, so a result
 * that stays -1 proves a refused adoption neither accepted nor rejected the dialog.
 */
#include "energy/screens/DietGoalsForm.h"
#include "EnergyScreenFixture.h"
#include "widgets/HelpHook.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace {
class DietGoalsFormTest : public EnergyScreenTest {
protected:
    // Control names are built as prefix plus a suffix, so "protein" reaches proteinSwitch,
    // proteinQualifier, proteinQuantity and proteinMeasurement.
    static void setRow(QDialog& d, const char* prefix, int qualifier, const QString& quantity,
                       int measurement) {
        const QByteArray p(prefix);
        // Switch index 1 turns the row on and enables its quantity field; index 0 means no goal
        // for that nutrient.
        child<QComboBox>(d, (p + "Switch").constData())->setCurrentIndex(1);
        child<QComboBox>(d, (p + "Qualifier").constData())->setCurrentIndex(qualifier);
        type(d, (p + "Quantity").constData(), quantity);
        child<QComboBox>(d, (p + "Measurement").constData())->setCurrentIndex(measurement);
    }
};
} // namespace

TEST_F(DietGoalsFormTest, OpensWithoutGoalsAndChecksBeforeAdopting) {
    TFDietGoals d;
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Define my current dietary composition goals"));
    for (const char* name : {"proteinSwitch", "fatsSwitch", "carbsSwitch"})
        EXPECT_EQ(child<QComboBox>(d, name)->currentIndex(), 0) << name;
    EXPECT_EQ(child<QComboBox>(d, "proteinSwitch")->currentText(),
              QStringLiteral("No Protein Goals Set"));
    EXPECT_FALSE(child<QLineEdit>(d, "proteinQuantity")->isEnabled());
    EXPECT_EQ(child<QComboBox>(d, "proteinMeasurement")->currentText(),
              QStringLiteral("grams per kg"));
    EXPECT_EQ(child<QComboBox>(d, "fatsMeasurement")->currentText(),
              QStringLiteral("% of the calories"));
    EXPECT_EQ(child<QLineEdit>(d, "allowanceEdit")->text(), QStringLiteral("5"));
    int topic = 0;
    SetHelpTopicHandler([&](int t) { topic = t; });
    click(d, "helpButton");
    SetHelpTopicHandler({});
    EXPECT_EQ(topic, 76);

    // Measurement 3 is the percentage entry for every row, so the three quantities add up to 30 +
    // 40 + 40 = 110%.
    setRow(d, "protein", 0, QStringLiteral("30"), 3);
    EXPECT_TRUE(child<QLineEdit>(d, "proteinQuantity")->isEnabled());
    setRow(d, "fats", 2, QStringLiteral("40"), 3);
    setRow(d, "carbs", 1, QStringLiteral("40"), 3);
    // 10.5 lies outside the allowance range, so it is refused once the sum is fixed.
    type(d, "allowanceEdit", QStringLiteral("10.5"));
    markOpen(d);
    click(d, "adoptButton");
    EXPECT_EQ(dialogs.last(),
              QStringLiteral("The total sum of the percentages must be less than 100"));
    // Carbs at 30 bring the sum to exactly 100, which gets past the sum check; the next refusal is
    // the allowance.
    type(d, "carbsQuantity", QStringLiteral("30"));
    click(d, "adoptButton");
    EXPECT_EQ(dialogs.last(),
              QStringLiteral("Please provide a goal deviation allowance between 0% and 10%"));
    EXPECT_EQ(d.result(), -1);
    // Refused adoptions must leave no goals stored.
    EXPECT_EQ(GetLatestDietGoals(), nullptr);

    type(d, "allowanceEdit", QStringLiteral("10"));
    click(d, "adoptButton");
    EXPECT_EQ(d.result(), QDialog::Accepted);
    const TDietCompStat* g = GetLatestDietGoals();
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->DietCompList.size(), 3u);
    // Fats used qualifier index 2, which is stored as kAtMost.
    EXPECT_EQ(g->DietCompList[1].Qualifier, TDietConstraint::kAtMost);
    EXPECT_EQ(g->DietCompList[2].Quantity, 30);
    // The allowance is stored on every constraint, here on the carbs entry.
    EXPECT_EQ(g->DietCompList[2].ErrorAllowance, 10);
}

TEST_F(DietGoalsFormTest, ImperialAndKilojouleGoalsAreShownAndStoredInTheirUnits) {
    Configurator().SetMetricSystem(msUS_Imperial);
    // The units must be set before the dialog is built so its measurement lists use pounds and
    // kilojoules.
    Configurator().SetEnergySystem(eKJ);
    {
        TFDietGoals d;
        EXPECT_EQ(child<QComboBox>(d, "proteinMeasurement")->itemText(2),
                  QStringLiteral("grams per lbs"));
        EXPECT_EQ(child<QComboBox>(d, "carbsMeasurement")->itemText(3),
                  QStringLiteral("% of the kilojoules"));
        setRow(d, "protein", 1, QStringLiteral("1.5"), 2);
        // A negative quantity is refused with a message naming the nutrient.
        setRow(d, "fats", 0, QStringLiteral("-2"), 1);
        click(d, "adoptButton");
        EXPECT_EQ(dialogs.last(), QStringLiteral("Please enter a valid fats quantity"));
        type(d, "fatsQuantity", QStringLiteral("2092"));
        click(d, "adoptButton");
        // The block ends right after this, destroying the dialog before the stored goals are read.
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    const TDietCompStat* g = GetLatestDietGoals();
    ASSERT_NE(g, nullptr);
    // Carbs stayed switched off, so only two constraints are stored.
    ASSERT_EQ(g->DietCompList.size(), 2u);
    // 1.5 grams per lb is stored per kg as 1.5 × 2.2 = 3.3.
    EXPECT_NEAR(g->DietCompList[0].Quantity, 3.3, 1e-12);
    // 2092 kilojoules is stored in calories as 2092 / 4.184 = 500.
    EXPECT_NEAR(g->DietCompList[1].Quantity, 500, 1e-9);

    // Reopening converts the stored values back to the current units, so 1.5 and 2092 appear
    // again.
    TFDietGoals again;
    EXPECT_EQ(child<QComboBox>(again, "proteinSwitch")->currentIndex(), 1);
    EXPECT_EQ(child<QComboBox>(again, "proteinQualifier")->currentText(),
              QStringLiteral("exactly"));
    EXPECT_EQ(child<QLineEdit>(again, "proteinQuantity")->text(), QStringLiteral("1.5"));
    EXPECT_EQ(child<QLineEdit>(again, "fatsQuantity")->text(), QStringLiteral("2092"));
    EXPECT_EQ(child<QComboBox>(again, "fatsMeasurement")->currentText(),
              QStringLiteral("kilojoules"));
    EXPECT_FALSE(child<QLineEdit>(again, "carbsQuantity")->isEnabled());
}

TEST_F(DietGoalsFormTest, EnterAdoptsTheGoals) {
    TFDietGoals d;
    // The row is filled before the dialog is shown, and nothing is clicked afterwards.
    setRow(d, "protein", 0, QStringLiteral("1.5"), 2);
    d.show();
    markOpen(d);
    QLineEdit* quantity = child<QLineEdit>(d, "proteinQuantity");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Return in the quantity field alone must adopt the goals: no message box, the dialog
    // accepted, and goals stored.
    QCoreApplication::sendEvent(quantity, &enter);
    EXPECT_TRUE(dialogs.shown.empty()) << dialogs.texts().join('|').toStdString();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    ASSERT_NE(GetLatestDietGoals(), nullptr);
}
