/*
 * Keeps the process-wide list of accounts and a pointer to the current one. Each account is a
 * usr<number> folder in the data folder holding the login file LI.DAT. The code reads and writes
 * that file, creates and erases account folders, and computes ages from day numbers. LoadUsers
 * rebuilds the list and clears the current account, so pointers taken from the earlier list must
 * not be used afterwards. Folder numbers come from ProgramRandom unless SetFolderNumberSource has
 * set another source.
 */
#include "accounts/UsersData.h"

#include "base/DataFolder.h"
#include "storage/DateTime.h"
#include "storage/Errors.h"
#include "storage/XMLUtil.h"

#include <QDir>
#include <QFileInfo>
#include "storage/ProgramRandom.h"
#include <cmath>

namespace {
// gUsers owns the accounts. gCurrent is a non-owning pointer, cleared by LoadUsers, FreeUsers and
// RemoveUser.
TUserList gUsers;
TUser* gCurrent = nullptr;
const QString kLogFile = QStringLiteral("LI.DAT");
TFolderNumberSource gFolderNumbers;

int drawFolderNumber() {
    if (gFolderNumbers)
        return gFolderNumbers();
    // Draws a number from 0 to 999999.
    return static_cast<int>(ProgramRandom().bounded(1000000));
}
} // namespace

int YearsBetween(double from, double to) {
    // In doubles: the days of a damaged date may lie at the ends of the int range.
    const double days = static_cast<double>(WholeDay(to)) - static_cast<double>(WholeDay(from));
    // The distance is taken as an absolute value, so the order of the two dates does not matter.
    // For example, 3653 days / 365.25 = 10.001 truncates to 10.
    return static_cast<int>(std::trunc(std::fabs(days) / 365.25));
}

void SetFolderNumberSource(TFolderNumberSource source) {
    gFolderNumbers = std::move(source);
}

std::unique_ptr<TUser> TUser::Create() {
    QDir data(GetDataFolder());
    QString folder;
    // Makes up to 100 draws. If every drawn folder exists, the last one is kept, mkdir fails on it
    // and the method throws EUserCreationError.
    for (int draw = 0; draw < 100; ++draw) {
        folder = data.filePath(QStringLiteral("usr") + QString::number(drawFolderNumber()));
        if (!QFileInfo::exists(folder))
            break;
    }
    // mkdir fails on an existing folder: another account's files are never taken over.
    if (!data.mkdir(folder) || !QFileInfo(folder).isDir())
        throw EUserCreationError();
    auto u = std::make_unique<TUser>();
    u->UDir = QDir::cleanPath(folder);
    return u;
}

std::unique_ptr<TUser> TUser::CreateFromLogFile(const QString& logFileName) {
    const QFileInfo info(logFileName);
    auto doc = LoadXMLFile(info.absoluteFilePath(), GetDataPassword());
    if (!doc)
        throw EInvalidXMLFile();
    auto u = std::make_unique<TUser>();
    // The account's folder is the one that holds the login file.
    u->UDir = QDir::cleanPath(info.absolutePath());
    u->UName = doc->GetAttrSL(QStringLiteral("UserName"));
    u->UPass = doc->GetAttrS(QStringLiteral("Password"));
    u->UAutoLogin = TextToBool(doc->GetAttrSL(QStringLiteral("AutoLogin")));
    u->UHeight = doc->GetAttrF(QStringLiteral("UserHeight"));
    u->UBirthDate = WholeDay(doc->GetAttrF(QStringLiteral("UserBirthDate")));
    // Only 1 reads as female, and any other value reads as male.
    u->USex = doc->GetAttrI(QStringLiteral("UserSex")) == 1 ? sexFemale : sexMale;
    u->UCreationDate = doc->GetAttrF(QStringLiteral("UserCreationDate"));
    // The activity level is clamped, so a stored 7 reads as 2 and -3 reads as 0.
    u->UActivityLevel = qBound(0, doc->GetAttrI(QStringLiteral("UserActivityLevel")), 2);
    u->UFreqFoodsUpgraded = TextToBool(doc->GetAttrS(QStringLiteral("UserFreqFoodsUpgraded")));
    u->UFoodLogsUpgraded = TextToBool(doc->GetAttrS(QStringLiteral("UserFoodLogsUpgraded")));
    return u;
}

