// Helpers shared by the tests: a private data folder per test, a fixed clock, and a way to make
// file writes fail halfway.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QTemporaryDir>
#include <memory>

// A fresh temporary folder that is the data folder while the object lives.
class TempDataFolder {
public:
    TempDataFolder();
    ~TempDataFolder();
    QString path() const { return fDir.path(); }
    // path + "/" + name
    QString file(const QString& name) const;

private:
    QTemporaryDir fDir;
};

// Fixes the clock at the given local date and time while the object lives.
class FixedClock {
public:
    explicit FixedClock(const QDateTime& now);
    FixedClock(int year, int month, int day, int hour = 12, int minute = 0);
    ~FixedClock();
};

// While the object lives, a write that would make any file larger than maxBytes fails (EFBIG),
// as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(qint64 maxBytes);
    ~FileSizeLimit();

private:
    unsigned long long fOldSoft, fOldHard;
    void (*fOldHandler)(int);
};

// A small compressed document ("#" + zlib stream) that inflates to a root holding `elements`
// empty child elements: some kilobytes that would build a tree of many megabytes.
QByteArray DocumentBomb(qsizetype elements);
// A scrambled image (header + enciphered payload) of any payload, with the data password.
QByteArray ScrambleBytes(const QByteArray& payload);

QByteArray ReadFileBytes(const QString& path);
void WriteFileBytes(const QString& path, const QByteArray& bytes);
// Copies a shipped data file from the build's Data/ into folder; false when it was not built.
bool CopyShippedFile(const QString& name, const QString& folder);
