// Entry point of halvora-datagen.
//   halvora-datagen --source DIR --out DIR [--version TEXT] FILE...
// writes each named shipped file (foods.dat, FW.DAT, SAA.DAT, GDDB.DAT, Help.dat, rs.dat, or
// "all" of them) from the source tables in DIR into the output folder.
#include "DataGen.h"

#include "storage/Errors.h"

#include <QStringList>
#include <cstdio>
#include <vector>

namespace {

// Pairs a shipped file name with the function that generates it.
struct Writer {
    const char* file;
    void (*write)(const GenContext&);
};
// The order used to expand "all".
constexpr Writer kWriters[] = {
    {"foods.dat", WriteFoodDatabase}, {"FW.DAT", WriteServingUnits}, {"SAA.DAT", WriteActivities},
    {"GDDB.DAT", WriteExercises},     {"Help.dat", WriteHelpTopics}, {"rs.dat", WriteStringStore},
};

int usage() {
    std::fprintf(stderr, "usage: halvora-datagen --source DIR --out DIR [--version TEXT] FILE...\n"
                         "FILE: foods.dat FW.DAT SAA.DAT GDDB.DAT Help.dat rs.dat all\n");
    return 2;
}

} // namespace

// Reads the options and file names, checks every name, then runs the writers in the order given.
// It returns 2 on a usage error, 1 at the first failed writer, and 0 when all succeed.
int main(int argc, char** argv) {
    GenContext ctx;
    QStringList files;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        // Points at the field to fill from the next argument. Any other argument starting with
        // "--" is a usage error.
        QString* option = nullptr;
        if (arg == QLatin1String("--source"))
            option = &ctx.sourceDir;
        else if (arg == QLatin1String("--out"))
            option = &ctx.outDir;
        else if (arg == QLatin1String("--version"))
            option = &ctx.version;
        if (option) {
            // An option given as the last argument, with no value after it, is a usage error.
            if (++i >= argc)
                return usage();
            *option = QString::fromLocal8Bit(argv[i]);
        } else if (arg.startsWith(QLatin1String("--"))) {
            return usage();
        } else {
            files << arg;
        }
    }
    if (ctx.sourceDir.isEmpty() || ctx.outDir.isEmpty() || files.isEmpty())
        return usage();
    // Every writer is appended after the names given explicitly, so a file named both explicitly
    // and through "all" is generated twice.
    if (files.removeAll(QStringLiteral("all")) > 0)
        for (const Writer& w : kWriters)
            files << QLatin1String(w.file);

    std::vector<const Writer*> chosen;
    // All names are checked before any writer runs, so one unknown name writes nothing.
    for (const QString& file : files) {
        const Writer* writer = nullptr;
        for (const Writer& w : kWriters)
            if (file == QLatin1String(w.file))
                writer = &w;
        if (!writer)
            return usage();
        chosen.push_back(writer);
    }
    // Files written before a failing writer stay in place.
    for (const Writer* writer : chosen) {
        try {
            writer->write(ctx);
        } catch (const DataGenError& e) {
            std::fprintf(stderr, "halvora-datagen: %s: %s\n", writer->file, qPrintable(e.text()));
            return 1;
        } catch (const EHalvoraError& e) {
            std::fprintf(stderr, "halvora-datagen: %s: %s %s\n", writer->file, e.className(),
                         e.what());
            return 1;
        }
    }
    return 0;
}
