// GDDB.DAT, the exercise dictionary, from the exercise table: the classifications with their
// pick lists, and every exercise with its muscles, equipment, movement type, the way it is
// measured and whether it is done one side at a time.
#include "CsvReader.h"
#include "DataGen.h"

#include "storage/XMLUtil.h"

#include <QRegularExpression>
#include <QSet>
#include <algorithm>

namespace {

constexpr qint32 kExercisesSignature = 94387390;
// Exercise records start at 21 because ids 11 to 17 hold the seven classifications written below.
// Row r of the table becomes record 21 + r.
constexpr qint32 kFirstExerciseRecord = 21;

// The ordinals of the stored measure.
enum Measure { tdmNone, tdmWeight, tdmReps, tdmTime, tdmDistanceTime, tdmDistance };

// Names that settle the measure whatever the category says.
struct NameRule {
    const char* words;
    Measure measure;
};
// These are checked in order as substrings of the lower-cased name, before anything else, and the
// first match wins. So any name containing "bodyweight" is counted in reps whatever its category
// or equipment.
constexpr NameRule kNameRules[] = {
    {"long jump", tdmDistance}, {"wind sprints", tdmDistanceTime}, {"battling ropes", tdmTime},
    {"balance board", tdmTime}, {"rope jumping", tdmTime},         {"stairmaster", tdmTime},
    {"step mill", tdmTime},     {"bodyweight", tdmReps},
};
// Equipment whose load is weighed.
const char* const kLoadedEquipment[] = {"barbell",     "dumbbell",     "cable",        "machine",
                                        "kettlebells", "e-z curl bar", "medicine ball"};
// Names that say a load is added to equipment listed as "other", bands or a ball (whole words:
// a sledgehammer is not a sled).
const QRegularExpression& loadWords() {
    // Whole words, case-insensitive: "Sled Push" matches and "Sledgehammer Swing" does not. Both
    // "plate" and "plates" match.
    static const QRegularExpression words(
        QStringLiteral("\\b(weighted|plates?|sled|trap bar|chains?|wrist roller|svend|otis|"
                       "harness)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return words;
}

// Precedence runs: name rules, stretching, cardio, strongman, static force, weighed equipment,
// load words, then reps. A stretching row with force pull named "Arm Circles" is moving and not
// held, so it gets reps. The same force with "Hamstring Stretch" gives time.
Measure measureOf(const QString& category, const QString& equipment, const QString& force,
                  const QString& name) {
    const QString n = name.toLower();
    for (const NameRule& r : kNameRules)
        if (n.contains(QLatin1String(r.words)))
            return r.measure;
    if (category == QLatin1String("stretching")) {
        // Circles, swings and other moving stretches are counted; the others are held.
        const bool moving = force == QLatin1String("push") || force == QLatin1String("pull");
        const bool held =
            n.contains(QLatin1String("stretch")) && !n.contains(QLatin1String("dynamic"));
        return moving && !held ? tdmReps : tdmTime;
    }
    if (category == QLatin1String("cardio"))
        return tdmDistanceTime;
    if (category == QLatin1String("strongman"))
        return tdmWeight;
    // This is checked before equipment, so a static hold with a barbell or dumbbell is timed, not
    // weighed.
    if (force == QLatin1String("static"))
        return tdmTime; // holds: planks, bridges, isometrics, grip holds
    for (const char* e : kLoadedEquipment)
        if (equipment == QLatin1String(e)) {
            // Medicine ball throws and passes are counted, not weighed.
            if (category == QLatin1String("plyometrics") &&
                equipment == QLatin1String("medicine ball"))
                return tdmReps;
            return tdmWeight;
        }
    // Reached only for equipment outside the weighed list, such as "other" or bands, where the
    // name alone can show a load.
    if (loadWords().match(name).hasMatch())
        return tdmWeight;
    return tdmReps; // bodyweight work, bands, balls, jumps and drills
}

// "alternat" has no closing word boundary, so it matches both alternate and alternating.
// "Alternating Dumbbell Curl" is therefore stored with LAT 1.
bool isUnilateral(const QString& name) {
    static const QRegularExpression oneSide(
        QStringLiteral(
            "\\b(one[- ]arm|one[- ]leg|one[- ]hand|single[- ](arm|leg|dumbbell)|alternat)"),
        QRegularExpression::CaseInsensitiveOption);
    return oneSide.match(name).hasMatch();
}

// "e-z curl bar" -> "E-Z Curl Bar"
QString titleCase(const QString& text) {
    // Collapses whitespace, then upper-cases the first letter and each letter after a space or
    // hyphen. Other letters keep their case.
    QString s = text.simplified();
    for (qsizetype i = 0; i < s.size(); ++i)
        if (i == 0 || s[i - 1] == QLatin1Char(' ') || s[i - 1] == QLatin1Char('-'))
            s[i] = s[i].toUpper();
    return s;
}

// Splits on commas, title-cases each part and drops empty parts and repeats, keeping the first
// order: "chest, Chest,triceps" gives Chest, Triceps.
QStringList items(const QString& list) {
    QStringList out;
    for (const QString& part : list.split(QLatin1Char(','), Qt::SkipEmptyParts))
        if (const QString t = titleCase(part); !t.isEmpty() && !out.contains(t))
            out << t;
    return out;
}

QStringList sorted(const QSet<QString>& set) {
    QStringList list(set.begin(), set.end());
    // QString ordering compares code units, so upper-case letters sort before lower-case ones.
    std::sort(list.begin(), list.end());
    return list;
}

std::unique_ptr<XMLNode> classification(const QString& name, const QStringList& pickList) {
    auto node = std::make_unique<XMLNode>(QStringLiteral("DClass"));
    node->AddAttr(QStringLiteral("Name"), name);
    for (const QString& item : pickList)
        node->AddNode(std::make_unique<XMLNode>(QStringLiteral("SubC"), item));
    return node;
}

// The duplicate rule of the exercise editor: letter case and spaces do not count.
QString nameKey(const QString& name) {
    // "Bench Press", "bench press" and "BenchPress" share the key benchpress, so a second one of
    // them is rejected.
    QString k = name.toLower();
    k.remove(QLatin1Char(' '));
    return k;
}

} // namespace

void WriteExercises(const GenContext& ctx) {
    const CsvTable table = CsvTable::Read(ctx.source(QStringLiteral("exercises.csv")));
    const int nameColumn = table.column(QStringLiteral("name"));
    const int categoryColumn = table.column(QStringLiteral("category"));
    const int equipmentColumn = table.column(QStringLiteral("equipment"));
    const int primaryColumn = table.column(QStringLiteral("primary_muscles"));
    const int secondaryColumn = table.column(QStringLiteral("secondary_muscles"));
    const int forceColumn = table.column(QStringLiteral("force"));
    const int mechanicColumn = table.column(QStringLiteral("mechanic"));

    // These hold the distinct values over all rows. They become the pick lists of the
    // classifications.
    QSet<QString> muscles, movements, equipments, names;
    std::vector<GenRecord> drills;
    for (int r = 0; r < table.rowCount(); ++r) {
        const QStringList& row = table.row(r);
        const QString name = row[nameColumn].simplified();
        if (name.isEmpty())
            throw DataGenError(table.where(r) + QStringLiteral(": an exercise without a name"));
        if (names.contains(nameKey(name)))
            throw DataGenError(table.where(r) + QStringLiteral(": a second exercise named ") +
                               name);
        names.insert(nameKey(name));

        // Category, equipment and force are lower-cased for rule matching. The stored equipment is
        // the title-cased form.
        const QString category = row[categoryColumn].trimmed().toLower();
        const QString equipmentKey = row[equipmentColumn].simplified().toLower();
        const QString force = row[forceColumn].trimmed().toLower();
        // Primary and secondary muscles form one list, so a muscle named in both appears once.
        const QStringList targets =
            items(row[primaryColumn] + QLatin1Char(',') + row[secondaryColumn]);
        // Mechanic comes first, then force: compound and push give "Compound, Push". An empty
        // mechanic leaves only the force.
        const QStringList movement =
            items(row[mechanicColumn] + QLatin1Char(',') + row[forceColumn]);
        const QString equipment = titleCase(equipmentKey);
        for (const QString& m : targets)
            muscles.insert(m);
        for (const QString& m : movement)
            movements.insert(m);
        if (!equipment.isEmpty())
            equipments.insert(equipment);

        auto drill = std::make_unique<XMLNode>(QStringLiteral("Drill"));
        drill->AddAttr(QStringLiteral("Name"), name);
        drill->AddAttr(QStringLiteral("ShortName"), QString());
        drill->AddAttr(QStringLiteral("Muscles"), targets.join(QStringLiteral(", ")));
        drill->AddAttr(QStringLiteral("Equipment"), equipment);
        drill->AddAttr(QStringLiteral("TOM"), movement.join(QStringLiteral(", ")));
        // The enum ordinal is what gets stored, so the order of Measure fixes the numbers in the
        // file.
        drill->AddAttrI(QStringLiteral("TDM"), measureOf(category, equipmentKey, force, name));
        drill->AddAttrI(QStringLiteral("LAT"), isUnilateral(name) ? 1 : 0);
        drill->AddAttr(QStringLiteral("Instructions"), QString());
        for (const char* ud : {"UDOne", "UDTwo", "UDThree", "UDFour"})
            drill->AddAttr(QLatin1String(ud), QString());
        // Record ids follow table order, so reordering or inserting rows renumbers every later
        // exercise.
        drills.push_back({kFirstExerciseRecord + r, 0, GetDataPassword(), std::move(drill)});
    }

    std::vector<GenRecord> records;
    // Movement type: how the exercise moves (compound, isolation), then its force.
    QStringList movementList;
    // Compound and Isolation lead when present, and the remaining force values follow in sorted
    // order.
    for (const char* m : {"Compound", "Isolation"})
        if (movements.remove(QLatin1String(m)))
            movementList << QLatin1String(m);
    movementList << sorted(movements);
    // Fixed ids 11 to 13 go to the three named classifications, and ids 14 to 17 to four empty
    // user-defined ones.
    records.push_back({11, 0, GetDataPassword(),
                       classification(QStringLiteral("Target Muscles"), sorted(muscles))});
    records.push_back(
        {12, 0, GetDataPassword(), classification(QStringLiteral("Movement Type"), movementList)});
    records.push_back({13, 0, GetDataPassword(),
                       classification(QStringLiteral("Equipment"), sorted(equipments))});
    for (int i = 1; i <= 4; ++i)
        records.push_back({13 + i, 0, GetDataPassword(),
                           classification(QStringLiteral("User Defined #%1").arg(i), {})});
    // The drills are moved in after the classifications, which leaves the nodes in drills empty.
    for (GenRecord& d : drills)
        records.push_back(std::move(d));
    // This is reached only after every row has passed its checks, so a faulty table leaves the
    // existing GDDB.DAT in place.
    WriteRecordFile(ctx, QStringLiteral("GDDB.DAT"), kExercisesSignature, records);
}
