/*
 * Reads and writes the workout model as XML nodes. Each ToXML builds a named element from
 * attributes and child nodes, and the matching FromXML reads the same shape back. A missing
 * required attribute or child throws EInvalidXMLFile through ThrowWithDetail, while optional
 * values that are absent, out of range or unparsable read as -1 or a default. A workout writes its
 * column map and then its rows, each as a set (DSet) or a section. Units default from the
 * configurator's measurement system, and DistFactor gives the conversion factors between distance
 * units.
 */
#include "training/Workout.h"

#include "base/Configurator.h"
#include "base/Formatting.h"
#include "storage/DateTime.h"
#include "storage/Errors.h"

#include <cmath>

namespace {

// These element names are shared by the writers and the readers, so changing one makes stored data
// unreadable.
const QString kWeightWrap = QStringLiteral("WeightWrap");
const QString kDistWrap = QStringLiteral("DistWrap");
const QString kDSet = QStringLiteral("DSet");
const QString kWSec = QStringLiteral("WSec");
const QString kUDCS = QStringLiteral("UDCS");
const QString kColMap = QStringLiteral("SCOLMAP");
const QString kWorkout = QStringLiteral("Workout");
const QString kWSets = QStringLiteral("WSets");

// Larger distances than this cannot come from the program (its editors stop far below) and would
// overflow once converted; they read as unset.
constexpr double kMaxStoredDistance = 1e9;

// Returns the attribute so the caller can read its raw text; some callers use it only to enforce
// presence and then read the value another way.
const XMLAttr& requireAttr(const XMLNode& node, const char* key) {
    const XMLAttr* a = node.FindAttr(QLatin1String(key));
    if (!a)
        ThrowWithDetail<EInvalidXMLFile>(
            QStringLiteral("%1 has no attribute %2").arg(node.Name, QLatin1String(key)));
    return *a;
}

const XMLNode& requireChild(const XMLNode& node, const QString& name) {
    const XMLNode* c = node.FindNode(name);
    if (!c)
        ThrowWithDetail<EInvalidXMLFile>(QStringLiteral("%1 has no %2").arg(node.Name, name));
    return *c;
}

// An ordinal outside low..high reads as the fallback.
int readOrdinal(const XMLNode& node, const char* key, int low, int high, int fallback) {
    // Example: readOrdinal(x, "M", tdtLBS, tdtKG, d) gives 1 for a stored 1, but d for a stored 7
    // or -2.
    const int v = node.GetAttrI(QLatin1String(key));
    return v < low || v > high ? fallback : v;
}

// A count or duration written only when given: absent or below -1 reads as not given.
qint32 readOptCount(const XMLNode& node, const char* key) {
    // Presence is checked first so an absent key reads as -1 rather than whatever GetAttrI returns
    // for it; a stored -5 reads as -1, and 0 stays 0.
    if (!node.FindAttr(QLatin1String(key)))
        return -1;
    const qint32 v = node.GetAttrI(QLatin1String(key));
    return v < -1 ? -1 : v;
}

// -1 means not given and is left out, which readOptCount reads back as -1.
void addOptCount(XMLNode& node, const char* key, qint32 v) {
    if (v != -1)
        node.AddAttrI(QLatin1String(key), v);
}

// Empty text is omitted, so it comes back as an absent attribute.
void addOptText(XMLNode& node, const char* key, const QString& v) {
    if (!v.isEmpty())
        node.AddAttr(QLatin1String(key), v);
}

// GetAttrF reads infinities and NaNs as 0; a stored date or distance of that kind is unset
// instead.
bool namesNonFinite(const QString& text) {
    // The substring match ignores case, so "INF", "-inf", "Infinity" and "NaN" all count.
    return text.contains(QLatin1String("inf"), Qt::CaseInsensitive) ||
           text.contains(QLatin1String("nan"), Qt::CaseInsensitive);
}

// Absent, non-finite text, or a number that IsValidDayNumber rejects, reads as -1 (unset).
double readOptDate(const XMLNode& node, const char* key) {
    const XMLAttr* a = node.FindAttr(QLatin1String(key));
    if (!a || namesNonFinite(a->Value))
        return -1;
    const double v = ParseXMLFloat(a->Value);
    return IsValidDayNumber(v) ? v : -1;
}

// Accepted are values from 0 up to but not including kLastValidDay + 1; anything else, absent or
// non-finite, reads as -1.
double readTimeOfDay(const XMLNode& node, const char* key) {
    const XMLAttr* a = node.FindAttr(QLatin1String(key));
    if (!a || namesNonFinite(a->Value))
        return -1;
    const double v = ParseXMLFloat(a->Value);
    return v >= 0 && v < DayNumbers::kLastValidDay + 1 ? v : -1;
}

// Writes one u child per value, in vector order, each with ColName and ColVal.
std::unique_ptr<XMLNode> udcsToXML(const TUDCValues& values) {
    auto n = std::make_unique<XMLNode>(kUDCS);
    for (const TUDCVal& v : values) {
        XMLNode* u = n->AddNode(QStringLiteral("u"));
        u->AddAttr(QStringLiteral("ColName"), v.ColName);
        u->AddAttr(QStringLiteral("ColVal"), v.ColValue);
    }
    return n;
}

// At most one value per column name: a repeated name keeps its first value.
TUDCValues udcsFromXML(const XMLNode* n) {
    TUDCValues values;
    if (!n)
        return values;
    for (const auto& u : n->Children) {
        const QString name = u->GetAttrS(QStringLiteral("ColName"));
        // Names compare without case, so children "Load"=5 then "load"=7 give the single value
        // Load=5.
        bool seen = false;
        for (const TUDCVal& v : values)
            seen = seen || v.ColName.compare(name, Qt::CaseInsensitive) == 0;
        if (!seen)
            values.push_back({name, u->GetAttrS(QStringLiteral("ColVal"))});
    }
    return values;
}

// Case-insensitive lookup; a missing name gives empty text, the same as a stored empty value.
QString getUDCVal(const TUDCValues& values, const QString& name) {
    for (const TUDCVal& v : values)
        if (v.ColName.compare(name, Qt::CaseInsensitive) == 0)
            return v.ColValue;
    return QString();
}

// A case-insensitive match keeps its stored spelling: setting "reps" where "Reps" exists changes
// only the value; otherwise a new pair is appended.
void setUDCVal(TUDCValues& values, const QString& name, const QString& value) {
    for (TUDCVal& v : values)
        if (v.ColName.compare(name, Qt::CaseInsensitive) == 0) {
            v.ColValue = value;
            return;
        }
    values.push_back({name, value});
}

// Meters per unit.
double metersPer(TDistType t) {
    switch (t) {
    case tdtMiles:
        return 1609.344;
    case tdtFeet:
        return 0.3048;
    case tdtYards:
        return 0.9144;
    case tdtInches:
        return 0.0254;
    case tdtMeters:
        return 1;
    case tdtKM:
        return 1000;
    case tdtCentimeters:
        return 0.01;
    }
    // Reached only for values outside the enum.
    return 1;
}

} // namespace