// Writes the attributes under the same names CreateFromLogFile reads, into LI.DAT inside UDir.
void TUser::SaveLogFile() const {
    XMLNode root(QStringLiteral("LoginInformation"));
    root.AddAttr(QStringLiteral("UserName"), UName);
    root.AddAttr(QStringLiteral("Password"), UPass);
    root.AddAttr(QStringLiteral("AutoLogin"), BoolToText(UAutoLogin));
    root.AddAttrF(QStringLiteral("UserHeight"), UHeight);
    root.AddAttrF(QStringLiteral("UserBirthDate"), UBirthDate);
    root.AddAttrI(QStringLiteral("UserSex"), USex);
    root.AddAttrF(QStringLiteral("UserCreationDate"), UCreationDate);
    root.AddAttrI(QStringLiteral("UserActivityLevel"), UActivityLevel);
    root.AddAttr(QStringLiteral("UserFreqFoodsUpgraded"), BoolToText(UFreqFoodsUpgraded));
    root.AddAttr(QStringLiteral("UserFoodLogsUpgraded"), BoolToText(UFoodLogsUpgraded));
    SaveXMLFile(root, FilePath(kLogFile), GetDataPassword());
}

void TUser::EraseFromDisk() const {
    QDir dir(UDir);
    // The method throws when the folder is missing or when recursive removal fails; in the latter
    // case some files may already be gone.
    if (!dir.exists() || !dir.removeRecursively())
        throw EXMLIOError();
}

int TUser::GetUserAge() const {
    return AgeOn(Clock::Today());
}

int TUser::AgeOn(double d) const {
    return YearsBetween(UBirthDate, d);
}

void TUser::Login() {
    gCurrent = this;
}

QString TUser::FilePath(const QString& name) const {
    return QDir(UDir).filePath(name);
}

TUserList& Users() {
    return gUsers;
}

QStringList LoadUsers(QStringList* reasons) {
    gUsers.clear();
    gCurrent = nullptr;
    QStringList skipped;
    QDir data(GetDataFolder());
    // Files whose names start with "usr" are listed too. Such an entry has no login file inside,
    // so it is reported as skipped.
    const QStringList entries = data.entryList(
        {QStringLiteral("usr*")}, QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& name : entries) {
        const QString log = data.filePath(name + QLatin1Char('/') + kLogFile);
        QString reason;
        // Each account on its own: whatever stops one (a damaged or hostile login file, memory
        // running out while reading it) leaves the others listed.
        try {
            if (!QFileInfo(log).isFile()) {
                EUserLogInfoMissing e;
                e.setFileName(log);
                e.setDetail(QStringLiteral("login file missing"));
                throw e;
            }
            gUsers.push_back(TUser::CreateFromLogFile(log));
            // A loaded account skips the reporting below. Only failed entries reach it.
            continue;
        } catch (const std::exception& e) {
            reason = ErrorText(e);
        }
        skipped << QDir::toNativeSeparators(data.filePath(name));
        // When reasons is given, it grows in step with the returned list, one reason for each
        // skipped path.
        if (reasons)
            *reasons << reason;
    }
    return skipped;
}

void FreeUsers() {
    gCurrent = nullptr;
    gUsers.clear();
}

TUser* CurrentUser() {
    return gCurrent;
}

void SetCurrentUser(TUser* user) {
    gCurrent = user;
}

void RemoveUser(TUser* user) {
    // The current pointer is cleared before the account is destroyed. A pointer not in the list
    // leaves the list unchanged.
    if (gCurrent == user)
        gCurrent = nullptr;
    std::erase_if(gUsers, [user](const std::unique_ptr<TUser>& u) { return u.get() == user; });
}
