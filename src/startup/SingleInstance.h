// The single-instance rule: a lock keyed by the application's name, held for the life of the
// process and released by the system if the process dies.
#pragma once

#include <QString>
#include <memory>

class QLockFile;

class TSingleInstance {
public:
    // Tries for at most 100 ms to become the one running instance named name.
    explicit TSingleInstance(const QString& name);
    ~TSingleInstance();
    bool IsFirst() const { return fFirst; }
    // Where the lock of a name lives (the user's runtime folder, else the temporary folder).
    static QString LockPath(const QString& name);

private:
    std::unique_ptr<QLockFile> fLock;
    bool fFirst = false;
};