// kg when the configurator is not started or is metric, lbs otherwise.
TWeightType DefaultWeightType() {
    const TConfigurator* c = ConfiguratorIfStarted();
    return !c || c->MetricSystem() == msMetric ? tdtKG : tdtLBS;
}

// Meters when the configurator is not started or is metric, miles otherwise.
TDistType DefaultDistType() {
    const TConfigurator* c = ConfiguratorIfStarted();
    return !c || c->MetricSystem() == msMetric ? tdtMeters : tdtMiles;
}

QString WeightUnitWord(TWeightType t) {
    return t == tdtKG ? QStringLiteral("kg") : QStringLiteral("lbs");
}

// km and cm have one form, so singular is ignored for them; values outside the enum give empty
// text.
QString DistUnitWord(TDistType t, bool singular) {
    switch (t) {
    case tdtMiles:
        return singular ? QStringLiteral("mile") : QStringLiteral("miles");
    case tdtFeet:
        return singular ? QStringLiteral("foot") : QStringLiteral("feet");
    case tdtYards:
        return singular ? QStringLiteral("yard") : QStringLiteral("yards");
    case tdtInches:
        return singular ? QStringLiteral("inch") : QStringLiteral("inches");
    case tdtMeters:
        return singular ? QStringLiteral("meter") : QStringLiteral("meters");
    case tdtKM:
        return QStringLiteral("km");
    case tdtCentimeters:
        return QStringLiteral("cm");
    }
    return QString();
}

