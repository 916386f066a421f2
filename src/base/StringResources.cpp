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
    const XMLNode* n = nullptr;
    if (gStore) {
        try {
            n = gStore->Load(id, id, QByteArray::number(id));
        } catch (const EHalvoraError&) {
            n = nullptr;
        }
    }
    if (!n)
        throw EInternalError(QStringLiteral("bad sid") + QString::number(id));
    return n->Value;
}

QString VersionText() {
    try {
        return LoadStringResource(10);
    } catch (const EInternalError&) {
        return QStringLiteral(HALVORA_VERSION);
    }
}
