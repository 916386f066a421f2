// The minute-by-minute energy balance of one day, without widgets: the day's meals and wake-up
// time, the checks of "Calculate And Graph", the 1,440 balance values, their extremes and labels,
// and the saving of the wake-up time.
#pragma once

#include "nutrition/FoodData.h"

#include <QString>
#include <QStringList>
#include <array>
#include <memory>
#include <vector>

constexpr int kMinutesPerDay = 1440;
using TBalanceSeries = std::array<double, kMinutesPerDay>;

// Starting balance choices, in the screen's order.
enum TStartBalance { sbHalfPrevious = 0, sbPrevious = 1, sbZero = 2 };

// One meal that enters the balance: its minute, energy (kcal, 0.9 x its calories already taken)
// and digestion minutes (at least 1).
struct TBalanceMeal {
    qint64 Minute = 0;
    double Energy = 0;
    qint64 Digestion = 1;
};
// One activity or workout entry: its minute, MET and minutes.
struct TBalanceActivity {
    qint64 Minute = 0;
    double MET = 0;
    qint64 Duration = 0;
};

// The balance series: R resting kcal, AC activity coefficient, W wake-up minute (0-960), S the
// starting balance. Minutes are clamped to the day; nothing non-finite enters.
void ComputeBalanceSeries(double R, double AC, qint64 W, double S,
                          const std::vector<TBalanceMeal>& meals,
                          const std::vector<TBalanceActivity>& activities, TBalanceSeries& B);
// Minute of the day of a date-time (seconds dropped), 0 to 1439.
qint64 MinuteOfDay(double t);

// One row of the meal grid.
struct TFluctuationMealRow {
    // Position in the log's Meals.
    int MealIndex = 0;
    // TimeToText(TOD) + " " + MealName.
    QString Caption;
};

struct TFluctuationResult {
    bool Drawn = false;
    // A warning to show (then nothing is drawn).
    QString Message;
    // The meal row whose digestion cell is to be selected; -1 none.
    int BadRow = -1;

    double R = -1;
    double AC = 0;
    TBalanceSeries B{};
    int MaxIndex = 0;
    int MinIndex = 0;
    // Display factor and unit text (" cal" or " kj").
    double Factor = 1;
    QString Title;
    QString Highest;
    QString Lowest;
};

class TEnergyFluctuations {
public:
    static constexpr int kDefaultDigestionHours = 4;

    // Opens the account's food-log files (when nobody has them open) for the screen's lifetime.
    void OpenFiles();
    // Releases the log, closes the files opened by OpenFiles and commits the record files.
    void Close();
    ~TEnergyFluctuations();

    // Releases the previous log and loads the day's; returns the warning when the day has no
    // readable food log (NoFoodMessage, or that the log is damaged), empty when it was loaded.
    // The wake-up time becomes the day's stored one, or 6:30; the changed flag is cleared.
    QString LoadDay(double day);
    // Takes a log read elsewhere (none: the day has no log) and the wake-up time as the day's.
    void SetDay(double day, std::unique_ptr<TDaysMeals> log, double wakeUp);
    double Day() const { return fDay; }
    bool HasLog() const { return fLog != nullptr; }
    const TDaysMeals* Log() const { return fLog.get(); }
    void Release();
    static QString NoFoodMessage(double day);

    // The meals holding at least one food, in log order (every one of them).
    const std::vector<TFluctuationMealRow>& MealRows() const { return fRows; }
    // The digestion text of a spin value in hours: hours x 60 on loading, "1" for 0 on Set All.
    static QString DigestionText(int hours, bool setAll);

    double WakeUp() const { return fWakeUp; }
    void SetWakeUp(double timeOfDay);
    bool WakeUpChanged() const { return fWakeUpChanged; }
    // Stores the wake-up time in the day's recovery record when it was changed.
    void SaveWakeUpIfChanged();
    // The stored wake-up time of a day's recovery record, or 6:30.
    static double StoredWakeUp(double day);

    // "Calculate And Graph" with the digestion texts of the meal rows.
    TFluctuationResult Calculate(const QStringList& digestion, TStartBalance start) const;

private:
    void buildRows();

    double fDay = 0;
    std::unique_ptr<TDaysMeals> fLog;
    std::vector<TFluctuationMealRow> fRows;
    double fWakeUp = 6.5 / 24;
    bool fWakeUpChanged = false;
    bool fOpenedFiles = false;
};

// Reads a digestion cell: a whole number 0 to 1440 in decimal digits; -1 otherwise.
qint64 ReadDigestionMinutes(const QString& text);
