/*
 * Keeps the measurements screen's working list of day entries, sorted oldest first, with an index
 * to the current entry. Open loads the stored records and selects or adds the entry of a start
 * day. CheckAndStore, New, ChangeDate and Delete then edit the list, and Save writes it back.
 * Values are kept in centimetres and converted to inches for text only when the US imperial system
 * is set. Every method that re-sorts the list finds the current entry again by its day, which
 * relies on no two entries sharing a day.
 */
#include "energy/MeasurementsLog.h"

#include "base/Configurator.h"
#include "base/Formatting.h"
#include "storage/DateTime.h"
#include "storage/Errors.h"

#include <algorithm>
#include <cmath>

namespace {
bool imperial() {
    return Configurator().MetricSystem() == msUS_Imperial;
}

// Converts a stored cm value to the display unit, so 100 cm is shown as about 39.37 under the
// imperial setting.
double shown(double cm) {
    return imperial() ? cm * TMeasurementsLog::kInchPerCm : cm;
}

// A typed number in the display unit as cm; false when it is no finite number.
bool typedCm(const QString& text, double& cm) {
    // Parses the trimmed text with ParseNumber, which signals bad text by throwing EConvertError.
    // The parsed value is converted from inches when imperial, and the result is checked again
    // because the multiplication could overflow.
    double v = 0;
    try {
        v = ParseNumber(text.trimmed());
    } catch (const EConvertError&) {
        return false;
    }
    if (!std::isfinite(v))
        return false;
    cm = imperial() ? v * TMeasurementsLog::kCmPerInch : v;
    return std::isfinite(cm);
}

QString signedDiff(double diffCm) {
    return SignedText(FormatNumber(shown(diffCm), 2));
}
} // namespace

// Blank text is accepted and means "not measured" (-1). Otherwise the value must lie strictly
// between 0 and kMaxCm after conversion, so under imperial 118.2 in (about 300.2 cm) is refused.
bool ReadMeasurement(const QString& text, double& cm) {
    if (text.trimmed().isEmpty()) {
        cm = -1;
        return true;
    }
    double v = 0;
    if (!typedCm(text, v) || !(v > 0) || !(v < TMeasurementsLog::kMaxCm))
        return false;
    cm = v;
    return true;
}

// With the value order in the comment below, cells are checked Neck, Chest, Shoulders, Waist,
// Hips, the forearms, then the biceps and legs. This order decides which bad cell is reported
// first.
const std::array<int, TMeasureStat::kValueCount>& TMeasurementsLog::CheckOrder() {
    // Values order: Neck, Shoulders, Chest, LBiceps, RBiceps, LForeArm, RForeArm, Waist, Hips,
    // LThigh, RThigh, LCalf, RCalf.
    static const std::array<int, TMeasureStat::kValueCount> order = {0, 2, 1, 7,  8,  3, 4,
                                                                     5, 6, 9, 10, 11, 12};
    return order;
}

QString TMeasurementsLog::FieldName(int field) {
    static const char* const names[TMeasureStat::kValueCount] = {
        "Neck",         "Shoulders",     "Chest",     "Left Biceps", "Right Biceps",
        "Left Forearm", "Right Forearm", "Waist",     "Hips",        "Left Thigh",
        "Right Thigh",  "Left Calf",     "Right Calf"};
    // Any index outside 0..12 yields an empty name rather than reading past the table.
    return field >= 0 && field < TMeasureStat::kValueCount ? QLatin1String(names[field])
                                                           : QString();
}

void TMeasurementsLog::Open(double startDay) {
    fUnreadable.clear();
    fList = CopyMeasurements(&fUnreadable);
    // Stable, so entries that fall on the same whole day keep their loaded order.
    std::stable_sort(fList.begin(), fList.end(), [](const TMeasureStat& a, const TMeasureStat& b) {
        return WholeDay(a.MDate) < WholeDay(b.MDate);
    });
    const int day = WholeDay(startDay);
    fCurrent = indexOf(day);
    // No entry exists for the start day, so an empty one is added and the list is re-sorted with
    // it kept current.
    if (fCurrent < 0) {
        TMeasureStat m;
        m.MDate = day;
        fList.push_back(m);
        fCurrent = int(fList.size()) - 1;
        sortKeepingCurrent();
    }
}

// Returns the first entry whose whole day matches, or -1.
int TMeasurementsLog::indexOf(int day) const {
    for (size_t i = 0; i < fList.size(); ++i)
        if (WholeDay(fList[i].MDate) == day)
            return int(i);
    return -1;
}

