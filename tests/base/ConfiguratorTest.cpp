/*
 * Tests the live settings object reached through Configurator(): the defaults it takes from the
 * locale, the order in which change callbacks fire, and its start/stop lifetime. The fixture
 * starts the object before each test and stops it afterwards. Subscriptions are keyed by a QObject
 * owner, and the fixture keeps those owners alive. Each callback appends its name to calls, so a
 * test compares that vector to see which lists fired and in what order.
 */
#include "base/Configurator.h"
#include "storage/Errors.h"

#include <QLocale>
#include <QObject>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Starts the live settings under a chosen default locale and stops them afterwards.
class ConfiguratorTest : public ::testing::Test {
protected:
    void SetUp() override { StartConfigurator(); }
    void TearDown() override {
        StopConfigurator();
        // QLocale::setDefault is process-global, so resetting it here keeps the last locale set by
        // DefaultsComeFromTheLocale from reaching later tests.
        QLocale::setDefault(QLocale::system());
    }
    // Subscribes a named recorder to a list; the owner lives as long as the fixture or less.
    QObject* owner() {
        // Owners stay in fOwners until the fixture itself is destroyed, which is after TearDown
        // has stopped the settings, so none dies during a test unless the test destroys it.
        fOwners.push_back(std::make_unique<QObject>());
        return fOwners.back().get();
    }
    TConfigCallback record(const char* name) {
        // The lambda keeps the name pointer; every caller passes a string literal, so the pointer
        // stays valid for the whole test.
        return [this, name] {
            calls.push_back(name);
        };
    }
    // all1 is subscribed before the specific lists and all2 after them, so a test sees two things:
    // the specific list fires before the all list, and each list keeps subscription order.
    void subscribeEverywhere() {
        Configurator().SubscribeAll(owner(), record("all1"));
        Configurator().SubscribeMetric(owner(), record("metric"));
        Configurator().SubscribeFloating(owner(), record("floating"));
        Configurator().SubscribeTime(owner(), record("time"));
        Configurator().SubscribeAll(owner(), record("all2"));
    }

    // Names in the order the callbacks fired; tests clear it between steps.
    std::vector<std::string> calls;
    std::vector<std::unique_ptr<QObject>> fOwners;
};

using Calls = std::vector<std::string>;

TEST_F(ConfiguratorTest, DefaultsComeFromTheLocale) {
    struct Case {
        QLocale locale;
        TMetricSystem metric;
        TTimeFormat time;
        TWeekDays firstDay;
    };
    // Each row pairs a locale with the measurement system, clock format and first weekday expected
    // from it; the United Kingdom row expects imperial units together with a 24-hour clock.
    const Case cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), msUS_Imperial, hr12, Sunday},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), msUS_Imperial, hr24, Monday},
        {QLocale(QLocale::German, QLocale::Germany), msMetric, hr24, Monday},
        {QLocale(QLocale::Arabic, QLocale::Egypt), msMetric, hr12, Saturday},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        QLocale::setDefault(c.locale);
        // Started again with no stop in between, so each row also expects a second start to
        // rebuild the defaults from the current default locale.
        StartConfigurator();
        EXPECT_EQ(Configurator().MetricSystem(), c.metric);
        EXPECT_EQ(Configurator().TimeFormat(), c.time);
        EXPECT_EQ(Configurator().FirstDOW(), c.firstDay);
        // The decimal character and the energy unit do not follow the locale: a point and calories
        // in every row, German included.
        EXPECT_EQ(Configurator().FloatingChar(), QLatin1Char('.'));
        EXPECT_EQ(Configurator().EnergySystem(), eCalories);
    }
}

TEST_F(ConfiguratorTest, EachSetterNotifiesItsOwnListThenAllChanges) {
    subscribeEverywhere();
    Configurator().SetFloatingChar(QLatin1Char(','));
    EXPECT_EQ(calls, (Calls{"floating", "all1", "all2"}));

    calls.clear();
    // Picks the system that differs from the current one, because setting an equal value notifies
    // nobody.
    const TMetricSystem other =
        Configurator().MetricSystem() == msMetric ? msUS_Imperial : msMetric;
    Configurator().SetMetricSystem(other);
    EXPECT_EQ(calls, (Calls{"metric", "all1", "all2"}));

    calls.clear();
    Configurator().SetTimeFormat(Configurator().TimeFormat() == hr12 ? hr24 : hr12);
    EXPECT_EQ(calls, (Calls{"time", "all1", "all2"}));

    calls.clear();
    Configurator().SetFirstDOW(Configurator().FirstDOW() == Friday ? Sunday : Friday);
    Configurator().SetEnergySystem(eKJ);
    // The first weekday and the energy unit have no list of their own, so each of these setters
    // fires only the all list, giving all1, all2 twice.
    EXPECT_EQ(calls, (Calls{"all1", "all2", "all1", "all2"}));
}

