// User accounts: one folder "usr<number>" per person in the data folder, holding the login file
// LI.DAT and all of that person's files.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

enum TSex { sexMale = 0, sexFemale = 1 };

class TUser {
public:
    // Makes a new account folder in the data folder (EUserCreationError when it cannot).
    static std::unique_ptr<TUser> Create();
    // Reads an account from its login file (EInvalidXMLFile or EXMLIOError when unreadable).
    static std::unique_ptr<TUser> CreateFromLogFile(const QString& logFileName);

    // Writes LI.DAT in UDir through its temporary file.
    void SaveLogFile() const;
    // Deletes every file of UDir and the folder (EXMLIOError when the folder cannot be removed).
    void EraseFromDisk() const;
    // Whole years between the birth date and today.
    int GetUserAge() const;
    // Whole years between the birth date and day d.
    int AgeOn(double d) const;
    void Login();
    QString FilePath(const QString& name) const;

    QString UName;
    QString UDir;
    QString UPass;
    bool UAutoLogin = false;
    double UHeight = 0;
    double UBirthDate = 0;
    double UCreationDate = 0;
    TSex USex = sexMale;
    qint32 UActivityLevel = 0;
    bool UFreqFoodsUpgraded = false;
    bool UFoodLogsUpgraded = false;
};

// Whole years between two days, a year counted as 365.25 days.
int YearsBetween(double from, double to);

// Where TUser::Create draws its folder numbers (0 to 999999); an empty source restores the
// random one (tests set their own).
using TFolderNumberSource = std::function<int()>;
void SetFolderNumberSource(TFolderNumberSource source);

using TUserList = std::vector<std::unique_ptr<TUser>>;

// The accounts of the data folder, in the order of the folder listing.
TUserList& Users();
// Builds the account list. A "usr*" entry without a readable LI.DAT is skipped (it is left as
// it is on disk) and its folder is returned, so that start-up can tell the user once; reasons,
// when given, receives one text per skipped folder ("FILE: why"). Whatever makes one account
// unreadable, running out of memory included, the others are still listed.
QStringList LoadUsers(QStringList* reasons = nullptr);
void FreeUsers();
// The logged-in account, or none.
TUser* CurrentUser();
void SetCurrentUser(TUser* user);
// Removes an account from the list (and logs it off when it is current).
void RemoveUser(TUser* user);
