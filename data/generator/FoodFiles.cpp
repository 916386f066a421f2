// foods.dat (the food database: categories, foods per 100 g, household measures) from the USDA
// tables, and FW.DAT (the serving-unit dictionary).
#include "CsvReader.h"
#include "DataGen.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace {

// The food groups in the order a person browses them, with plain names. A group of the table
// that is missing here still ships, after these, under its own name.
struct GroupName {
    // Matched as text against the group_code columns of foods.csv and food_groups.csv, so the
    // leading zeros count: "0900" and "900" are different groups.
    const char* code;
    // The category name written to foods.dat for this code. The group_name of food_groups.csv is
    // used only for codes that are not in this table.
    const char* name;
};
// Gives the order of the Category nodes in foods.dat. A code listed here that has no foods gets no
// Category at all.
constexpr GroupName kGroupOrder[] = {
    {"0900", "Fruits and Fruit Juices"},
    {"1100", "Vegetables"},
    {"1600", "Beans, Peas, Lentils and Soy"},
    {"1200", "Nuts and Seeds"},
    {"2000", "Grains, Rice and Pasta"},
    {"0800", "Breakfast Cereals"},
    {"1800", "Breads, Cakes and Baked Goods"},
    {"0100", "Dairy and Eggs"},
    {"0500", "Poultry"},
    {"1300", "Beef"},
    {"1000", "Pork"},
    {"1700", "Lamb, Veal and Game"},
    {"0700", "Sausages and Cold Cuts"},
    {"1500", "Fish and Seafood"},
    {"0400", "Fats and Oils"},
    {"0600", "Soups, Sauces and Gravies"},
    {"0200", "Spices and Herbs"},
    {"1900", "Sweets"},
    {"2500", "Snacks"},
    {"1400", "Beverages"},
    {"2200", "Meals, Entrees and Side Dishes"},
    {"2100", "Fast Foods"},
    {"3600", "Restaurant Foods"},
    {"0300", "Baby Foods"},
    {"3500", "American Indian and Alaska Native Foods"},
};

// The six additional nutrients, in the order of the "O" attribute.
const char* const kOtherNutrients[] = {"sugars_g",  "calcium_mg",      "potassium_mg",
                                       "sodium_mg", "saturated_fat_g", "cholesterol_mg"};

// One household measure of a food, from one row of food_units.csv. seq only orders the units of
// one food. amount and grams are both checked to be above zero before a Unit is stored.
struct Unit {
    int seq;
    double amount;
    QString text;
    double grams;
};

// Builds the Food node for row r of foods.csv. Each nutrient cell goes through SourceNumber: a
// blank cell gives 0, and a negative or non-numeric cell throws with the row's location. E, P, F
// and C are always written, while A and FI are written only when nonzero. O packs the six
// kOtherNutrients values in their order, joined by colons, for example "5:120:300:40:1.2:0".
std::unique_ptr<XMLNode> foodNode(const CsvTable& foods, int r, const std::vector<Unit>& units) {
    const QStringList& row = foods.row(r);
    const QString at = foods.where(r);
    // Looks up the column by name on every call, so a missing column fails the same way for every
    // food.
    auto value = [&](const char* column) {
        return SourceNumber(row[foods.column(QLatin1String(column))], at);
    };
    auto food = std::make_unique<XMLNode>(QStringLiteral("Food"));
    // The name is trimmed, so a name made only of spaces counts as empty and is refused.
    const QString name = row[foods.column(QStringLiteral("name"))].trimmed();
    if (name.isEmpty())
        throw DataGenError(at + QStringLiteral(": a food without a name"));
    food->AddAttr(QStringLiteral("name"), name);
    food->AddAttr(QStringLiteral("E"), FormatGeneralFloat(value("energy_kcal")));
    food->AddAttr(QStringLiteral("P"), FormatGeneralFloat(value("protein_g")));
    food->AddAttr(QStringLiteral("F"), FormatGeneralFloat(value("fat_g")));
    food->AddAttr(QStringLiteral("C"), FormatGeneralFloat(value("carbohydrate_g")));
    // A zero alcohol or fiber value is left out, so an absent A or FI stands for 0.
    if (const double alcohol = value("alcohol_g"); alcohol != 0)
        food->AddAttr(QStringLiteral("A"), FormatGeneralFloat(alcohol));
    if (const double fiber = value("fiber_g"); fiber != 0)
        food->AddAttr(QStringLiteral("FI"), FormatGeneralFloat(fiber));
    QStringList other;
    for (const char* column : kOtherNutrients)
        other << FormatGeneralFloat(value(column));
    // Always holds six fields, one per kOtherNutrients entry, even when every value is 0.
    food->AddAttr(QStringLiteral("O"), other.join(QLatin1Char(':')));

    // Adds one w child per unit, in the order of the vector (the caller sorts it by seq). gr is
    // the weight in grams of mod times the unit desc.
    for (const Unit& u : units) {
        XMLNode* w = food->AddNode(QStringLiteral("w"));
        w->AddAttr(QStringLiteral("mod"), FormatGeneralFloat(u.amount));
        w->AddAttr(QStringLiteral("desc"), u.text);
        w->AddAttr(QStringLiteral("gr"), FormatGeneralFloat(u.grams));
    }
    return food;
}

} // namespace