TEST_F(ConfiguratorTest, AnEqualValueNotifiesNobody) {
    subscribeEverywhere();
    TConfigurator& live = Configurator();
    // Setting each value to what it already holds must notify neither the specific lists nor the
    // all list.
    live.SetMetricSystem(live.MetricSystem());
    live.SetFloatingChar(live.FloatingChar());
    live.SetTimeFormat(live.TimeFormat());
    live.SetFirstDOW(live.FirstDOW());
    live.SetEnergySystem(live.EnergySystem());
    EXPECT_TRUE(calls.empty());
}

TEST_F(ConfiguratorTest, UnsubscribeRemovesOnlyThatOwnerFromThatList) {
    QObject* a = owner();
    QObject* b = owner();
    Configurator().SubscribeFloating(a, record("a"));
    Configurator().SubscribeFloating(b, record("b"));
    Configurator().SubscribeAll(a, record("a-all"));
    // Removing a from the floating list leaves its all-list subscription, so a-all still fires
    // after b.
    Configurator().UnsubscribeFloating(a);
    Configurator().SetFloatingChar(QLatin1Char(','));
    EXPECT_EQ(calls, (Calls{"b", "a-all"}));
}

TEST_F(ConfiguratorTest, ADestroyedOwnerIsNeverCalled) {
    auto doomed = std::make_unique<QObject>();
    Configurator().SubscribeFloating(doomed.get(), record("doomed"));
    Configurator().SubscribeFloating(owner(), record("kept"));
    // The owner is destroyed while still subscribed; the live object is expected to skip its
    // callback instead of calling into a destroyed owner.
    doomed.reset(); // no unsubscribe
    Configurator().SetFloatingChar(QLatin1Char(','));
    EXPECT_EQ(calls, (Calls{"kept"}));
}

TEST_F(ConfiguratorTest, AHandlerMayDestroyALaterSubscriber) {
    auto victim = std::make_unique<QObject>();
    Configurator().SubscribeFloating(owner(), [&] {
        calls.push_back("killer");
        // Destroying the owner of a later subscriber from inside a handler must stop that
        // subscriber from being called in the same round of notifications.
        victim.reset();
    });
    Configurator().SubscribeFloating(victim.get(), record("victim"));
    Configurator().SetFloatingChar(QLatin1Char(','));
    EXPECT_EQ(calls, (Calls{"killer"}));
}

TEST_F(ConfiguratorTest, EmptyHandlersAndOwnersAreIgnored) {
    // A default-constructed callback and a null owner are both accepted when subscribing, but
    // neither ever produces a call.
    Configurator().SubscribeAll(owner(), TConfigCallback());
    Configurator().SubscribeAll(nullptr, record("nobody"));
    Configurator().SetEnergySystem(eKJ);
    EXPECT_TRUE(calls.empty());
}

TEST_F(ConfiguratorTest, OnlyPointAndCommaAreDecimalCharacters) {
    // A digit is refused with EInternalError, and the stored character keeps its default point.
    EXPECT_THROW(Configurator().SetFloatingChar(QLatin1Char('1')), EInternalError);
    EXPECT_EQ(Configurator().FloatingChar(), QLatin1Char('.'));
}

TEST_F(ConfiguratorTest, TheLiveObjectExistsOnlyBetweenStartAndStop) {
    // The fixture has already started it. After the stop, ConfiguratorIfStarted returns null and
    // Configurator throws instead.
    StopConfigurator();
    EXPECT_EQ(ConfiguratorIfStarted(), nullptr);
    EXPECT_THROW(Configurator(), EInternalError);
    // Started again so this test ends in the same state as every other before TearDown.
    StartConfigurator();
    EXPECT_NE(ConfiguratorIfStarted(), nullptr);
}

} // namespace
