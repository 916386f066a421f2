/*
 * Keeps one process-wide handle on rs.dat that the open and close calls set and clear; each lookup
 * reads through that handle, and a closed store is reported like a missing entry, as
 * EInternalError "bad sid".
 */
#include "base/StringResources.h"

#include "base/DataFolder.h"
#include "storage/Errors.h"
#include "storage/XMLDatabase.h"

#include <memory>

namespace {
std::unique_ptr<XMLDB> gStore;
}

void OpenStringResources() {
    gStore = std::make_unique<XMLDB>(GetDataFolder() + QStringLiteral("rs.dat"), 654);
}

void CloseStringResources() {
    if (gStore)
        gStore->Close();
    gStore.reset();
}

QString LoadStringResource(int id) {
    // A damaged entry raises its own error (EInvalidXMLFile); only a missing one is "bad sid".
    const XMLNode* n = gStore ? gStore->Load(id, id, QByteArray::number(id)) : nullptr;
    if (!n)
        throw EInternalError(QStringLiteral("bad sid") + QString::number(id));
    return n->Value;
}

QString VersionText() {
    try {
        return LoadStringResource(10);
    } catch (const EInternalError&) {
        // Falls back when entry 10 is missing or the store is not open, because both raise
        // EInternalError.
        return QStringLiteral(HALVORA_VERSION);
    }
}
