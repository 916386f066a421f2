// The workout model: loads and distances with their units, exercise rows and section rows, the
// workout with its aggregates, the grid's column layout, user-defined columns, the training
// options, and the stored form of each of them (collections 118 to 122).
#pragma once

#include "storage/PData.h"
#include "storage/XMLData.h"

#include <QString>
#include <array>
#include <memory>
#include <variant>
#include <vector>

class TDrillPR;

enum TWeightType : quint8 { tdtLBS = 0, tdtKG = 1 };
enum TDistType : quint8 {
    tdtMiles = 0,
    tdtFeet = 1,
    tdtYards = 2,
    tdtInches = 3,
    tdtMeters = 4,
    tdtKM = 5,
    tdtCentimeters = 6,
};
enum TLimb : quint8 { lLeft = 0, lRight = 1, lBiLateral = 2 };
enum TPaceType : quint8 { tdtDistPerTime = 0, tdtTimePerDist = 1 };
enum TPredefinedCols : quint8 {
    col_section_drill = 0,
    col_sets,
    col_reps,
    col_weight,
    col_1RM,
    col_NRM,
    col_tempo,
    col_tut,
    col_volume,
    col_pace,
    col_distance,
    col_duration,
    col_rest,
    col_notes,
    col_user_def,
    col_undef,
};

// The unit of a new load or distance under the configured measurement system.
TWeightType DefaultWeightType();
TDistType DefaultDistType();
QString WeightUnitWord(TWeightType t); // "kg" / "lbs"
// "mile"/"miles" ... "km", "cm"; the singular only for exactly one.
QString DistUnitWord(TDistType t, bool singular);

class TWeightWrap {
public:
    TWeightWrap();
    QString Quant; // the load expression as typed
    TWeightType WMetric;

    QString GetMetricStr() const { return WeightUnitWord(WMetric); }
    QString GetString() const { return Quant + QLatin1Char(' ') + GetMetricStr(); }
    std::unique_ptr<XMLNode> ToXML() const;
    void FromXML(const XMLNode& x);
};

class TDistWrap {
public:
    TDistWrap();
    double Quant = -1; // -1: not set
    TDistType DMetric;

    // The distance in another unit; -1 stays -1.
    double GetQuantIn(TDistType unit) const;
    QString GetString() const;
    std::unique_ptr<XMLNode> ToXML() const;
    void FromXML(const XMLNode& x);
};
// The factor from one distance unit to another.
double DistFactor(TDistType from, TDistType to);

struct TUDCVal {
    QString ColName;
    QString ColValue;
};
using TUDCValues = std::vector<TUDCVal>;

class TDrillSet {
public:
    TDrillSet();
    qint32 WDrillID = -1;
    TLimb WLimb = lBiLateral;
    qint32 WSets = -1;
    QString WReps;
    TWeightWrap WWeight;
    QString WTempo;
    TDistWrap WDist;
    qint32 WDuration = -1;
    qint32 WRest = -1;
    QString WNotes;
    TUDCValues UDCValues;

    // Figures of the row (SetArithmetic); pr is the record that applies or none. -1 / empty
    // text: not computable.
    int CalculateReps(const TDrillPR* pr) const;
    double CalculateWeight(const TDrillPR* pr) const;
    double CalculatePNRM(int n, const TDrillPR* pr) const;
    double CalculateVolume(const TDrillPR* pr) const;
    int CalculateTUT(const TDrillPR* pr) const;
    QString CalculateWeightStr(const TDrillPR* pr) const;
    QString CalculatePNRMStr(int n, const TDrillPR* pr) const;
    QString CalculateVolumeStr(const TDrillPR* pr) const;
    QString CalculateTUTStr(const TDrillPR* pr) const;
    QString ReturnWeight() const;
    // Empties what the exercise's measure does not use; called when a row's exercise is set.
    void ClearFields();
    bool IsEmpty() const;
    void FixMetrics();
    QString GetUDCVal(const QString& name) const;
    void SetUDCVal(const QString& name, const QString& value);

    std::unique_ptr<XMLNode> ToXML() const;
    void FromXML(const XMLNode& x);
};

class TWSection {
public:
    QString Name;
    qint32 Duration = -1;
    qint32 Reps = -1;
    qint32 Rest = -1;
    QString Notes;
    TUDCValues UDCValues;