// ---- TWeightWrap ----

TWeightWrap::TWeightWrap() : WMetric(DefaultWeightType()) {}

// Quant is copied because replace works in place and the method is const. Commas become dots, so
// "62,5" is stored as "62.5".
std::unique_ptr<XMLNode> TWeightWrap::ToXML() const {
    auto n = std::make_unique<XMLNode>(kWeightWrap);
    QString q = Quant;
    n->AddAttr(QStringLiteral("Q"), q.replace(QLatin1Char(','), QLatin1Char('.')));
    n->AddAttrI(QStringLiteral("M"), WMetric);
    return n;
}

// M must be present even though a bad value falls back to the default unit.
void TWeightWrap::FromXML(const XMLNode& x) {
    requireAttr(x, "M");
    WMetric = TWeightType(readOrdinal(x, "M", tdtLBS, tdtKG, DefaultWeightType()));
    Quant = x.GetAttrS(QStringLiteral("Q"));
    const TConfigurator* c = ConfiguratorIfStarted();
    // Undoes the write-side conversion for comma locales: stored "62.5" shows as "62,5".
    if (c && c->FloatingChar() == QLatin1Char(','))
        Quant.replace(QLatin1Char('.'), QLatin1Char(','));
}

// ---- TDistWrap ----

TDistWrap::TDistWrap() : DMetric(DefaultDistType()) {}

// Multiplying a quantity in from by the result gives it in to. Lookup order is kExact, then
// kReverse, then the metersPer ratio. Examples: miles to feet is 5280; feet to miles is
// 0.0001893939; cm to km is in neither table, so it is 0.01 / 1000 = 0.00001.
double DistFactor(TDistType from, TDistType to) {
    if (from == to)
        return 1;
    // Exact where a unit is a whole multiple of the other; the other way round the factors are
    // rounded to seven significant digits.
    struct Exact {
        TDistType big, small;
        double factor;
    };
    static constexpr Exact kExact[] = {
        {tdtMiles, tdtFeet, 5280},        {tdtMiles, tdtYards, 1760},
        {tdtMiles, tdtInches, 63360},     {tdtMiles, tdtMeters, 1609.344},
        {tdtMiles, tdtKM, 1.609344},      {tdtMiles, tdtCentimeters, 160934.4},
        {tdtYards, tdtFeet, 3},           {tdtYards, tdtInches, 36},
        {tdtYards, tdtMeters, 0.9144},    {tdtYards, tdtCentimeters, 91.44},
        {tdtFeet, tdtInches, 12},         {tdtFeet, tdtMeters, 0.3048},
        {tdtFeet, tdtCentimeters, 30.48}, {tdtInches, tdtCentimeters, 2.54},
        {tdtKM, tdtMeters, 1000},         {tdtKM, tdtCentimeters, 100000},
        {tdtMeters, tdtCentimeters, 100},
    };
    static constexpr Exact kReverse[] = {
        {tdtFeet, tdtMiles, 0.0001893939},
        {tdtYards, tdtMiles, 0.0005681818},
        {tdtInches, tdtMiles, 0.00001578283},
        {tdtInches, tdtFeet, 0.08333333},
        {tdtInches, tdtYards, 0.02777778},
        {tdtMeters, tdtMiles, 0.0006213712},
        {tdtMeters, tdtFeet, 3.28084},
        {tdtMeters, tdtYards, 1.093613},
        {tdtMeters, tdtInches, 39.37008},
        {tdtKM, tdtMiles, 0.6213712},
        {tdtKM, tdtFeet, 3280.84},
        {tdtKM, tdtYards, 1093.613},
        {tdtKM, tdtInches, 39370.08},
        {tdtCentimeters, tdtMiles, 0.000006213712},
        {tdtCentimeters, tdtFeet, 0.0328084},
        {tdtCentimeters, tdtYards, 0.01093613},
        {tdtCentimeters, tdtInches, 0.3937008},
        {tdtFeet, tdtYards, 0.3333333},
    };
    for (const Exact& e : kExact)
        if (e.big == from && e.small == to)
            return e.factor;
    for (const Exact& e : kReverse)
        if (e.big == from && e.small == to)
            return e.factor;
    // Left: meters, km and cm among themselves going down, which are exact decimals.
    return metersPer(from) / metersPer(to);
}

