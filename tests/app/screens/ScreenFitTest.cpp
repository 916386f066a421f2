// Every screen of the program against a 1280 x 720 desktop: its preferred size fits, and the
// title the window system gets is the screen's own (nothing appended).
#include "ScriptedDialogs.h"
#include "TestAccount.h"
#include "app/MainWindow.h"
#include "energy/screens/BmiForm.h"
#include "energy/screens/BodyCompositionForm.h"
#include "energy/screens/BodyweightLogForm.h"
#include "energy/screens/DietGoalsForm.h"
#include "energy/screens/EnergyExpenditureForm.h"
#include "energy/screens/LeanMassForm.h"
#include "energy/screens/PersonalInfoForm.h"
#include "energy/screens/SkinfoldForm.h"
#include "energy/screens/WaistBodyFatForm.h"
#include "energy/screens/WeightGoalsForm.h"
#include "exchange/screens/IEForm.h"
#include "startup/screens/AddUserForm.h"
#include "startup/screens/ExceptionForm.h"
#include "startup/screens/InternationalOptions.h"
#include "startup/screens/LoginForm.h"
#include "widgets/ScreenRunner.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>

namespace {
class ScreenFitTest : public LoggedInTest {
protected:
    ScriptedDialogs dialogs;
};

// Set HALVORA_SCREEN_GRABS to a folder to get a picture of every screen.
void grab(QWidget& w, const char* name) {
    const QString folder = qEnvironmentVariable("HALVORA_SCREEN_GRABS");
    if (!folder.isEmpty())
        w.grab().save(QDir(folder).filePath(QString::fromLatin1(name) + QStringLiteral(".png")));
}
} // namespace

TEST_F(ScreenFitTest, EveryScreenFitsAndKeepsItsOwnTitle) {
    const struct {
        const char* name;
        std::function<std::unique_ptr<QWidget>()> make;
        QString title;
    } screens[] = {
        {"main", [] { return std::make_unique<TFMainForm>(); },
         QStringLiteral("Halvora ") + QStringLiteral(HALVORA_VERSION)},
        {"setup", [] { return std::make_unique<TFAddUserForm>(); },
         QStringLiteral("Quick User Setup")},
        {"login", [] { return std::make_unique<TFLoginForm>(); }, QStringLiteral("Login...")},
        {"localization",
         [this] {
             return std::make_unique<TFInternationalOptions>(
                 user->FilePath(QStringLiteral("CI.DAT")));
         },
         QStringLiteral("Localization options")},
        {"report",
         [] {
             return std::make_unique<TFException>(QStringLiteral("bad sid10"),
                                                  QStringLiteral("TFBodyweightLog"));
         },
         QStringLiteral("Unexpected Program Behavior!")},
        {"bodyweight", [] { return std::make_unique<TFBodyweightLog>(Clock::Today()); },
         QStringLiteral("Log Bodyweight and Body Fat %")},
        {"weightgoals", [] { return std::make_unique<TFWeightGoals>(); },
         QStringLiteral("Set my bodyweight goals over a period of time")},
        {"dietgoals", [] { return std::make_unique<TFDietGoals>(); },
         QStringLiteral("Define my current dietary composition goals")},
        {"energy", [] { return std::make_unique<TFEnergyExpenditure>(); },
         QStringLiteral("Daily Energy Expenditure Calculations")},
        {"bmi", [] { return std::make_unique<TFBmi>(); },
         QStringLiteral("Body Mass Index Calculations")},
        {"leanmass", [] { return std::make_unique<TFLeanMass>(); },
         QStringLiteral("Lean Body Mass and Fat Mass Calculator")},
        {"composition", [] { return std::make_unique<TFBodyComposition>(); },
         QStringLiteral("Body Composition Analysis")},
        {"waist", [] { return std::make_unique<TFWaistBodyFat>(); },
         QStringLiteral("Estimate Body Fat %")},
        {"skinfold7", [] { return std::make_unique<TFSkinfold>(true); }, QString()},
        {"personal", [] { return std::make_unique<TFPI>(); },
         QStringLiteral("View/Change Personal Information")},
        {"importexport", [] { return std::make_unique<TIEForm>(); }, QString()},
    };
    // Nothing is appended to the titles for the window system.
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
    for (const auto& s : screens) {
        SCOPED_TRACE(s.name);
        const std::unique_ptr<QWidget> w = s.make();
        w->show();
        QCoreApplication::processEvents(); // the main window's activation runs here
        const QSize hint = w->sizeHint();
        EXPECT_LE(hint.width(), 1280);
        EXPECT_LE(hint.height(), 720);
        EXPECT_LE(w->frameGeometry().width(), 1280);
        EXPECT_LE(w->frameGeometry().height(), 720);
        ASSERT_NE(w->windowHandle(), nullptr);
        EXPECT_EQ(w->windowHandle()->title(), s.title.isNull() ? w->windowTitle() : s.title);
        grab(*w, s.name);
        w->hide();
    }
}

TEST_F(ScreenFitTest, ScreensOpenCentredOnTheMainWindow) {
    TFMainForm w;
    // Placed on its screen before it shows, so that the window manager does not move it later.
    EXPECT_TRUE(w.testAttribute(Qt::WA_Moved));
    EXPECT_TRUE(w.screen()->availableGeometry().contains(w.geometry().topLeft()));
    w.show();
    QCoreApplication::processEvents();
    w.resize(640, 480); // the test screen is small
    w.move(40, 30);
    QRect opened;
    SetScreenHook([&](QDialog& d) {
        opened = QRect(d.pos(), d.size());
        return int(QDialog::Rejected);
    });
    TFDietGoals goals(&w);
    ExecScreen(goals);
    SetScreenHook({});
    ASSERT_TRUE(opened.isValid());
    EXPECT_LE((opened.center() - w.frameGeometry().center()).manhattanLength(), 2);

    // Near the screen's edge the screen is kept whole.
    w.move(w.screen()->availableGeometry().topLeft());
    SetScreenHook([&](QDialog& d) {
        opened = d.frameGeometry();
        return int(QDialog::Rejected);
    });
    TFDietGoals again(&w);
    ExecScreen(again);
    SetScreenHook({});
    EXPECT_TRUE(w.screen()->availableGeometry().contains(opened));
}