// Reads the three food tables and checks them all before anything is written. It groups the units
// by food id, orders the categories, and sorts the foods of each category by name. foods.dat is
// written only at the end, so any DataGenError leaves the old file in place.
void WriteFoodDatabase(const GenContext& ctx) {
    const CsvTable groups = CsvTable::Read(ctx.source(QStringLiteral("foods/food_groups.csv")));
    const CsvTable foods = CsvTable::Read(ctx.source(QStringLiteral("foods/foods.csv")));
    const CsvTable units = CsvTable::Read(ctx.source(QStringLiteral("foods/food_units.csv")));

    // Units by food, in their sequence order.
    QHash<QString, std::vector<Unit>> unitsOf;
    {
        // The column indexes are looked up once and reused for every row.
        const int id = units.column(QStringLiteral("food_id")),
                  seq = units.column(QStringLiteral("seq")),
                  amount = units.column(QStringLiteral("amount")),
                  text = units.column(QStringLiteral("unit")),
                  grams = units.column(QStringLiteral("grams"));
        for (int r = 0; r < units.rowCount(); ++r) {
            const QStringList& row = units.row(r);
            bool ok = false;
            // toInt fails on a blank cell and on a decimal such as "1.5", and both are refused.
            const int s = row[seq].toInt(&ok);
            if (!ok)
                throw DataGenError(units.where(r) +
                                   QStringLiteral(": the sequence is not a number"));
            // SourceNumber turns a blank cell into 0, so a missing amount or weight is caught by
            // the <= 0 check below.
            const double a = SourceNumber(row[amount], units.where(r));
            const double g = SourceNumber(row[grams], units.where(r));
            const QString t = row[text].trimmed();
            // A zero amount would divide the grams by zero when the food is logged.
            if (a <= 0 || g <= 0 || t.isEmpty())
                throw DataGenError(units.where(r) +
                                   QStringLiteral(": a unit needs an amount, a weight and a name"));
            // Keyed by the raw food_id text, not trimmed, which is the same text that foods.csv is
            // later matched with.
            unitsOf[row[id]].push_back({s, a, t, g});
        }
        // A stable sort keeps equal seq values in file order: seq 2, 1, 2 becomes 1, then the two
        // 2s as they appeared.
        for (auto& list : unitsOf)
            std::stable_sort(list.begin(), list.end(),
                             [](const Unit& a, const Unit& b) { return a.seq < b.seq; });
    }

    // Category order: the table above, then any other group of the source.
    std::vector<std::pair<QString, QString>> order; // code, name
    // The fixed order comes first, and groups found only in the source are appended after it.
    for (const GroupName& g : kGroupOrder)
        order.emplace_back(QLatin1String(g.code), QLatin1String(g.name));
    {
        const int code = groups.column(QStringLiteral("group_code")),
                  name = groups.column(QStringLiteral("group_name"));
        for (int r = 0; r < groups.rowCount(); ++r) {
            const QString c = groups.row(r)[code];
            // A source code is appended only if it is not already in order, so a repeated row in
            // food_groups.csv adds its group once, under the first name seen.
            if (std::none_of(order.begin(), order.end(),
                             [&](const auto& o) { return o.first == c; }))
                order.emplace_back(c, groups.row(r)[name].trimmed());
        }
    }

    // Row indexes of foods.csv per group code, in file order until they are sorted below.
    QHash<QString, std::vector<int>> foodsOf; // group code -> rows
    QSet<QString> foodIds;
    const int groupColumn = foods.column(QStringLiteral("group_code"));
    const int idColumn = foods.column(QStringLiteral("food_id"));
    const int nameColumn = foods.column(QStringLiteral("name"));
    for (int r = 0; r < foods.rowCount(); ++r) {
        const QString code = foods.row(r)[groupColumn];
        // A food whose group is neither in kGroupOrder nor in food_groups.csv stops the run.
        if (std::none_of(order.begin(), order.end(),
                         [&](const auto& o) { return o.first == code; }))
            throw DataGenError(foods.where(r) + QStringLiteral(": unknown food group ") + code);
        foodsOf[code].push_back(r);
        // Refusing a repeated id keeps every food_id unique, which unitsOf relies on to give each
        // unit exactly one food.
        if (foodIds.contains(foods.row(r)[idColumn]))
            throw DataGenError(foods.where(r) + QStringLiteral(": a second food with the same id"));
        foodIds.insert(foods.row(r)[idColumn]);
    }

    // Runs after all foods are read, so every unit must belong to some food. QHash order is not
    // fixed, so which unknown id is reported first can vary between runs.
    for (auto it = unitsOf.cbegin(); it != unitsOf.cend(); ++it) {
        if (!foodIds.contains(it.key()))
            throw DataGenError(QStringLiteral("foods/food_units.csv: units of an unknown food ") +
                               it.key());
    }

    XMLNode root(QStringLiteral("Foods"));
    for (const auto& [code, name] : order) {
        // value returns an empty vector for a group without foods, and such a group is skipped.
        std::vector<int> rows = foodsOf.value(code);
        if (rows.empty())
            continue;
        // Alphabetical within a category, so that a person browsing it finds a food by name.
        std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
            // Case-insensitive, and because the sort is stable, names that differ only in case
            // keep their file order.
            return QString::compare(foods.row(a)[nameColumn], foods.row(b)[nameColumn],
                                    Qt::CaseInsensitive) < 0;
        });
        XMLNode* category = root.AddNode(QStringLiteral("Category"));
        category->AddAttr(QStringLiteral("name"), name);
        for (int r : rows) {
            // Used for a food without units, whose Food node then has no w children.
            static const std::vector<Unit> kNone;
            const auto it = unitsOf.constFind(foods.row(r)[idColumn]);
            category->AddNode(foodNode(foods, r, it == unitsOf.cend() ? kNone : *it));
        }
    }
    WriteDocumentFile(ctx, QStringLiteral("foods.dat"), root);
}

