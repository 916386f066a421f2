// Writing the shipped files: each is built in a scratch folder inside the output folder and
// renamed over the old one when complete, so a failed run never leaves a half-written file.
#include "DataGen.h"

#include "storage/Errors.h"
#include "storage/XMLDatabase.h"
#include "storage/XMLUtil.h"

#include <QDir>
#include <QTemporaryDir>
#include <cmath>

namespace {

// Runs build into a QTemporaryDir inside outDir, then RenameOver moves the finished file onto the
// target. The scratch folder is removed when the function returns, whether it succeeds or throws.
// An EHalvoraError from build or from the rename becomes a DataGenError that names the target.
// Other exceptions pass through unchanged.
template <typename Build>
void writeThroughScratch(const GenContext& ctx, const QString& name, Build build) {
    if (!QDir().mkpath(ctx.outDir))
        throw DataGenError(QStringLiteral("%1: cannot create the folder").arg(ctx.outDir));
    QTemporaryDir scratch(ctx.outDir + QStringLiteral("/.datagen-XXXXXX"));
    if (!scratch.isValid())
        throw DataGenError(QStringLiteral("%1: cannot write into the folder").arg(ctx.outDir));
    const QString target = ctx.outDir + QLatin1Char('/') + name;
    try {
        const QString built = scratch.filePath(name);
        build(built);
        RenameOver(built, target);
    } catch (const EHalvoraError&) {
        throw DataGenError(QStringLiteral("%1: cannot be written").arg(target));
    }
}

} // namespace

void WriteDocumentFile(const GenContext& ctx, const QString& name, const XMLNode& root) {
    writeThroughScratch(ctx, name,
                        [&](const QString& path) { SaveXMLFile(root, path, GetDataPassword()); });
}

// The nodes are moved out of records into the database. records is cleared only after a successful
// write.
void WriteRecordFile(const GenContext& ctx, const QString& name, qint32 signature,
                     std::vector<GenRecord>& records) {
    writeThroughScratch(ctx, name, [&](const QString& path) {
        XMLDB db(path, signature);
        for (GenRecord& r : records)
            db.Save(std::move(r.node), r.id, r.date, r.password);
        db.Close();
    });
    records.clear();
}

// Trims the cell and turns a blank cell into 0. A non-numeric, infinite or negative value throws
// with its location: " 3.5 " gives 3.5, and "-1" throws.
double SourceNumber(const QString& text, const QString& where) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v) || v < 0)
        throw DataGenError(
            QStringLiteral("%1: \"%2\" is not a number of this table").arg(where, t));
    return v;
}
