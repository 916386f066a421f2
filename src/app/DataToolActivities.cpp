// halvora-data activities: the entries of an account's activities log, as the log shows them.
#include "app/DataTool.h"

#include "activities/ActivityEnergy.h"
#include "energy/CalorieStat.h"
#include "storage/DateTime.h"
#include "storage/PData.h"

#include <optional>

namespace {

// Expects exactly one positional argument, the account. Without --all, only entries whose secType
// is 0 are listed; --all lists every entry. Records are kept by their day against --from/--to, and
// the energy columns are worked out per entry from the day's RMR.
int activities(const QStringList& args, DataToolIO& io) {
    ToolArgs a;
    if (!a.parse(args,
                 {QStringLiteral("data"), QStringLiteral("password"), QStringLiteral("from"),
                  QStringLiteral("to")},
                 {QStringLiteral("all")}) ||
        a.positional.size() != 1)
        throw ToolUsageError{};
    const ToolDayRange range = ToolDayRangeOption(a);
    const bool all = a.has(QStringLiteral("all"));
    UseDataFolderOption(a);
    ToolLogin login(a, io);

    QByteArray out =
        ToolCsvRow({QStringLiteral("date"), QStringLiteral("time"), QStringLiteral("name"),
                    QStringLiteral("met"), QStringLiteral("minutes"), QStringLiteral("burned_kcal"),
                    QStringLiteral("added_kcal"), QStringLiteral("type")});
    // Today's RMR stands in for days without a weight; computed once, when first needed.
    std::optional<double> todayRMR;
    // Each record of collection 112 is a day; a day outside the range is skipped before anything
    // is loaded.
    for (const auto& r : Collection(112)) {
        if (!range.Contains(r->IDDate))
            continue;
        r->Load();
        TCalStat& s = *r->Data<TCalStat>();
        // A value of -2 means the RMR has not been looked up for this day yet. It is fetched on
        // the first entry that is shown, so a day whose entries are all filtered out costs no
        // lookup.
        double rmr = -2;
        for (const TSECERec& e : s.SECE) {
            if (e.secType != 0 && !all)
                continue;
            if (rmr == -2) {
                rmr = s.GetRMR();
                // The negated comparison also catches zero, negative and NaN values. Today's RMR
                // is computed at most once for the whole command and reused for every day that
                // lacks its own.
                if (!(rmr > 0)) {
                    if (!todayRMR)
                        todayRMR = TodayActivityRMR();
                    rmr = *todayRMR;
                }
            }
            // Figures are always in kcal here. When no figures come back, the burned and added
            // columns stay empty and the rest of the row is still written.
            const auto f = ActivityEnergyFigures(e.secMET, e.secDUR, rmr, eCalories);
            out += ToolCsvRow({ToolIsoDate(r->IDDate),
                               DayFractionToTime(e.secTime).toString(QStringLiteral("HH:mm")),
                               e.secName, ToolNumber(e.secMET), QString::number(e.secDUR),
                               f ? ToolNumber(f->Burned) : QString(),
                               f ? ToolNumber(f->Added) : QString(), QString::number(e.secType)});
        }
    }
    io.out.write(out);
    // The rows are written before Finish, so a failure to store the replay's results only adds a
    // warning after the complete output.
    login.Finish();
    return 0;
}

} // namespace

void AddActivitiesCommands(std::vector<ToolCommandInfo>& commands) {
    commands.push_back(
        {QStringLiteral("activities"),
         QStringLiteral("activities ACCOUNT [--from DAY] [--to DAY] [--all] [--data DIR] "
                        "[--password P]"),
         activities});
}
