// Runs halvora-data commands in-process and captures what they print.
#pragma once

#include "app/DataTool.h"

#include <QBuffer>
#include <QString>

// status is RunDataTool's return value; out holds the raw bytes written and err the text.
struct ToolResult {
    int status;
    QByteArray out;
    QString err;
};

inline ToolResult RunTool(const QStringList& args, const QByteArray& input = QByteArray()) {
    QByteArray inBytes = input, outBytes;
    QBuffer in(&inBytes), out(&outBytes);
    // Reads from a copy of input, so the caller's array is not changed.
    in.open(QIODevice::ReadOnly);
    out.open(QIODevice::WriteOnly);
    QString errText;
    QTextStream err(&errText);
    DataToolIO io{in, out, err};
    const int status = RunDataTool(args, io);
    // Flushing moves any text still buffered in the stream into errText before it is returned.
    err.flush();
    return {status, outBytes, errText};
}