// The -1 sentinel is passed through unconverted; 2 miles in feet gives 2 * 5280 = 10560.
double TDistWrap::GetQuantIn(TDistType unit) const {
    if (Quant == -1)
        return -1;
    return Quant * DistFactor(DMetric, unit);
}

// Unset shows only the plural unit word; otherwise the number comes from FormatNumber(Quant, 4),
// and the singular word is used only when Quant equals 1.
QString TDistWrap::GetString() const {
    if (Quant == -1)
        return DistUnitWord(DMetric, false);
    return FormatNumber(Quant, 4) + QLatin1Char(' ') + DistUnitWord(DMetric, Quant == 1);
}

// -1 is written as is and reads back as -1, since FromXML rejects negatives.
std::unique_ptr<XMLNode> TDistWrap::ToXML() const {
    auto n = std::make_unique<XMLNode>(kDistWrap);
    n->AddAttrF(QStringLiteral("Q"), Quant);
    n->AddAttrI(QStringLiteral("M"), DMetric);
    return n;
}

// Both Q and M must be present. Non-finite, negative or above-kMaxStoredDistance Q reads as -1:
// "-3" gives -1, "5" gives 5.
void TDistWrap::FromXML(const XMLNode& x) {
    const XMLAttr& q = requireAttr(x, "Q");
    requireAttr(x, "M");
    DMetric = TDistType(readOrdinal(x, "M", tdtMiles, tdtCentimeters, DefaultDistType()));
    const double v = namesNonFinite(q.Value) ? -1 : ParseXMLFloat(q.Value);
    Quant = v >= 0 && v <= kMaxStoredDistance ? v : -1;
}

// ---- TDrillSet ----

TDrillSet::TDrillSet() = default;

// Sets, reps, weight, distance, tempo, duration and rest are not checked, so a row holding only
// those counts as empty and TrimEmptyRows drops it.
bool TDrillSet::IsEmpty() const {
    return WDrillID == -1 && WNotes.isEmpty() && UDCValues.empty();
}

QString TDrillSet::GetUDCVal(const QString& name) const {
    return getUDCVal(UDCValues, name);
}

void TDrillSet::SetUDCVal(const QString& name, const QString& value) {
    setUDCVal(UDCValues, name, value);
}

// Limb and both wrap children are always written because FromXML requires them; UDCS is written
// only when there are values, since reading accepts its absence.
std::unique_ptr<XMLNode> TDrillSet::ToXML() const {
    auto n = std::make_unique<XMLNode>(kDSet);
    addOptCount(*n, "DID", WDrillID);
    addOptCount(*n, "Sets", WSets);
    addOptText(*n, "Reps", WReps);
    addOptText(*n, "Tempo", WTempo);
    addOptCount(*n, "Dur", WDuration);
    addOptCount(*n, "Rest", WRest);
    addOptText(*n, "Notes", WNotes);
    n->AddAttrI(QStringLiteral("Limb"), WLimb);
    n->AddNode(WWeight.ToXML());
    n->AddNode(WDist.ToXML());
    if (!UDCValues.empty())
        n->AddNode(udcsToXML(UDCValues));
    return n;
}

// Fields are assigned in order, so a missing WeightWrap or DistWrap child throws after the earlier
// fields are already overwritten.
void TDrillSet::FromXML(const XMLNode& x) {
    requireAttr(x, "Limb");
    // A Limb outside lLeft..lBiLateral reads as lBiLateral.
    WLimb = TLimb(readOrdinal(x, "Limb", lLeft, lBiLateral, lBiLateral));
    // Unlike readOptCount, any stored integer is kept, including values below -1.
    WDrillID = x.FindAttr(QStringLiteral("DID")) ? x.GetAttrI(QStringLiteral("DID")) : -1;
    WSets = readOptCount(x, "Sets");
    WReps = x.GetAttrS(QStringLiteral("Reps"));
    WTempo = x.GetAttrS(QStringLiteral("Tempo"));
    WDuration = readOptCount(x, "Dur");
    WRest = readOptCount(x, "Rest");
    WNotes = x.GetAttrS(QStringLiteral("Notes"));
    WWeight.FromXML(requireChild(x, kWeightWrap));
    WDist.FromXML(requireChild(x, kDistWrap));
    UDCValues = udcsFromXML(x.FindNode(kUDCS));
}

