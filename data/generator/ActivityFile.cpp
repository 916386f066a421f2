// SAA.DAT, the activities dictionary, from the compendium table: a readable name, the MET value
// and a usual duration for every activity.
#include "CsvReader.h"
#include "DataGen.h"

#include "storage/XMLUtil.h"

#include <QHash>
#include <QRegularExpression>

namespace {

constexpr qint32 kActivitiesSignature = 95739423;
constexpr qint32 kFirstActivityRecord = 10;

// Slips of the published table that would read badly in a list.
struct Fix {
    const char* from;
    const char* to;
};
constexpr Fix kSourceFixes[] = {
    {"e  ffort", "effort"},
    {"f  arming", "farming"},
    {"19  th  century", "19th century"},
    {"Curves  TM  exercise", "Curves exercise"},
    {"compositing", "composting"},
    // A row that repeats the next row's text after its own.
    {" (Taylor Code 640),carpentry, outside house, building a fence", ""},
};

// Categories whose descriptions do not name the activity themselves.
struct Lead {
    const char* category;
    const char* stem; // a description holding it already names the activity
    const char* text;
};
constexpr Lead kLeads[] = {
    {"sexual_activity", "sex", "Sexual activity"},
    {"dancing", "danc", "Dancing"},
};

// How the same description is told apart when several categories use it.
struct Context {
    const char* category;
    const char* text;
};
constexpr Context kContexts[] = {
    {"occupation", "at work"},
    {"religious_activities", "at church"},
    {"volunteer_activities", "volunteering"},
};

// Usual minutes of an activity, by category.
struct Duration {
    const char* category;
    int minutes;
};
constexpr Duration kDurations[] = {
    {"bicycling", 45},         {"conditioning_exercise", 45},
    {"dancing", 45},           {"fishing_hunting", 120},
    {"home_activity", 30},     {"home_repair", 60},
    {"inactivity", 60},        {"lawn_garden", 60},
    {"miscellaneous", 60},     {"music_playing", 60},
    {"occupation", 120},       {"religious_activities", 60},
    {"running", 30},           {"self_care", 15},
    {"sexual_activity", 20},   {"sports", 60},
    {"transportation", 30},    {"volunteer_activities", 60},
    {"walking", 30},           {"water_activities", 45},
    {"winter_activities", 60},
};

QString readableName(QString s, const QString& category, bool keepCodes) {
    s.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    for (const Fix& f : kSourceFixes)
        s.replace(QLatin1String(f.from), QLatin1String(f.to));
    if (!keepCodes) {
        // References to older coding schemes mean nothing to a person choosing an activity.
        static const QRegularExpression codes(
            QStringLiteral("\\s*\\(\\s*(Taylor [Cc]odes? [^)]*|[Ff]ormerly code[^)]*)\\)"));
        s.remove(codes);
    }
    // "14.4 km/h (9.0 mph)": the metric display converts the mph figure and every number to its
    // left, so the km/h figure would be converted a second time. The mph figure alone is kept.
    static const QRegularExpression kmh(
        QStringLiteral("\\d+(?:\\.\\d+)?(?: to \\d+(?:\\.\\d+)?)? km/h \\(([^()]*mph)\\)"));
    s.replace(kmh, QStringLiteral("\\1"));

    s = s.simplified();
    static const QRegularExpression spaceBeforeComma(QStringLiteral(" +,"));
    s.replace(spaceBeforeComma, QStringLiteral(","));
    static const QRegularExpression commaBeforeLetter(QStringLiteral(",(?=\\p{L})"));
    s.replace(commaBeforeLetter, QStringLiteral(", "));
    if (const qsizetype open = s.count(QLatin1Char('(')) - s.count(QLatin1Char(')')); open > 0)
        s += QString(open, QLatin1Char(')'));
    while (!s.isEmpty() && QStringLiteral(".,;: ").contains(s.back()))
        s.chop(1);

    for (const Lead& l : kLeads)
        if (category == QLatin1String(l.category) &&
            !s.section(QLatin1Char('('), 0, 0).contains(QLatin1String(l.stem), Qt::CaseInsensitive))
            s = QLatin1String(l.text) + QStringLiteral(", ") + s;
    if (!s.isEmpty())
        s[0] = s[0].toUpper();
    return s;
}

int usualMinutes(const QString& description, const QString& category) {
    if (description.startsWith(QStringLiteral("sleeping")))
        return 480;
    if (description.contains(QStringLiteral("marathon")))
        return 240;
    for (const Duration& d : kDurations)
        if (category == QLatin1String(d.category))
            return d.minutes;
    return 30;
}

} // namespace

void WriteActivities(const GenContext& ctx) {
    const CsvTable table = CsvTable::Read(ctx.source(QStringLiteral("activities.csv")));
    const int metColumn = table.column(QStringLiteral("met"));
    const int categoryColumn = table.column(QStringLiteral("category"));
    const int descriptionColumn = table.column(QStringLiteral("description"));

    std::vector<QString> names;
    QHash<QString, std::vector<int>> rowsOfName; // folded name -> rows
    for (int r = 0; r < table.rowCount(); ++r) {
        const QStringList& row = table.row(r);
        names.push_back(readableName(row[descriptionColumn], row[categoryColumn], false));
        if (names.back().isEmpty())
            throw DataGenError(table.where(r) + QStringLiteral(": an activity without a name"));
        rowsOfName[names.back().toLower()].push_back(r);
    }
    // Two activities of one name: the category tells them apart when they differ; otherwise the
    // old code reference that was dropped is the only difference, so it stays.
    for (const std::vector<int>& rows : rowsOfName) {
        if (rows.size() < 2)
            continue;
        for (int r : rows) {
            const QString category = table.row(r)[categoryColumn];
            bool placed = false;
            for (const Context& c : kContexts)
                if (category == QLatin1String(c.category)) {
                    names[r] += QStringLiteral(" (") + QLatin1String(c.text) + QLatin1Char(')');
                    placed = true;
                }
            if (!placed)
                names[r] = readableName(table.row(r)[descriptionColumn], category, true);
        }
    }

    std::vector<GenRecord> records;
    for (int r = 0; r < table.rowCount(); ++r) {
        const QStringList& row = table.row(r);
        const double met = SourceNumber(row[metColumn], table.where(r));
        if (met <= 0)
            throw DataGenError(table.where(r) +
                               QStringLiteral(": an activity without a MET value"));
        auto sport = std::make_unique<XMLNode>(QStringLiteral("Sport"));
        sport->AddAttr(QStringLiteral("Activity"), names[r]);
        sport->AddAttrF(QStringLiteral("MET"), met);
        sport->AddAttrI(QStringLiteral("Per"),
                        usualMinutes(row[descriptionColumn], row[categoryColumn]));
        records.push_back({kFirstActivityRecord + r, 0, GetDataPassword(), std::move(sport)});
    }
    WriteRecordFile(ctx, QStringLiteral("SAA.DAT"), kActivitiesSignature, records);
}
