// The food log's side panels follow what is logged, and Print... shows the shown document's
// report.
#include "nutrition/screens/FoodLogPanelsView.h"
#include "../SmallFoodTree.h"
#include "ScriptedDialogs.h"
#include "TestAccount.h"
#include "base/Configurator.h"
#include "gui/ScreenDriver.h"
#include "nutrition/FoodDatabase.h"
#include "nutrition/FoodLogSession.h"
#include "nutrition/Menus.h"
#include "nutrition/screens/FoodLogForm.h"
#include "reports/screens/ShowReportForm.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTextBrowser>

namespace {

class FoodLogPanelsViewTest : public LoggedInTest {
protected:
    ScriptedDialogs dialogs;
    const double today = DateToDays(QDate(2025, 6, 15));

    void SetUp() override {
        LoggedInTest::SetUp();
        Configurator().SetMetricSystem(msMetric);
        Configurator().SetEnergySystem(eCalories);
        LoadSmallFoodTree(dir.path());
        ClearFoodLogClipboard();
    }
    void TearDown() override {
        FreeSavedMenus();
        FreeFoodDatabase();
        LoggedInTest::TearDown();
    }
    // Returns the text of the named label, so panel checks compare plain strings.
    static QString label(QDialog& d, const char* name) {
        return Control<QLabel>(d, name)->text();
    }
};

} // namespace

TEST_F(FoodLogPanelsViewTest, PanelsFollowTheLogAndPrintShowsItsReport) {
    TFFoodLogForm d(today);
    ASSERT_TRUE(d.Opened());
    // Before anything is logged the eaten panel shows "N/R", and the date panel shows the log's
    // day.
    EXPECT_EQ(label(d, "panelEaten"), "N/R");
    EXPECT_EQ(label(d, "panelDate"), "15 Jun 2025");

    Type(d, "searchEdit", QStringLiteral("banana"));
    Click(d, "findButton");
    Control<QTableView>(d, "foodList")->selectRow(0);
    ScreenScript script;
    script.then([](QDialog& l) {
        QLineEdit* q = Control<QLineEdit>(l, "quantityEdit");
        q->setText(QStringLiteral("2"));
        Q_EMIT q->textEdited(QStringLiteral("2"));
        Click(l, "okButton");
    });
    Click(d, "logButton");
    // The panel shows the same 214 kcal for two medium bananas as the log row.
    EXPECT_EQ(label(d, "panelEaten"), "214");
    EXPECT_EQ(label(d, "panelGrams_protein"), "3 gr");

    // A settings change recomputes the panels.
    Configurator().SetEnergySystem(eKJ);
    EXPECT_EQ(label(d, "panelEaten"), "894");
    // Calories are restored so that the report and the rest of the test see the fixture's setting.
    Configurator().SetEnergySystem(eCalories);

    QString shown;
    // The step keeps the report's plain text for the checks below, then rejects the report dialog
    // so the script can finish.
    script.then([&shown](QDialog& r) {
        EXPECT_EQ(r.windowTitle(), "Report");
        shown = Control<QTextBrowser>(r, "reportBrowser")->toPlainText();
        r.reject();
    });
    // Print on the shown document, the day's log, opens its report with the date written out and
    // the logged food.
    Control<QAction>(d, "printAction")->trigger();
    EXPECT_TRUE(script.done());
    EXPECT_TRUE(shown.contains("Food Log for 15 June 2025")) << shown.toStdString();
    EXPECT_TRUE(shown.contains("Banana"));
    d.reject();
}
