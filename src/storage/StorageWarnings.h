// Warnings of the storage core about data it skips or changes it cannot write (a damaged record
// left out, pending changes lost). They go to the installed handler, or to the Qt log.
#pragma once

#include <QString>
#include <functional>

using TStorageWarningHandler = std::function<void(const QString& text)>;

// Reports one warning (one line, naming the file concerned).
void StorageWarning(const QString& text);

// Sends warnings to handler while the object lives (the previous handler is restored after).
class StorageWarningScope {
public:
    explicit StorageWarningScope(TStorageWarningHandler handler);
    ~StorageWarningScope();
    StorageWarningScope(const StorageWarningScope&) = delete;
    StorageWarningScope& operator=(const StorageWarningScope&) = delete;

private:
    TStorageWarningHandler fPrevious;
};
