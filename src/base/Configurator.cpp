#include "base/Configurator.h"
#include "storage/Errors.h"

#include <QLocale>
#include <QObject>
#include <algorithm>
#include <memory>

namespace {
std::unique_ptr<TConfigurator> gConfigurator;

// Whether a time format shows a morning/afternoon designator (a, A, ap, AP outside quotes).
bool usesDesignator(const QString& format) {
    bool quoted = false;
    for (QChar c : format) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted && (c == QLatin1Char('a') || c == QLatin1Char('A')))
            return true;
    }
    return false;
}
} // namespace

TMetricSystem DefaultMetricSystem(const QLocale& locale) {
    return locale.language() == QLocale::English ? msUS_Imperial : msMetric;
}

// Qt gives every locale an AM text, even those that never show it, so the morning designator
// counts as present only when the locale's own time format displays it.
TTimeFormat DefaultTimeFormat(const QLocale& locale) {
    const bool hasDesignator =
        !locale.amText().isEmpty() && usesDesignator(locale.timeFormat(QLocale::ShortFormat));
    return hasDesignator ? hr12 : hr24;
}

TWeekDays DefaultFirstDOW(const QLocale& locale) {
    const int day = static_cast<int>(locale.firstDayOfWeek()); // Monday = 1 ... Sunday = 7
    return day >= 1 && day <= 7 ? static_cast<TWeekDays>(day - 1) : Monday;
}

TConfigurator::TConfigurator() {
    const QLocale locale;
    fMetricSystem = DefaultMetricSystem(locale);
    fTimeFormat = DefaultTimeFormat(locale);
    fFloatingChar = QLatin1Char('.');
    fFirstDOW = DefaultFirstDOW(locale);
    fEnergySystem = eCalories;
}

void TConfigurator::SetMetricSystem(TMetricSystem value) {
    if (value == fMetricSystem)
        return;
    fMetricSystem = value;
    changed(&fMetricList);
}

void TConfigurator::SetFloatingChar(QChar value) {
    if (value != QLatin1Char('.') && value != QLatin1Char(','))
        throw EInternalError(QStringLiteral("The decimal character must be '.' or ','"));
    if (value == fFloatingChar)
        return;
    fFloatingChar = value;
    changed(&fFloatingList);
}

void TConfigurator::SetTimeFormat(TTimeFormat value) {
    if (value == fTimeFormat)
        return;
    fTimeFormat = value;
    changed(&fTimeList);
}

void TConfigurator::SetFirstDOW(TWeekDays value) {
    if (value == fFirstDOW)
        return;
    fFirstDOW = value;
    changed(nullptr);
}

void TConfigurator::SetEnergySystem(TEnergySystem value) {
    if (value == fEnergySystem)
        return;
    fEnergySystem = value;
    changed(nullptr);
}

void TConfigurator::SubscribeMetric(QObject* owner, TConfigCallback handler) {
    subscribe(fMetricList, owner, std::move(handler));
}
void TConfigurator::SubscribeFloating(QObject* owner, TConfigCallback handler) {
    subscribe(fFloatingList, owner, std::move(handler));
}
void TConfigurator::SubscribeTime(QObject* owner, TConfigCallback handler) {
    subscribe(fTimeList, owner, std::move(handler));
}
void TConfigurator::SubscribeAll(QObject* owner, TConfigCallback handler) {
    subscribe(fAllList, owner, std::move(handler));
}
void TConfigurator::UnsubscribeMetric(QObject* owner) {
    unsubscribe(fMetricList, owner);
}
void TConfigurator::UnsubscribeFloating(QObject* owner) {
    unsubscribe(fFloatingList, owner);
}
void TConfigurator::UnsubscribeTime(QObject* owner) {
    unsubscribe(fTimeList, owner);
}
void TConfigurator::UnsubscribeAll(QObject* owner) {
    unsubscribe(fAllList, owner);
}
void TConfigurator::UnsubscribeEverywhere(QObject* owner) {
    for (List* list : {&fMetricList, &fFloatingList, &fTimeList, &fAllList})
        unsubscribe(*list, owner);
}

void TConfigurator::subscribe(List& list, QObject* owner, TConfigCallback handler) {
    if (!owner || !handler)
        return;
    // Entries of owners that died are dropped here so that long-lived lists do not grow.
    std::erase_if(list, [](const Entry& e) { return e.owner.isNull(); });
    list.push_back({fNextId++, QPointer<QObject>(owner), std::move(handler)});
}

void TConfigurator::unsubscribe(List& list, QObject* owner) {
    std::erase_if(list, [owner](const Entry& e) { return e.owner.isNull() || e.owner == owner; });
}

// A handler may subscribe, unsubscribe or destroy other subscribers; the walk goes over a
// snapshot and calls an entry only while it is still in the list and its owner is alive.
void TConfigurator::notify(List& list) {
    std::vector<quint64> ids;
    ids.reserve(list.size());
    for (const Entry& e : list)
        ids.push_back(e.id);
    for (quint64 id : ids) {
        auto it =
            std::find_if(list.begin(), list.end(), [id](const Entry& e) { return e.id == id; });
        if (it == list.end() || it->owner.isNull())
            continue;
        TConfigCallback handler = it->handler; // the entry may go away while the handler runs
        handler();
    }
}

void TConfigurator::changed(List* own) {
    if (own)
        notify(*own);
    notify(fAllList);
}

TConfigurator& Configurator() {
    if (!gConfigurator)
        throw EInternalError(QStringLiteral("The live settings are used before start-up"));
    return *gConfigurator;
}

TConfigurator* ConfiguratorIfStarted() {
    return gConfigurator.get();
}

void StartConfigurator() {
    gConfigurator = std::make_unique<TConfigurator>();
}

void StopConfigurator() {
    gConfigurator.reset();
}
