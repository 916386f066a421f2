/*
 * Drives the localization options dialog against the live configurator. Each test starts from
 * known live values set in SetUp and builds the screen on a CI.DAT path in a temporary folder. It
 * finds controls by object name and checks what reaches the configurator, the file and the message
 * boxes. OK applies the choices and writes the file, while Cancel does neither. TearDown removes
 * any help handler a test installed before it stops the configurator.
 */
#include "startup/screens/InternationalOptions.h"
#include "ScriptedDialogs.h"
#include "TestSupport.h"
#include "widgets/HelpHook.h"
#include "storage/XMLUtil.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

namespace {

class InternationalOptionsTest : public ::testing::Test {
protected:
    // These live values differ from every choice the OK test makes, so each change it checks is
    // visible.
    void SetUp() override {
        StartConfigurator();
        TConfigurator& live = Configurator();
        live.SetMetricSystem(msMetric);
        live.SetTimeFormat(hr12);
        live.SetFloatingChar(QLatin1Char('.'));
        live.SetFirstDOW(Monday);
        live.SetEnergySystem(eCalories);
        // Nothing creates this file in advance; only OK on the screen writes it, which the Cancel
        // test relies on.
        path = dir.file(QStringLiteral("CI.DAT"));
    }
    void TearDown() override {
        SetHelpTopicHandler({});
        StopConfigurator();
    }
    template <typename T> static T* child(QWidget& w, const char* name) {
        // A missing child records a failure that names it; the pointer is returned either way.
        T* c = w.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }

    ScriptedDialogs dialogs;
    TempDataFolder dir;
    QString path;
};

TEST_F(InternationalOptionsTest, ShowsTheLiveValuesWithItsTexts) {
    // These are changed after SetUp, so the screen is shown to read the live values when it is
    // built rather than fixed defaults.
    Configurator().SetEnergySystem(eKJ);
    Configurator().SetFirstDOW(Sunday);
    TFInternationalOptions screen(path);
    EXPECT_EQ(screen.windowTitle(), QStringLiteral("Localization options"));
    EXPECT_TRUE(child<QRadioButton>(screen, "kilojoulesRadio")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(screen, "metricRadio")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(screen, "hour12Radio")->isChecked());
    EXPECT_TRUE(child<QRadioButton>(screen, "pointRadio")->isChecked());
    EXPECT_EQ(child<QComboBox>(screen, "firstDayCombo")->currentText(), QStringLiteral("Sunday"));

    QStringList texts;
    for (auto* box : screen.findChildren<QGroupBox*>())
        texts << box->title();
    // Every button must carry an object name, since the tests find controls only by name.
    for (auto* button : screen.findChildren<QAbstractButton*>()) {
        texts << button->text();
        EXPECT_FALSE(button->objectName().isEmpty()) << button->text().toStdString();
    }
    // The texts are compared exactly, spaces included.
    for (const char* t :
         {" I want to measure energy in: ", "Calories (kcal)", "Kilojoules (kj)",
          "  Measurement system  ", "US/Imperial (inch/lbs)", "Metric (cm/kg)", "  Time format  ",
          "12 hour format  (example: 08:34 PM)", "24 hour format  (example: 20:34)",
          "  Floating point character  ", "    First Day of Week    ", "OK", "Cancel", "Help"})
        EXPECT_TRUE(texts.contains(QString::fromLatin1(t))) << t;
}

TEST_F(InternationalOptionsTest, OKAppliesInOrderAndSavesTheAccountsFile) {
    QObject watcher;
    std::vector<QString> order;
    // Each subscriber records its setting's name, which captures the order in which OK notifies
    // them.
    Configurator().SubscribeFloating(&watcher, [&] { order.push_back("decimal"); });
    Configurator().SubscribeMetric(&watcher, [&] { order.push_back("metric"); });
    Configurator().SubscribeTime(&watcher, [&] { order.push_back("time"); });

    TFInternationalOptions screen(path);
    child<QRadioButton>(screen, "hour24Radio")->click();
    child<QRadioButton>(screen, "imperialRadio")->click();
    child<QRadioButton>(screen, "commaRadio")->click();
    child<QRadioButton>(screen, "kilojoulesRadio")->click();
    child<QComboBox>(screen, "firstDayCombo")->setCurrentIndex(Saturday);
    child<QPushButton>(screen, "okButton")->click();

    EXPECT_EQ(screen.result(), QDialog::Accepted);
    // The clicks went time, measurement, decimal, yet the notifications come decimal, metric,
    // time, so OK sets the order and the clicks do not.
    EXPECT_EQ(order, (std::vector<QString>{"decimal", "metric", "time"}));
    EXPECT_EQ(Configurator().EnergySystem(), eKJ);
    EXPECT_EQ(Configurator().FirstDOW(), Saturday);
    auto doc = LoadXMLFile(path, GetDataPassword());
    ASSERT_TRUE(doc);
    // The stored values are the comma, 1 for 24-hour time, 0 for US/Imperial, 5 for Saturday and 1
    // for kilojoules.
    EXPECT_EQ(doc->GetAttrS(QStringLiteral("FloatChar")), QStringLiteral(","));
    EXPECT_EQ(doc->GetAttrS(QStringLiteral("TimeFormat")), QStringLiteral("1"));
    EXPECT_EQ(doc->GetAttrS(QStringLiteral("MetricSystem")), QStringLiteral("0"));
    EXPECT_EQ(doc->GetAttrS(QStringLiteral("FirstDayOfWeek")), QStringLiteral("5"));
    EXPECT_EQ(doc->GetAttrS(QStringLiteral("EnergySystem")), QStringLiteral("1"));
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(InternationalOptionsTest, CancelChangesNothing) {
    TFInternationalOptions screen(path);
    child<QRadioButton>(screen, "commaRadio")->click();
    child<QRadioButton>(screen, "imperialRadio")->click();
    child<QPushButton>(screen, "cancelButton")->click();
    EXPECT_EQ(screen.result(), QDialog::Rejected);
    // Both clicked choices stay at their SetUp values, and no file appears.
    EXPECT_EQ(Configurator().FloatingChar(), QLatin1Char('.'));
    EXPECT_EQ(Configurator().MetricSystem(), msMetric);
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(InternationalOptionsTest, HelpOpensTopic75) {
    std::vector<int> topics;
    SetHelpTopicHandler([&](int topic) { topics.push_back(topic); });
    TFInternationalOptions screen(path);
    child<QPushButton>(screen, "helpButton")->click();
    EXPECT_EQ(topics, std::vector<int>{75});
}

TEST_F(InternationalOptionsTest, AFileThatCannotBeWrittenIsReported) {
    // The folder named missing does not exist, so writing the file fails.
    TFInternationalOptions screen(dir.file(QStringLiteral("missing/CI.DAT")));
    child<QRadioButton>(screen, "commaRadio")->click();
    child<QPushButton>(screen, "okButton")->click();
    // The choice still reaches the live configurator although the write fails; the failure shows
    // as a single error message.
    EXPECT_EQ(Configurator().FloatingChar(), QLatin1Char(','));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].kind, ScriptedDialogs::Error_);
    EXPECT_TRUE(dialogs.last().startsWith(QStringLiteral("The localization options could not")));
}

} // namespace