    QString GetUDCVal(const QString& name) const;
    void SetUDCVal(const QString& name, const QString& value);
    std::unique_ptr<XMLNode> ToXML() const;
    void FromXML(const XMLNode& x);
};

class TColRec {
public:
    bool Hidden = false;
    TPredefinedCols ColID = col_undef;
    QString UDCName;
    qint32 CurWidth = 0;
};

inline constexpr int kColMapSlots = 30;

class TColMap : public TDBD {
public:
    std::array<TColRec, kColMapSlots> Cols;
    int ColCnt = 0;

    TColMap() = default;
    TColMap(const TColMap& other) : TDBD(), Cols(other.Cols), ColCnt(other.ColCnt) {}
    TColMap& operator=(const TColMap& other) {
        Cols = other.Cols;
        ColCnt = other.ColCnt;
        return *this;
    }
    void CopyFromXML(const XMLNode& x) override;
    std::unique_ptr<XMLNode> CopyToXML() override { return ToXML(); }
    std::unique_ptr<XMLNode> ToXML() const;
};

// The header text of a column slot.
QString ColumnHeader(const TColRec& slot);

// A row of a workout: a section heading the rows below it, or an exercise row.
using TWRow = std::variant<std::unique_ptr<TWSection>, std::unique_ptr<TDrillSet>>;

class TWorkout {
public:
    TWorkout() = default;
    TWorkout(const TWorkout& other);
    TWorkout& operator=(const TWorkout& other);
    TWorkout(TWorkout&&) = default;
    TWorkout& operator=(TWorkout&&) = default;

    qint32 WID = -1;
    QString Name;
    double WDate = -1;
    double TOD = -1;
    float MET = -1;
    QString METName;
    qint32 Duration = -1;
    QString Notes;
    TColMap WCols;
    std::vector<TWRow> WSets;

    int RowCount() const { return int(WSets.size()); }
    // The row as a set or a section; none when it is the other kind or out of range.
    TDrillSet* SetAt(int row) const;
    TWSection* SectionAt(int row) const;
    TDrillSet* AddSet();
    TWSection* AddSection();
    // Appends empty sets until the workout has at least n rows.
    void AssertRows(int n);
    // Removes the trailing rows that are empty sets.
    void TrimEmptyRows();

    // Aggregates over the rows (records of the workout's day apply; none without a date).
    double GetVolume(TWeightType unit) const;
    qint64 GetLifts() const;
    qint64 GetTTut() const;
    double GetIntensity() const;
    // The same over the rows of the section at row.
    double GetSecVolume(TWeightType unit, int row) const;
    qint64 GetSecLifts(int row) const;
    qint64 GetSecTUT(int row) const;
    double GetSecIntensity(int row) const;

    // Writing trims the trailing empty sets first.
    std::unique_ptr<XMLNode> ToXML();
    void FromXML(const XMLNode& x);
};

// The workouts of a day (collection 120).
class TWWrapper : public TDBD {
public:
    std::vector<std::unique_ptr<TWorkout>> WList;
    void CopyFromXML(const XMLNode& x) override;
    std::unique_ptr<XMLNode> CopyToXML() override;
};

// A user-defined column (collection 118, keyed by its id).
class TUDC : public TDBD {
public:
    qint32 UDC_id = -1;
    QString UDC_name;
    qint32 UDC_width = 0;
    void CopyFromXML(const XMLNode& x) override;
    std::unique_ptr<XMLNode> CopyToXML() override;
};

class TTrainOpt : public TDBD {
public:
    bool UseShortNames = false;
    bool PrintDrills = false;
    TPaceType PaceType = tdtDistPerTime;
    void CopyFromXML(const XMLNode& x) override;
    std::unique_ptr<XMLNode> CopyToXML() override;
};

inline constexpr qint32 kUserColumnsCollection = 118;
inline constexpr qint32 kColumnMapCollection = 119;
inline constexpr qint32 kWorkoutsCollection = 120;
inline constexpr qint32 kRecordsCollection = 121;
inline constexpr qint32 kTrainingOptionsCollection = 122;
inline constexpr double kColumnMapKey = 79;
inline constexpr double kTrainingOptionsKey = 20;
