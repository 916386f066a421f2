// halvora-datagen: turns the source tables of data/ into the files shipped in Data/. Each writer
// reads what it needs from the source folder and replaces one file in the output folder.
#pragma once

#include "storage/XMLData.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <stdexcept>
#include <vector>

// A problem with the source tables or the output folder; the text names the file and line.
class DataGenError : public std::runtime_error {
public:
    explicit DataGenError(const QString& text)
        : std::runtime_error(text.toStdString()), fText(text) {}
    const QString& text() const { return fText; }

private:
    QString fText;
};

struct GenContext {
    QString sourceDir; // the repository's data/ folder (or a folder laid out like it)
    QString outDir;    // the Data/ folder being built
    QString version;   // the version text of the string store
    QString source(const QString& relative) const {
        return sourceDir + QLatin1Char('/') + relative;
    }
};

// One record of a record database file.
struct GenRecord {
    qint32 id;
    double date;
    QByteArray password;
    std::unique_ptr<XMLNode> node;
};

// Both replace outDir/name only once the new file is complete.
void WriteDocumentFile(const GenContext& ctx, const QString& name, const XMLNode& root);
void WriteRecordFile(const GenContext& ctx, const QString& name, qint32 signature,
                     std::vector<GenRecord>& records);

// A number of a source table: "." decimals; an empty cell is 0 (not measured).
double SourceNumber(const QString& text, const QString& where);

void WriteFoodDatabase(const GenContext& ctx); // foods.dat
void WriteServingUnits(const GenContext& ctx); // FW.DAT
void WriteActivities(const GenContext& ctx);   // SAA.DAT
void WriteExercises(const GenContext& ctx);    // GDDB.DAT
void WriteHelpTopics(const GenContext& ctx);   // Help.dat
void WriteStringStore(const GenContext& ctx);  // rs.dat
