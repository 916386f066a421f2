// halvora-data helpers of the commands that read an account's logs: the login step, days and
// day ranges, and the report of a file the command cannot do without.
#include "app/DataTool.h"

#include "accounts/UsersData.h"
#include "base/DataFolder.h"
#include "energy/CalorieStat.h"
#include "storage/DateTime.h"
#include "storage/Errors.h"
#include "storage/PData.h"
#include "storage/XMLDatabase.h"
#include "training/ExerciseDictionary.h"
#include "training/PersonalRecords.h"

#include <QDir>
#include <QFileInfo>

void ToolFailOnFile(const QString& path, const std::exception& e) {
    const auto* h = dynamic_cast<const EHalvoraError*>(&e);
    if (h && !h->fileName().isEmpty())
        throw ToolDataError{ErrorText(e)};
    throw ToolDataError{QDir::toNativeSeparators(path) + QStringLiteral(": ") + ErrorReason(e)};
}

QString ToolIsoDate(double day) {
    return DaysToDate(day).toString(QStringLiteral("yyyy-MM-dd"));
}

double ToolDayArgument(const QString& text, const QString& what) {
    const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        throw ToolUsageError{what + QStringLiteral(" is a date written yyyy-mm-dd")};
    return DateToDays(date);
}

ToolDayRange ToolDayRangeOption(const ToolArgs& args) {
    ToolDayRange r;
    if (args.has(QStringLiteral("from")))
        r.From = ToolDayArgument(args.value(QStringLiteral("from")), QStringLiteral("--from"));
    if (args.has(QStringLiteral("to")))
        r.To = ToolDayArgument(args.value(QStringLiteral("to")), QStringLiteral("--to"));
    return r;
}

namespace {
void releaseAccount() {
    try {
        CloseUserCollections();
    } catch (const EHalvoraError&) {
    }
    FreeUsers();
}
} // namespace

ToolLogin::ToolLogin(const ToolArgs& args, DataToolIO& io) : fIO(io) {
    LoadUsers();
    try {
        fUser = ToolAccount(args);
        // What login does for the energy model; it stores what it recomputes. Nothing is written
        // before the figures are printed, so that they come out of a folder that cannot be
        // written too; storing them is tried after.
        fUser->Login();
        try {
            OpenUserCollections(fUser->UDir, true);
        } catch (const std::exception& e) {
            ToolFailOnFile(fUser->UDir, e);
        }
        DropUnreadableCollectionRecords([&io](const EHalvoraError& e) {
            ToolWarning(io, ErrorText(e) + QStringLiteral("; skipped"));
        });
        ClearWeightChangeFlags();
        InitCalorieEstimations();
    } catch (...) {
        releaseAccount();
        throw;
    }
}

ToolLogin::~ToolLogin() {
    releaseAccount();
}

void ToolLogin::Finish() {
    try {
        CloseUserCollections();
    } catch (const std::exception& e) {
        ToolWarning(fIO, QStringLiteral("the recomputed energy records could not be stored: ") +
                             ErrorText(e));
    }
}

void OpenTrainingReadOnly(TUser* user) {
    if (QFileInfo::exists(GetDataFolder() + QStringLiteral("GDDB.DAT"))) {
        const bool held = XMLDB::CommitsHeld();
        XMLDB::HoldCommits(true);
        try {
            LoadExerciseDictionary();
        } catch (...) {
            XMLDB::HoldCommits(held);
            throw;
        }
        XMLDB::HoldCommits(held);
    }
    try {
        OpenUserCollections(user->UDir, true);
    } catch (const EHalvoraError& e) {
        throw ToolDataError{ErrorText(e)};
    }
    InvalidatePRIndex();
}