// ---- TWSection ----

QString TWSection::GetUDCVal(const QString& name) const {
    return getUDCVal(UDCValues, name);
}

void TWSection::SetUDCVal(const QString& name, const QString& value) {
    setUDCVal(UDCValues, name, value);
}

// Name is always written, while the optional counts and notes are written only when set.
std::unique_ptr<XMLNode> TWSection::ToXML() const {
    auto n = std::make_unique<XMLNode>(kWSec);
    n->AddAttr(QStringLiteral("Name"), Name);
    addOptCount(*n, "Dur", Duration);
    addOptCount(*n, "Reps", Reps);
    addOptCount(*n, "Rest", Rest);
    addOptText(*n, "Notes", Notes);
    if (!UDCValues.empty())
        n->AddNode(udcsToXML(UDCValues));
    return n;
}

// Nothing is required, so any non-DSet row element reads as a section, with -1 or empty text for
// the missing attributes.
void TWSection::FromXML(const XMLNode& x) {
    Name = x.GetAttrS(QStringLiteral("Name"));
    Duration = readOptCount(x, "Dur");
    Reps = readOptCount(x, "Reps");
    Rest = readOptCount(x, "Rest");
    Notes = x.GetAttrS(QStringLiteral("Notes"));
    UDCValues = udcsFromXML(x.FindNode(kUDCS));
}

// ---- TColMap ----

void TColMap::CopyFromXML(const XMLNode& x) {
    // All slots and the count are reset first so slots from an earlier map don't survive.
    Cols = {};
    ColCnt = 0;
    for (const auto& c : x.Children) {
        if (c->Name != QStringLiteral("COL"))
            continue;
        // At most kColMapSlots (30) COL children are read; later ones are dropped.
        if (ColCnt == kColMapSlots)
            break;
        TColRec& r = Cols[size_t(ColCnt++)];
        r.Hidden = c->GetAttrI(QStringLiteral("HIDDEN")) != 0;
        r.ColID =
            TPredefinedCols(readOrdinal(*c, "COLID", col_section_drill, col_undef, col_undef));
        r.UDCName = c->GetAttrS(QStringLiteral("UDCNAME"));
        r.CurWidth = std::max(0, c->GetAttrI(QStringLiteral("WIDTH")));
    }
}

std::unique_ptr<XMLNode> TColMap::ToXML() const {
    auto n = std::make_unique<XMLNode>(kColMap);
    // The clamp keeps indexing inside the array even if ColCnt was set out of range.
    for (int i = 0; i < std::clamp(ColCnt, 0, kColMapSlots); ++i) {
        const TColRec& r = Cols[size_t(i)];
        XMLNode* c = n->AddNode(QStringLiteral("COL"));
        c->AddAttrI(QStringLiteral("HIDDEN"), r.Hidden ? 1 : 0);
        c->AddAttrI(QStringLiteral("COLID"), r.ColID);
        c->AddAttr(QStringLiteral("UDCNAME"), r.UDCName);
        c->AddAttrI(QStringLiteral("WIDTH"), r.CurWidth);
    }
    return n;
}

// user_def slots show their stored UDCName; col_undef and out-of-enum IDs show "UNDEFINED".
QString ColumnHeader(const TColRec& slot) {
    switch (slot.ColID) {
    case col_section_drill:
        return QStringLiteral("SECTION/EXERCISE (Limb)");
    case col_sets:
        return QStringLiteral("SETS");
    case col_reps:
        return QStringLiteral("REPS");
    case col_weight:
        return QStringLiteral("WEIGHT");
    case col_1RM:
        return QStringLiteral("%1RM");
    case col_NRM:
        return QStringLiteral("%NRM");
    case col_tempo:
        return QStringLiteral("TEMPO");
    case col_tut:
        return QStringLiteral("TUT");
    case col_volume:
        return QStringLiteral("VOLUME");
    case col_pace:
        return QStringLiteral("PACE");
    case col_distance:
        return QStringLiteral("DISTANCE");
    case col_duration:
        return QStringLiteral("TIME");
    case col_rest:
        return QStringLiteral("REST");
    case col_notes:
        return QStringLiteral("NOTES");
    case col_user_def:
        return slot.UDCName;
    case col_undef:
        break;
    }
    return QStringLiteral("UNDEFINED");
}

