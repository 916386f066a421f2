// The training figures of a period: the exercises met in its workouts, the sums per workout, day
// and period (lifts, loads, %RM averages, distances, times), and the nine graph series built on
// them. Only the day records in the period are read, and nothing is stored.
#pragma once

#include "base/ChartData.h"
#include "base/Configurator.h"
#include "training/Workout.h"

#include <QString>
#include <QStringList>
#include <vector>

enum class TTrainGraphKind {
    PctOneRM = 0,
    PctNRM,
    Volume,
    Lifts,
    Density,
    Distance,
    Time,
    Pace,
    Speed,
};
inline constexpr int kTrainGraphCount = 9;

// The fixed texts and looks of a graph.
struct TTrainGraphInfo {
    const char* Item;        // "Volume", as the graph choice lists it
    const char* ChartTitle;  // "Volume Graph"
    const char* SeriesTitle; // "Volume"
    const char* Name;        // "volume", as the data tool names it
    TChartKind Kind;
    quint32 Colour; // 0xRRGGBB
    // Graphs 7 to 9 give one point per workout, the others one per day.
    bool PerWorkout;
};
const TTrainGraphInfo& TrainGraphInfo(TTrainGraphKind kind);
// The kind a data tool name stands for; false when there is none.
bool TrainGraphKindFromName(const QString& name, TTrainGraphKind* kind);

// " miles", " feet", " yards", " meters", " km".
QString DistanceSuffix(TDistType unit);
// The left axis title of a graph under the measurement system and distance unit.
QString TrainGraphAxisTitle(TTrainGraphKind kind, TMetricSystem metric, TDistType unit);

// What a workout, a day or a period adds up to. Loads are in kilograms, distances in the chosen
// unit, times in seconds.
struct TTrainSums {
    double PctOneRMSum = 0;
    double PctOneRMWeight = 0;
    double PctNRMSum = 0;
    double PctNRMWeight = 0;
    double VolumeKg = 0;
    double Lifts = 0;
    // The minutes of every workout that has a duration, and of those of them that gave volume.
    double WorkoutMinutes = 0;
    double VolumeMinutes = 0;
    // Distance of the distance and the distance-and-time exercises; seconds of the time and the
    // distance-and-time exercises.
    double Distance = 0;
    double Seconds = 0;
    // Distance and seconds of the rows that hold both (what pace and speed are made of).
    double PaceDistance = 0;
    double PaceSeconds = 0;

    void Add(const TTrainSums& other);
    // The graph's value of these sums, or -1 when the graph has no point for them. Volume and
    // density follow the measurement system; time and pace are minutes (1.5 is 1:30).
    double Value(TTrainGraphKind kind, TMetricSystem metric) const;
};

struct TTrainWorkoutSums {
    int Position = 0; // 1 for the day's first workout
    TTrainSums Sums;
};

struct TTrainDaySums {
    double Day = 0;
    TTrainSums Sums;
    std::vector<TTrainWorkoutSums> Workouts;
};

// What to count: the period (whole days, both ends included), the exercises, the distance unit.
struct TTrainCountRequest {
    double From = 0;
    double To = -1;
    std::vector<qint32> Exercises;
    TDistType Unit = tdtKM;
};

struct TTrainCountResult {
    // The days holding at least one workout, in date order.
    std::vector<TTrainDaySums> Days;
    TTrainSums Period;
    // One text per day record that could not be read (it is skipped).
    QStringList Unreadable;
};

// The first and last day the period choices accept.
inline constexpr double kFirstPeriodDay = 2;    // 1 January 1900
inline constexpr double kLastPeriodDay = 73415; // 31 December 2100
// The period clamped to the days above; false when nothing of it is left or from is after to.
bool ClampPeriod(double& from, double& to);

// The exercises (DIDs) used in the period's workouts, in the order of first occurrence; rows
// whose exercise the dictionary does not know are left out.
std::vector<qint32> PeriodExercises(double from, double to, QStringList* unreadable = nullptr);

// Counts the request's exercises over its period.
TTrainCountResult CountTraining(const TTrainCountRequest& request);

// The points of one graph: per day for graphs 1 to 6, per workout for 7 to 9.
TChartData TrainGraphChart(const TTrainCountResult& counted, TTrainGraphKind kind,
                           TMetricSystem metric, TDistType unit);
