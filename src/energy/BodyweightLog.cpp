/*
 * Keeps a working copy of the weigh-in list for the bodyweight log screen and turns it into list
 * rows, field values and logging outcomes. Open copies the stored weigh-ins and clears the changed
 * flag. Log and Delete edit only the working list and set the flag. Save writes the list back,
 * clears the flag and replays the calorie estimation. Weights stay in kg and are converted only
 * for display, and a body fat of -1 means not known.
 */
#include "energy/BodyweightLog.h"

#include "base/Configurator.h"
#include "base/Formatting.h"
#include "energy/CalorieStat.h"
#include "storage/DateTime.h"
#include "storage/Errors.h"

#include <cmath>

namespace {
// Display factor only: 80 kg is shown as 176.0 lbs.
constexpr double kLbsPerKg = 2.2;
// Inclusive bounds for ReadBodyFat: "60" is accepted, "60.5" is refused.
constexpr double kMinBodyFat = 1;
constexpr double kMaxBodyFat = 60;

// Read on every call, so rows and units follow the live setting rather than the one at Open.
bool imperial() {
    return Configurator().MetricSystem() == msUS_Imperial;
}

QString unitWord() {
    return imperial() ? QStringLiteral("lbs") : QStringLiteral("kg");
}

double shown(double kg) {
    return imperial() ? kg * kLbsPerKg : kg;
}

QString notReported() {
    return QStringLiteral("not reported");
}
} // namespace

QString TBodyweightLog::UnknownBodyFatText() {
    return QStringLiteral("I don't know");
}

bool ReadBodyFat(const QString& text, float& bodyFat) {
    // Checked before parsing, so the list item's text never reaches ParseNumber.
    if (text == TBodyweightLog::UnknownBodyFatText()) {
        bodyFat = -1;
        return true;
    }
    double value = 0;
    try {
        value = ParseNumber(text);
    } catch (const EConvertError&) {
        return false;
    }
    // A NaN would pass both range tests, so finiteness is checked first.
    if (!std::isfinite(value) || value < kMinBodyFat || value > kMaxBodyFat)
        return false;
    bodyFat = ToSingle(value);
    return true;
}

void TBodyweightLog::Open() {
    fList = CopyWeighIns();
    fChanged = false;
}

std::vector<TWeighInRow> TBodyweightLog::Rows() const {
    TWeighInList sorted = fList;
    SortWeighIns(sorted, false);
    std::vector<TWeighInRow> rows;
    rows.reserve(sorted.size());
    const QString unit = unitWord();
    for (const TWeightData& w : sorted) {
        TWeighInRow r;
        r.Day = WholeDay(w.WeighInDate);
        r.Date = DateToLongText(r.Day);
        r.Bodyweight = FormatNumber(shown(w.Weight), 1) + QLatin1Char(' ') + unit;
        // The -1 sentinel gives no lean or fat split, so all three columns say so.
        if (w.BodyFatPerc == -1) {
            r.BodyFat = r.LeanMass = r.FatMass = notReported();
        } else {
            const double bf = w.BodyFatPerc;
            r.BodyFat = FormatNumber(bf, 1);
            // For 80 kg at 25 %, lean mass is 60.0 and fat mass 20.0 before unit conversion.
            r.LeanMass = FormatNumber(shown(w.Weight * (100 - bf) / 100), 1) + unit;
            r.FatMass = FormatNumber(shown(w.Weight * bf / 100), 1) + unit;
        }
        rows.push_back(r);
    }
    return rows;
}

TWeighInFields TBodyweightLog::FieldsFor(double day) const {
    TWeighInFields f;
    const int d = WholeDay(day);
    // Scans the working list unsorted and stops at the first entry on the same whole day.
    for (const TWeightData& w : fList) {
        if (WholeDay(w.WeighInDate) != d)
            continue;
        f.Found = true;
        f.Weight = w.Weight;
        if (w.BodyFatPerc != -1)
            f.BodyFatText = FormatNumber(w.BodyFatPerc, 1);
        f.Restart = w.RestartCalorieEstimations;
        f.CanDelete = true;
        break;
    }
    return f;
}

TWeighInOutcome TBodyweightLog::Log(double day, const std::function<double()>& checkWeight,
                                    const QString& bodyFatText, bool restart) {
    TWeighInOutcome out;
    const int d = WholeDay(day);
    // Tested before checkWeight runs, so a future date never triggers the weight field's own
    // message.
    if (d > Clock::Today()) {
        out.Message = QStringLiteral("You cannot log bodyweight for a future date!");
        out.Focus = TWeighInField::Date;
        return out;
    }
    const double weight = checkWeight();
    // Message stays empty here because checkWeight has already shown its own.
    if (weight == -1 || !std::isfinite(weight)) {
        out.Focus = TWeighInField::Weight;
        return out;
    }
    float bodyFat = -1;
    if (!ReadBodyFat(bodyFatText, bodyFat)) {
        out.Message =
            QStringLiteral("Please, enter a valid body fat percentage or select \"I don't know\"");
        out.Focus = TWeighInField::BodyFat;
        return out;
    }
    // A weigh-in already on that day is overwritten in place rather than duplicated.
    TWeightData* entry = FindWeighIn(fList, d);
    if (!entry) {
        fList.push_back({});
        entry = &fList.back();
    }
    entry->Weight = weight;
    entry->BodyFatPerc = bodyFat;
    entry->WeighInDate = d;
    entry->RestartCalorieEstimations = restart;
    // Re-sorted because a new entry was appended at the end.
    SortWeighIns(fList, true);
    fChanged = true;
    out.Logged = true;
    return out;
}

QString TBodyweightLog::DeleteRefusal() const {
    if (fList.size() <= 1)
        return QStringLiteral("You cannot delete all bodyweight data, because the program cannot "
                              "function without knowing your bodyweight.");
    return {};
}

QString TBodyweightLog::DeleteQuestion(const QString& dateText) {
    return QStringLiteral("Do you really want to delete the bodyweight log record for ") +
           dateText + QLatin1Char('?');
}

bool TBodyweightLog::Delete(double day) {
    // The last weigh-in is never removed: the model cannot run without a bodyweight.
    if (fList.size() <= 1 || !DeleteWeighIn(fList, day))
        return false;
    fChanged = true;
    return true;
}

QString TBodyweightLog::ExitQuestion() {
    return QStringLiteral("Do you really want to exit without saving the changes you made?");
}

void TBodyweightLog::Save() {
    // The stored log is replaced before the replay, so the estimation reads the new weigh-ins.
    ReplaceWeighIns(fList);
    fChanged = false;
    UpdateCalorieEstimations();
}