// ---- TWorkout ----

TWorkout::TWorkout(const TWorkout& other) {
    *this = other;
}

// The copy constructor delegates here. Rows are deep-copied because each row owns its set or
// section through a unique_ptr. Building the copy in a local vector means WSets is replaced only
// after every row has been copied.
TWorkout& TWorkout::operator=(const TWorkout& other) {
    if (this == &other)
        return *this;
    WID = other.WID;
    Name = other.Name;
    WDate = other.WDate;
    TOD = other.TOD;
    MET = other.MET;
    METName = other.METName;
    Duration = other.Duration;
    Notes = other.Notes;
    WCols = other.WCols;
    std::vector<TWRow> rows;
    rows.reserve(other.WSets.size());
    for (const TWRow& r : other.WSets) {
        if (const auto* s = std::get_if<std::unique_ptr<TDrillSet>>(&r))
            rows.emplace_back(std::make_unique<TDrillSet>(**s));
        else
            rows.emplace_back(
                std::make_unique<TWSection>(*std::get<std::unique_ptr<TWSection>>(r)));
    }
    WSets = std::move(rows);
    return *this;
}

// Returns a non-owning pointer; it stays valid as rows are appended, because the vector moves only
// the owning pointers, and it is invalid once the row is removed.
TDrillSet* TWorkout::SetAt(int row) const {
    if (row < 0 || row >= RowCount())
        return nullptr;
    const auto* s = std::get_if<std::unique_ptr<TDrillSet>>(&WSets[size_t(row)]);
    return s ? s->get() : nullptr;
}

TWSection* TWorkout::SectionAt(int row) const {
    if (row < 0 || row >= RowCount())
        return nullptr;
    const auto* s = std::get_if<std::unique_ptr<TWSection>>(&WSets[size_t(row)]);
    return s ? s->get() : nullptr;
}

// The returned pointer stays valid until the row is removed.
TDrillSet* TWorkout::AddSet() {
    auto s = std::make_unique<TDrillSet>();
    TDrillSet* p = s.get();
    WSets.emplace_back(std::move(s));
    return p;
}

TWSection* TWorkout::AddSection() {
    auto s = std::make_unique<TWSection>();
    TWSection* p = s.get();
    WSets.emplace_back(std::move(s));
    return p;
}

// With n at or below RowCount nothing happens; 3 rows and n = 5 appends two empty sets.
void TWorkout::AssertRows(int n) {
    while (RowCount() < n)
        AddSet();
}

// Stops at the first trailing section or non-empty set: rows [set A, section, empty, empty] become
// [set A, section].
void TWorkout::TrimEmptyRows() {
    while (!WSets.empty()) {
        const TDrillSet* s = SetAt(RowCount() - 1);
        if (!s || !s->IsEmpty())
            break;
        WSets.pop_back();
    }
}

// Not const because trimming changes the rows. Date, TOD and MET are written only when not -1, and
// WSets is written only when rows remain.
std::unique_ptr<XMLNode> TWorkout::ToXML() {
    TrimEmptyRows();
    auto n = std::make_unique<XMLNode>(kWorkout);
    n->AddAttr(QStringLiteral("Name"), Name);
    if (WDate != -1)
        n->AddAttrF(QStringLiteral("Date"), WDate);
    if (TOD != -1)
        n->AddAttrF(QStringLiteral("TOD"), TOD);
    if (MET != -1)
        n->AddAttrF(QStringLiteral("MET"), MET);
    addOptText(*n, "METStr", METName);
    addOptCount(*n, "Dur", Duration);
    addOptText(*n, "Notes", Notes);
    n->AddNode(WCols.ToXML());
    if (!WSets.empty()) {
        XMLNode* rows = n->AddNode(kWSets);
        for (const TWRow& r : WSets) {
            if (const auto* s = std::get_if<std::unique_ptr<TDrillSet>>(&r))
                rows->AddNode((*s)->ToXML());
            else
                rows->AddNode(std::get<std::unique_ptr<TWSection>>(r)->ToXML());
        }
    }
    return n;
}

