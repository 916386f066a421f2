// Entry point of halvora-data.
#include "app/DataTool.h"
#include "storage/XMLUtil.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

int main(int argc, char** argv) {
    IgnoreFileSizeSignal();
    QCoreApplication app(argc, argv);
    QFile in, out, errFile;
    in.open(stdin, QIODevice::ReadOnly);
    out.open(stdout, QIODevice::WriteOnly);
    errFile.open(stderr, QIODevice::WriteOnly);
    QTextStream err(&errFile);
    DataToolIO io{in, out, err};
    const int rc = RunDataTool(app.arguments().mid(1), io);
    err.flush();
    out.flush();
    return rc;
}
