// The live localisation settings of the process (measurement system, decimal character, time
// format, first day of the week, energy unit) and the lists of those who follow their changes.
#pragma once

#include <QChar>
#include <QPointer>
#include <functional>
#include <vector>

class QLocale;
class QObject;

// The value numbers are stored in CI.DAT.
enum TMetricSystem { msUS_Imperial = 0, msMetric = 1 };
enum TTimeFormat { hr12 = 0, hr24 = 1 };
enum TWeekDays { Monday = 0, Tuesday, Wednesday, Thursday, Friday, Saturday, Sunday = 6 };
enum TEnergySystem { eCalories = 0, eKJ = 1 };

// A subscriber's handler; it reads the new values from the live object.
using TConfigCallback = std::function<void()>;

class TConfigurator {
public:
    // Starts from the defaults of the default locale (QLocale()).
    TConfigurator();
    TConfigurator(const TConfigurator&) = delete;
    TConfigurator& operator=(const TConfigurator&) = delete;

    TMetricSystem MetricSystem() const { return fMetricSystem; }
    QChar FloatingChar() const { return fFloatingChar; }
    TTimeFormat TimeFormat() const { return fTimeFormat; }
    TWeekDays FirstDOW() const { return fFirstDOW; }
    TEnergySystem EnergySystem() const { return fEnergySystem; }

    // Each setter does nothing when the value is unchanged. The first three notify their own list
    // and then the all-changes list; the last two notify only the all-changes list.
    void SetMetricSystem(TMetricSystem value);
    // Only '.' and ',' are decimal characters; anything else raises EInternalError.
    void SetFloatingChar(QChar value);
    void SetTimeFormat(TTimeFormat value);
    void SetFirstDOW(TWeekDays value);
    void SetEnergySystem(TEnergySystem value);

    // A subscription is a handler bound to its owner. An empty handler or a null owner is
    // ignored. An owner that is destroyed is never called again, unsubscribed or not.
    void SubscribeMetric(QObject* owner, TConfigCallback handler);
    void SubscribeFloating(QObject* owner, TConfigCallback handler);
    void SubscribeTime(QObject* owner, TConfigCallback handler);
    void SubscribeAll(QObject* owner, TConfigCallback handler);
    // Removes the owner's entries from the list named.
    void UnsubscribeMetric(QObject* owner);
    void UnsubscribeFloating(QObject* owner);
    void UnsubscribeTime(QObject* owner);
    void UnsubscribeAll(QObject* owner);
    // Removes the owner from every list (convenient in destructors).
    void UnsubscribeEverywhere(QObject* owner);

private:
    struct Entry {
        quint64 id;
        QPointer<QObject> owner;
        TConfigCallback handler;
    };
    using List = std::vector<Entry>;

    void subscribe(List& list, QObject* owner, TConfigCallback handler);
    static void unsubscribe(List& list, QObject* owner);
    void notify(List& list);
    void changed(List* own);

    TMetricSystem fMetricSystem = msMetric;
    QChar fFloatingChar = QLatin1Char('.');
    TTimeFormat fTimeFormat = hr24;
    TWeekDays fFirstDOW = Monday;
    TEnergySystem fEnergySystem = eCalories;

    List fMetricList, fFloatingList, fTimeList, fAllList;
    quint64 fNextId = 1;
};

// The live object. Raises EInternalError before StartConfigurator or after StopConfigurator.
TConfigurator& Configurator();
// The live object, or nullptr when it does not exist (for destructors at shutdown).
TConfigurator* ConfiguratorIfStarted();
// Module start-up: (re)creates the live object with the locale's defaults.
void StartConfigurator();
// Shutdown: destroys the live object.
void StopConfigurator();

// The defaults, from the given locale.
TMetricSystem DefaultMetricSystem(const QLocale& locale);
TTimeFormat DefaultTimeFormat(const QLocale& locale);
TWeekDays DefaultFirstDOW(const QLocale& locale);