// The element must be named Workout and must contain the SCOLMAP child. A row that throws leaves
// the rows before it in WSets.
void TWorkout::FromXML(const XMLNode& x) {
    if (x.Name != kWorkout)
        ThrowWithDetail<EInvalidXMLFile>(
            QStringLiteral("element %1 where Workout was expected").arg(x.Name));
    Name = x.GetAttrS(QStringLiteral("Name"));
    WDate = readOptDate(x, "Date");
    TOD = readTimeOfDay(x, "TOD");
    MET = -1;
    // A MET that is non-finite after ToSingle, or negative, reads as -1.
    if (const XMLAttr* m = x.FindAttr(QStringLiteral("MET")); m && !namesNonFinite(m->Value)) {
        const float v = ToSingle(ParseXMLFloat(m->Value));
        MET = std::isfinite(v) && v >= 0 ? v : -1.0f;
    }
    METName = x.GetAttrS(QStringLiteral("METStr"));
    Duration = readOptCount(x, "Dur");
    Notes = x.GetAttrS(QStringLiteral("Notes"));
    WCols.CopyFromXML(requireChild(x, kColMap));
    WSets.clear();
    if (const XMLNode* rows = x.FindNode(kWSets)) {
        for (const auto& c : rows->Children) {
            // Any child not named DSet is read as a section.
            if (c->Name == kDSet)
                AddSet()->FromXML(*c);
            else
                AddSection()->FromXML(*c);
        }
    }
}

// ---- TWWrapper ----

void TWWrapper::CopyFromXML(const XMLNode& x) {
    // WList is cleared first; a child that is not a Workout throws, leaving the workouts read so
    // far in the list.
    WList.clear();
    for (const auto& c : x.Children) {
        auto w = std::make_unique<TWorkout>();
        w->FromXML(*c);
        WList.push_back(std::move(w));
    }
}

// Each workout's ToXML trims its trailing empty sets, so writing also changes the workouts held in
// memory.
std::unique_ptr<XMLNode> TWWrapper::CopyToXML() {
    auto n = std::make_unique<XMLNode>(QStringLiteral("WW"));
    for (const auto& w : WList)
        n->AddNode(w->ToXML());
    return n;
}

// ---- TUDC, TTrainOpt ----

void TUDC::CopyFromXML(const XMLNode& x) {
    // A negative width reads as 0. UDC_id is set to WholeDay(Parent->IDDate) only when Parent is
    // set; otherwise it keeps its current value.
    UDC_name = x.GetAttrS(QStringLiteral("Name"));
    UDC_width = std::max(0, x.GetAttrI(QStringLiteral("Width")));
    if (Parent)
        UDC_id = WholeDay(Parent->IDDate);
}

// The id is not written; reading takes it from the record's parent instead.
std::unique_ptr<XMLNode> TUDC::CopyToXML() {
    auto n = std::make_unique<XMLNode>(QStringLiteral("SUDC"));
    n->AddAttr(QStringLiteral("Name"), UDC_name);
    n->AddAttrI(QStringLiteral("Width"), UDC_width);
    return n;
}

void TTrainOpt::CopyFromXML(const XMLNode& x) {
    // PrintDrills depends only on the attribute's presence, and CopyToXML writes it with empty
    // text only when true. A Pace outside the enum reads as tdtDistPerTime.
    UseShortNames = x.GetAttrI(QStringLiteral("Names")) != 0;
    PaceType = TPaceType(readOrdinal(x, "Pace", tdtDistPerTime, tdtTimePerDist, tdtDistPerTime));
    PrintDrills = x.FindAttr(QStringLiteral("PrintDrills")) != nullptr;
}

std::unique_ptr<XMLNode> TTrainOpt::CopyToXML() {
    auto n = std::make_unique<XMLNode>(QStringLiteral("STrainOpt"));
    n->AddAttrI(QStringLiteral("Names"), UseShortNames ? 1 : 0);
    n->AddAttrI(QStringLiteral("Pace"), PaceType);
    if (PrintDrills)
        n->AddAttr(QStringLiteral("PrintDrills"), QString());
    return n;
}
