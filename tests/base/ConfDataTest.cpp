/*
 * Tests how TConfigData reads and writes the encrypted CI.DAT document. Reading applies five
 * values to the global Configurator one at a time in a fixed order. Writing keeps that order, and
 * while it lives the object follows live changes. A missing EnergySystem reads as calories, any
 * other missing attribute or an unreadable file throws and leaves the live values alone, and
 * damaged values fall back to the first choice. ApplyLocalizationChoice applies its values in a
 * different order, saves them, and the next read restores them.
 */
#include "base/ConfData.h"
#include "TestSupport.h"
#include "storage/Errors.h"
#include "storage/XMLUtil.h"

#include <QObject>
#include <gtest/gtest.h>

namespace {

class ConfDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Started before any helper calls Configurator(), and stopped in TearDown, so each test
        // begins with a fresh configurator.
        StartConfigurator();
        path = dir.file(QStringLiteral("CI.DAT"));
    }
    void TearDown() override { StopConfigurator(); }

    // Writes a CI.DAT with the given attributes, in order.
    void writeConfig(const std::vector<std::pair<QString, QString>>& attrs,
                     const QString& root = QStringLiteral("ConfigInfo")) {
        // Attributes are added in the order given, and the root name can be changed so a test can
        // write a document that belongs to another file.
        XMLNode node(root);
        for (const auto& [key, value] : attrs)
            node.AddAttr(key, value);
        SaveXMLFile(node, path, GetDataPassword());
    }
    static std::vector<std::pair<QString, QString>> fullAttrs() {
        return {{QStringLiteral("MetricSystem"), QStringLiteral("0")},
                {QStringLiteral("TimeFormat"), QStringLiteral("0")},
                {QStringLiteral("FloatChar"), QStringLiteral(",")},
                {QStringLiteral("FirstDayOfWeek"), QStringLiteral("6")},
                {QStringLiteral("EnergySystem"), QStringLiteral("1")}};
    }
    // The live values as one line, recorded by an all-changes subscriber.
    static std::string snapshot() {
        const TConfigurator& c = Configurator();
        // For example metric 0, 24-hour time, '.', Monday and calories print as "m0 t1 f. d0 e0";
        // one line is recorded for each notification.
        return QStringLiteral("m%1 t%2 f%3 d%4 e%5")
            .arg(c.MetricSystem())
            .arg(c.TimeFormat())
            .arg(c.FloatingChar())
            .arg(c.FirstDOW())
            .arg(c.EnergySystem())
            .toStdString();
    }
    // Sets all five live values, one setter each, in the order metric system, time format, decimal
    // character, first day and energy system.
    void setLive(TMetricSystem m, TTimeFormat t, QChar f, TWeekDays d, TEnergySystem e) {
        Configurator().SetMetricSystem(m);
        Configurator().SetTimeFormat(t);
        Configurator().SetFloatingChar(f);
        Configurator().SetFirstDOW(d);
        Configurator().SetEnergySystem(e);
    }

    TempDataFolder dir;
    QString path;
};

TEST_F(ConfDataTest, WritesTheFiveAttributesInOrder) {
    setLive(msUS_Imperial, hr12, QLatin1Char(','), Wednesday, eKJ);
    // Built with no path, the object takes the live values, so the file holds exactly what setLive
    // applied.
    TConfigData().SaveToXML(path);
    auto doc = LoadXMLFile(path, GetDataPassword());
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->Name, QStringLiteral("ConfigInfo"));
    QStringList written;
    for (const XMLAttr& a : doc->Attrs)
        written << a.Key + QLatin1Char('=') + a.Value;
    // By these pairs, US Imperial is written as 0, 12-hour time as 0, Wednesday as 2 and
    // kilojoules as 1.
    EXPECT_EQ(written, QStringList({"MetricSystem=0", "TimeFormat=0", "FloatChar=,",
                                    "FirstDayOfWeek=2", "EnergySystem=1"}));
}

TEST_F(ConfDataTest, ReadingAppliesTheValuesInTheLoginOrder) {
    setLive(msMetric, hr24, QLatin1Char('.'), Monday, eCalories);
    writeConfig(fullAttrs());
    QObject watcher;
    std::vector<std::string> seen;
    Configurator().SubscribeAll(&watcher, [&] { seen.push_back(snapshot()); });
    TConfigData data(path);
    // One line per attribute, in file order. Starting from "m1 t1 f. d0 e0", the file's 0, 0, ",",
    // 6 and 1 change the metric system, time format, decimal character, first day and energy
    // system, one step each.
    EXPECT_EQ(seen, (std::vector<std::string>{"m0 t1 f. d0 e0", "m0 t0 f. d0 e0", "m0 t0 f, d0 e0",
                                              "m0 t0 f, d6 e0", "m0 t0 f, d6 e1"}));
    EXPECT_EQ(data.FloatChar, QLatin1Char(','));
    // The file's day 6 reads back as Sunday.
    EXPECT_EQ(data.FirstDOW, Sunday);
}

TEST_F(ConfDataTest, FollowsTheLiveValuesWhileItLives) {
    auto data = std::make_unique<TConfigData>();
    Configurator().SetFloatingChar(QLatin1Char(','));
    Configurator().SetFirstDOW(Thursday);
    EXPECT_EQ(data->FloatChar, QLatin1Char(','));
    EXPECT_EQ(data->FirstDOW, Thursday);
    // After the object is destroyed, a live change must still go through without reaching it.
    data.reset();
    Configurator().SetFloatingChar(QLatin1Char('.')); // nobody left to call
    EXPECT_EQ(Configurator().FloatingChar(), QLatin1Char('.'));
}