void TMeasurementsLog::sortKeepingCurrent() {
    // Remembers the current entry's day before sorting and looks it up afterwards, because the
    // sort moves entries and invalidates the index.
    const int day = fCurrent >= 0 ? WholeDay(fList[fCurrent].MDate) : 0;
    std::stable_sort(fList.begin(), fList.end(), [](const TMeasureStat& a, const TMeasureStat& b) {
        return WholeDay(a.MDate) < WholeDay(b.MDate);
    });
    if (fCurrent >= 0)
        fCurrent = indexOf(day);
}

const TMeasureStat* TMeasurementsLog::CurrentEntry() const {
    return fCurrent >= 0 && fCurrent < int(fList.size()) ? &fList[fCurrent] : nullptr;
}

QStringList TMeasurementsLog::DateTexts() const {
    QStringList texts;
    for (const TMeasureStat& m : fList)
        texts << DateToShortText(m.MDate);
    return texts;
}

QString TMeasurementsLog::ValueText(double cm) {
    // -1 is the not-measured marker and gives an empty cell, as does a non-finite value.
    if (cm == -1 || !std::isfinite(cm))
        return {};
    return FormatNumber(shown(cm), 2);
}

TMeasurementsLog::TTexts TMeasurementsLog::CurrentTexts() const {
    TTexts texts;
    if (const TMeasureStat* m = CurrentEntry()) {
        const auto values = m->ValuesCopy();
        for (int i = 0; i < TMeasureStat::kValueCount; ++i)
            texts[i] = ValueText(values[i]);
    }
    return texts;
}

QString TMeasurementsLog::Difference(int field) const {
    // The first entry (index 0) has no older neighbour, so it gets no difference.
    if (fCurrent <= 0 || fCurrent >= int(fList.size()))
        return {};
    // at() throws for a field outside 0..12.
    const double now = fList[fCurrent].ValuesCopy().at(field);
    const double before = fList[fCurrent - 1].ValuesCopy().at(field);
    // A difference is shown only when both days have the value. For example, 82 then 80.5 cm gives
    // the text of -1.5 in the display unit.
    if (now == -1 || before == -1)
        return {};
    return signedDiff(now - before);
}

QString TMeasurementsLog::LiveDifference(int field, const QString& typed) const {
    if (fCurrent <= 0 || fCurrent >= int(fList.size()))
        return {};
    const double before = fList[fCurrent - 1].ValuesCopy().at(field);
    double cm = 0;
    // Applies the same range rule as ReadMeasurement, but blank text gives no difference instead
    // of counting as -1.
    if (before == -1 || !typedCm(typed, cm) || !(cm > 0) || !(cm < kMaxCm))
        return {};
    return signedDiff(cm - before);
}

TMeasureCheck TMeasurementsLog::CheckAndStore(const TTexts& texts) {
    TMeasureCheck out;
    if (!CurrentEntry())
        return out;
    // All values are read into a local array first, so a refusal at any cell leaves the stored
    // entry untouched.
    std::array<double, TMeasureStat::kValueCount> values{};
    for (int field : CheckOrder()) {
        if (!ReadMeasurement(texts[field], values[field])) {
            out.Valid = false;
            out.Field = field;
            out.Message = QStringLiteral("Please, enter a valid ") + FieldName(field) +
                          QStringLiteral(" measurement!");
            return out;
        }
    }
    fList[fCurrent].SetValues(values);
    return out;
}

void TMeasurementsLog::SelectEntry(int index) {
    if (index >= 0 && index < int(fList.size()))
        fCurrent = index;
}

void TMeasurementsLog::New() {
    int day = Clock::Today();
    // Steps back one day at a time from today until a day without an entry is found.
    while (indexOf(day) >= 0)
        --day;
    TMeasureStat m;
    m.MDate = day;
    fList.push_back(m);
    fCurrent = int(fList.size()) - 1;
    sortKeepingCurrent();
}

QString TMeasurementsLog::ChangeDate(double day) {
    if (!CurrentEntry())
        return {};
    const int d = WholeDay(day);
    const int other = indexOf(d);
    // Moving the current entry onto its own day is allowed; only another entry's day is refused.
    if (other >= 0 && other != fCurrent)
        return QStringLiteral("You have already taken measurements on ") + DateToLongText(d) +
               QStringLiteral("!\r\nPlease select another date!");
    fList[fCurrent].MDate = d;
    sortKeepingCurrent();
    return {};
}

QString TMeasurementsLog::DeleteQuestion(double day) {
    return QStringLiteral("Do you really want to delete the measurements of ") +
           DateToLongText(day) + QStringLiteral("?");
}

void TMeasurementsLog::Delete() {
    if (!CurrentEntry())
        return;
    fList.erase(fList.begin() + fCurrent);
    // The first (oldest) remaining entry becomes current, or none when the list is now empty.
    fCurrent = fList.empty() ? -1 : 0;
}

void TMeasurementsLog::Save() {
    ReplaceMeasurements(fList);
}
