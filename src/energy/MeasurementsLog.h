// What the measurements screen decides without widgets: the working list and its current entry,
// the value and difference texts, the checks and messages, new and delete, and date changes.
#pragma once

#include "energy/MeasureStat.h"

#include <QString>
#include <QStringList>
#include <array>

// The result of checking the current entry's cells.
struct TMeasureCheck {
    bool Valid = true;
    QString Message;
    // The field (TMeasureStat::Values order) whose cell is to be selected; -1 none.
    int Field = -1;
};

class TMeasurementsLog {
public:
    using TTexts = std::array<QString, TMeasureStat::kValueCount>;

    static constexpr double kMaxCm = 300;
    static constexpr double kCmPerInch = 2.54;
    static constexpr double kInchPerCm = 0.3937007874015748;

    // Field indexes (TMeasureStat::Values order) in the order the cells are checked.
    static const std::array<int, TMeasureStat::kValueCount>& CheckOrder();
    // "Neck", ..., "Left Biceps", ... by field index.
    static QString FieldName(int field);

    // Copies and sorts the stored log; the entry of startDay becomes current (added when missing).
    void Open(double startDay);
    explicit TMeasurementsLog(TMeasureList list = {}) : fList(std::move(list)) {}
    // Lines about stored records that could not be read (to be shown once).
    const QStringList& Unreadable() const { return fUnreadable; }

    const TMeasureList& List() const { return fList; }
    int Current() const { return fCurrent; }
    const TMeasureStat* CurrentEntry() const;
    // The entries' days as short dates, oldest first.
    QStringList DateTexts() const;

    // A stored value in the display unit, with at most two decimals; empty when not measured.
    static QString ValueText(double cm);
    // The cells of the current entry, by field index.
    TTexts CurrentTexts() const;
    // "(+/-)" of a field for the current entry, against the previous (older) entry.
    QString Difference(int field) const;
    // "(+/-)" following a typed value: empty unless it is a length above 0 and below 300 cm and
    // the previous entry has the value.
    QString LiveDifference(int field, const QString& typed) const;

    // Checks the cells in the check order and, when all are valid, stores them in the current
    // entry. Nothing changes on a refusal.
    TMeasureCheck CheckAndStore(const TTexts& texts);
    // Makes another entry current (after a successful check).
    void SelectEntry(int index);
    // "New Measurements" (after a successful check): today, or the latest earlier free day.
    void New();
    // A refusal text, or empty when the current entry took the day (the list re-sorted).
    QString ChangeDate(double day);
    static QString DeleteQuestion(double day);
    // Removes the current entry; the first remaining one becomes current.
    void Delete();
    // Replaces the stored log by the working list.
    void Save();

private:
    void sortKeepingCurrent();
    int indexOf(int day) const;

    TMeasureList fList;
    int fCurrent = -1;
    QStringList fUnreadable;
};

// Reads a typed length in the display unit as cm; false for empty text (then cm is -1 and ok is
// true), and ok false for anything that is not a length above 0 and below 300 cm.
bool ReadMeasurement(const QString& text, double& cm);
