/*
 * Builds the open dialog's lines from a day's logged workouts or from the templates, splits the
 * column layout by its hidden flags and sets those flags, and rewrites the user-defined column
 * definitions. Reading a day turns load errors into an empty list. Storing columns deletes every
 * existing definition before saving the new ones in order and committing.
 */
#include "training/TrainingDialogs.h"

#include "base/Formatting.h"
#include "storage/Errors.h"
#include "storage/PData.h"
#include "training/TrainingOptions.h"
#include "training/WorkoutTemplates.h"

#include <algorithm>

namespace {
TWorkoutLine lineOf(const TWorkout& w) {
    return {w.Name, WorkoutDurationText(w)};
}
} // namespace

QString WorkoutDurationText(const TWorkout& w) {
    return w.Duration > 0 ? QString::number(w.Duration) + QStringLiteral(" mins")
                          : QStringLiteral("N/A");
}

QString LoggedWorkoutsTabText(double day) {
    return QStringLiteral("Logged Workouts ") + DateToShortText(day);
}

std::vector<TWorkoutLine> DayWorkoutLines(double day) {
    std::vector<TWorkoutLine> lines;
    if (!UserCollectionsOpen())
        return lines;
    TDBC* rec = FindCollectionRecord(kWorkoutsCollection, day);
    if (!rec)
        return lines;
    try {
        rec->Load();
    } catch (const EHalvoraError&) {
        return lines;
    }
    if (const auto* w = rec->Data<TWWrapper>())
        for (const auto& workout : w->WList)
            lines.push_back(lineOf(*workout));
    return lines;
}

std::vector<TWorkoutLine> TemplateLines() {
    std::vector<TWorkoutLine> lines;
    for (const auto& t : WorkoutTemplates())
        lines.push_back(lineOf(*t));
    return lines;
}

TColumnSplit SplitColumns(const TColMap& columns) {
    TColumnSplit split;
    // Clamping keeps a negative count from listing anything and an oversized one from indexing
    // past Cols.
    const int n = std::clamp(columns.ColCnt, 0, kColMapSlots);
    for (int i = 0; i < n; ++i)
        (columns.Cols[size_t(i)].Hidden ? split.Hidden : split.Visible).push_back(i);
    return split;
}

void SetColumnsHidden(TColMap& columns, const std::vector<int>& slotNumbers, bool hidden) {
    const int n = std::clamp(columns.ColCnt, 0, kColMapSlots);
    for (int s : slotNumbers)
        if (s >= 0 && s < n)
            columns.Cols[size_t(s)].Hidden = hidden;
}

QString NewUserColumnName() {
    return QStringLiteral("A new column");
}

QStringList UserColumnNames() {
    QStringList names;
    for (const TUDC* c : UserColumns())
        names << c->UDC_name;
    return names;
}

void StoreUserColumns(const QStringList& names) {
    std::vector<double> ids;
    // Ids are gathered first so the deletions do not change the collection while it is being
    // walked.
    for (const auto& rec : Collection(kUserColumnsCollection))
        ids.push_back(rec->IDDate);
    for (double id : ids)
        DeleteCollectionRecord(kUserColumnsCollection, id);
    // Ids in list order keep the user's order (the definitions are listed by id).
    qint32 id = kFirstUserColumnID;
    for (const QString& name : names) {
        // Names beyond the last user column id are dropped.
        if (id > kLastUserColumnID)
            break;
        // The width is 10 per character, so "Mood" gets 40.
        SaveUserColumn(id++, name, qint32(name.size()) * kUserColumnWidthPerChar);
    }
    UserDBFManager().CommitAll();
}
