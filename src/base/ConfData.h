// The account's stored copy of the localisation settings and its file CI.DAT.
#pragma once

#include "base/Configurator.h"

#include <QObject>
#include <QString>

// While it lives it follows every change of the live settings, so saving it always writes what
// the program shows.
class TConfigData : public QObject {
public:
    // Reads CI.DAT at filePath and applies it to the live settings. A file that yields no
    // document, has another root or lacks a required attribute raises EInvalidXMLFile; the
    // load errors of the scrambled file (EXMLIOError, EDecompressionError) pass through.
    explicit TConfigData(const QString& filePath);
    // Takes the live values.
    TConfigData();
    ~TConfigData() override;

    // Writes CI.DAT through its temporary file.
    void SaveToXML(const QString& filePath) const;

    TMetricSystem MetricSystem = msMetric;
    TTimeFormat TimeFormat = hr24;
    QChar FloatChar = QLatin1Char('.');
    TWeekDays FirstDOW = Monday;
    TEnergySystem EnergySystem = eCalories;

private:
    void Startup();
    void OnConfigChange();
};

// The choices of the "Localization options" screen.
struct TLocalizationChoice {
    QChar FloatChar = QLatin1Char('.');
    TMetricSystem MetricSystem = msMetric;
    TTimeFormat TimeFormat = hr24;
    TEnergySystem EnergySystem = eCalories;
    TWeekDays FirstDOW = Monday;
};

// The live values as choices.
TLocalizationChoice CurrentLocalizationChoice();
// Applies the choices to the live settings in the screen's order (decimal character, measurement
// system, time format, energy unit, first day of week), each setter notifying its subscribers,
// and then writes CI.DAT at configFilePath (nothing is written for an empty path).
void ApplyLocalizationChoice(const TLocalizationChoice& choice, const QString& configFilePath);
