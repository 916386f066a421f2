// halvora-data commands on the training data: the exercise dictionary as CSV.
#include "app/DataTool.h"

#include "base/DataFolder.h"
#include "storage/Errors.h"
#include "storage/RecordFile.h"
#include "training/ExerciseDictionary.h"

#include <QFileInfo>
#include <algorithm>

namespace {

QString measureText(TDM m) {
    switch (m) {
    case tdmWeight:
        return QStringLiteral("weight");
    case tdmReps:
        return QStringLiteral("reps");
    case tdmTime:
        return QStringLiteral("time");
    case tdmDistanceTime:
        return QStringLiteral("distance/time");
    case tdmDistance:
        return QStringLiteral("distance");
    case tdmNone:
        break;
    }
    return QString(); // not classified
}

QString flag(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// Every exercise of GDDB.DAT, read without the start-up's additions (which write): the active
// ones by name, then the deleted ones in file order. Damaged records are skipped with a warning.
int exercises(const QStringList& args, DataToolIO& io) {
    ToolArgs a;
    if (!a.parse(args, {QStringLiteral("data")}) || !a.positional.isEmpty())
        throw ToolUsageError{};
    UseDataFolderOption(a);
    const QString path = GetDataFolder() + QStringLiteral("GDDB.DAT");
    if (!QFileInfo::exists(path))
        throw ToolDataError{
            QStringLiteral("no exercise dictionary (GDDB.DAT) in %1").arg(GetDataFolder())};

    TDrillList active, deleted;
    TRecordFile file(kExerciseSignature, "exercise dictionary");
    file.Open(path);
    file.ForEachReadableRecord(
        [&](qint32 id, const XMLNode& doc) {
            if (id < kFirstExerciseID)
                return;
            auto d = DrillFromXML(doc);
            d->DID = id;
            (d->Deleted ? deleted : active).push_back(std::move(d));
        },
        [&io](const EHalvoraError& e) {
            ToolWarning(io, ErrorText(e) + QStringLiteral("; skipped"));
        });
    file.Close(); // nothing is pending: this writes nothing
    std::stable_sort(active.begin(), active.end(),
                     [](const auto& x, const auto& y) { return ExerciseNameBefore(*x, *y); });

    QByteArray out =
        ToolCsvRow({QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("short_name"),
                    QStringLiteral("measure"), QStringLiteral("unilateral"),
                    QStringLiteral("muscles"), QStringLiteral("equipment"),
                    QStringLiteral("movement"), QStringLiteral("ud1"), QStringLiteral("ud2"),
                    QStringLiteral("ud3"), QStringLiteral("ud4"), QStringLiteral("deleted")});
    for (const TDrillList* list : {&active, &deleted})
        for (const auto& d : *list)
            out += ToolCsvRow({QString::number(d->DID), d->Name, d->ShorterName,
                               measureText(d->DrillTDM), flag(d->Lat == tlUnilateral), d->Muscles,
                               d->Equipment, d->TOM, d->UD1, d->UD2, d->UD3, d->UD4,
                               flag(d->Deleted)});
    io.out.write(out);
    return 0;
}

} // namespace

void AddTrainingCommands(std::vector<ToolCommandInfo>& commands) {
    commands.push_back(
        {QStringLiteral("exercises"), QStringLiteral("exercises [--data DIR]"), exercises});
}