TEST_F(ConfDataTest, AFileWithoutEnergySystemMeansCalories) {
    Configurator().SetEnergySystem(eKJ);
    auto attrs = fullAttrs();
    // EnergySystem is the last attribute in fullAttrs, so pop_back drops only it.
    attrs.pop_back();
    writeConfig(attrs);
    TConfigData data(path);
    EXPECT_EQ(data.EnergySystem, eCalories);
    EXPECT_EQ(Configurator().EnergySystem(), eCalories);
}

TEST_F(ConfDataTest, EveryOtherAttributeIsRequired) {
    // Only the first four attributes are tried; EnergySystem is optional, as the test before
    // shows.
    for (int missing = 0; missing < 4; ++missing) {
        auto attrs = fullAttrs();
        SCOPED_TRACE(attrs[missing].first.toStdString());
        attrs.erase(attrs.begin() + missing);
        writeConfig(attrs);
        EXPECT_THROW(TConfigData data(path), EInvalidXMLFile);
    }
}

TEST_F(ConfDataTest, UnreadableFilesRefuseTheLogin) {
    setLive(msMetric, hr24, QLatin1Char('.'), Monday, eCalories);
    EXPECT_THROW(TConfigData data(path), EHalvoraError); // missing
    WriteFileBytes(path, QByteArray(40, 'x'));
    EXPECT_THROW(TConfigData data(path), EHalvoraError); // not a scrambled document
    writeConfig(fullAttrs(), QStringLiteral("LoginInformation"));
    EXPECT_THROW(TConfigData data(path), EInvalidXMLFile); // another file's document
    // After three failed reads the live decimal character is still the one setLive applied.
    EXPECT_EQ(Configurator().FloatingChar(), QLatin1Char('.'));
}

TEST_F(ConfDataTest, DamagedValuesReadAsTheFirstChoice) {
    // Out-of-range numbers, a non-numeric day and a digit as the decimal character are each mapped
    // to the first choice of their value.
    writeConfig({{QStringLiteral("MetricSystem"), QStringLiteral("7")},
                 {QStringLiteral("TimeFormat"), QStringLiteral("-1")},
                 {QStringLiteral("FloatChar"), QStringLiteral("7")},
                 {QStringLiteral("FirstDayOfWeek"), QStringLiteral("junk")},
                 {QStringLiteral("EnergySystem"), QStringLiteral("2")}});
    TConfigData data(path);
    EXPECT_EQ(data.MetricSystem, msUS_Imperial);
    EXPECT_EQ(data.TimeFormat, hr12);
    EXPECT_EQ(data.FloatChar, QLatin1Char('.'));
    EXPECT_EQ(data.FirstDOW, Monday);
    EXPECT_EQ(data.EnergySystem, eCalories);
}

TEST_F(ConfDataTest, TheOptionsChoiceIsAppliedInOrderSavedAndRestoredAtTheNextLogin) {
    setLive(msMetric, hr12, QLatin1Char('.'), Monday, eCalories);
    // Alive during the choice, as a logged-in account's copy would be, so it is subscribed while
    // the choice is applied.
    TConfigData account; // the logged-in account's copy
    QObject watcher;
    std::vector<std::string> seen;
    Configurator().SubscribeAll(&watcher, [&] { seen.push_back(snapshot()); });

    TLocalizationChoice choice;
    choice.FloatChar = QLatin1Char(',');
    choice.MetricSystem = msUS_Imperial;
    choice.TimeFormat = hr24;
    choice.EnergySystem = eKJ;
    choice.FirstDOW = Sunday;
    ApplyLocalizationChoice(choice, path);
    // The order here differs from the login order: decimal character, metric system, time format,
    // energy system, then first day, one notification each, starting from "m1 t0 f. d0 e0".
    EXPECT_EQ(seen, (std::vector<std::string>{"m1 t0 f, d0 e0", "m0 t0 f, d0 e0", "m0 t1 f, d0 e0",
                                              "m0 t1 f, d0 e1", "m0 t1 f, d6 e1"}));
    auto doc = LoadXMLFile(path, GetDataPassword());
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->GetAttrS(QStringLiteral("FloatChar")), QStringLiteral(","));
    // 24-hour time is saved as "1".
    EXPECT_EQ(doc->GetAttrS(QStringLiteral("TimeFormat")), QStringLiteral("1"));

    // Log off, something else changes the live values, log in again.
    setLive(msMetric, hr12, QLatin1Char('.'), Monday, eCalories);
    // Reading the saved file again brings all five chosen values back into the live configurator,
    // overwriting what setLive applied.
    TConfigData again(path);
    EXPECT_EQ(Configurator().FloatingChar(), QLatin1Char(','));
    EXPECT_EQ(Configurator().TimeFormat(), hr24);
    EXPECT_EQ(Configurator().MetricSystem(), msUS_Imperial);
    EXPECT_EQ(Configurator().EnergySystem(), eKJ);
    EXPECT_EQ(Configurator().FirstDOW(), Sunday);
}

} // namespace