// Writes FW.DAT, a fixed dictionary of serving units. Each entry is written with mod 1, so gr is
// the weight of one unit.
void WriteServingUnits(const GenContext& ctx) {
    // The largest 32-bit int, written as gr for a unit whose weight depends on the food.
    constexpr double kUnknown = 2147483647;
    struct Entry {
        const char* name;
        double grams;
    };
    // The default dictionary first, in its order; then common units. Only mass units and the
    // metric volumes (counted as water, as the defaults do) have a fixed weight: what a cup, a
    // spoon or a piece weighs depends on the food.
    constexpr Entry kUnits[] = {
        {"oz", 28.35},
        {"kg", 1000},
        {"pound(s)", 453},
        {"tablespoon(s)", kUnknown},
        {"teaspoon(s)", kUnknown},
        {"pint", kUnknown},
        {"quart", kUnknown},
        {"gallon", kUnknown},
        {"liter", 1000},
        {"ml", 1},
        {"dl", 10},
        {"half", kUnknown},
        {"slice", kUnknown},
        {"piece", kUnknown},
        {"serving", kUnknown},
        {"small", kUnknown},
        {"medium", kUnknown},
        {"large", kUnknown},
        {"package", kUnknown},
        {"bar", kUnknown},
        {"bag", kUnknown},
        {"box", kUnknown},
        {"meal", kUnknown},
        {"g", 1},
        {"lb", 453.59},
        {"cl", 10},
        {"cup", kUnknown},
        {"fl oz", kUnknown},
        {"can", kUnknown},
        {"bottle", kUnknown},
        {"glass", kUnknown},
        {"scoop", kUnknown},
        {"stick", kUnknown},
    };
    // Entries are written in kUnits order, with the default dictionary first.
    XMLNode root(QStringLiteral("WeightsInformation"));
    for (const Entry& e : kUnits) {
        XMLNode* w = root.AddNode(QStringLiteral("w"));
        // Because mod is 1, gr is grams per single unit: "oz" gives 28.35 and "dl" gives 10.
        w->AddAttrF(QStringLiteral("mod"), 1);
        w->AddAttr(QStringLiteral("desc"), QLatin1String(e.name));
        w->AddAttrF(QStringLiteral("gr"), e.grams);
    }
    WriteDocumentFile(ctx, QStringLiteral("FW.DAT"), root);
}
