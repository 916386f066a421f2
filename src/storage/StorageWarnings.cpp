/*
 * Keeps one global handler. Each StorageWarningScope swaps its handler in and puts the previous
 * one back, so scopes must end in reverse order of creation.
 */
#include "storage/StorageWarnings.h"

#include <QDebug>

namespace {
TStorageWarningHandler gHandler;
} // namespace

void StorageWarning(const QString& text) {
    if (gHandler)
        gHandler(text);
    else
        qWarning().noquote() << text;
}

StorageWarningScope::StorageWarningScope(TStorageWarningHandler handler)
    : fPrevious(std::move(gHandler)) {
    gHandler = std::move(handler);
}

StorageWarningScope::~StorageWarningScope() {
    gHandler = std::move(fPrevious);
}
