// halvora-data graph for the nutrition, bodyweight and recovery graphs: their kinds beside the
// training kinds of the same command, and how a program that can draw lets it write PNG files.
#pragma once

#include "app/DataTool.h"
#include "reports/GraphSeries.h"

#include <functional>

// Draws the graph over From..To into a PNG file at path; an error text, empty on success.
using TGraphPngWriter =
    std::function<QString(const TGraph& graph, double from, double to, const QString& path)>;
void SetGraphPngWriter(TGraphPngWriter writer);

// Whether `graph` hands these arguments to the commands below: a nutrition, bodyweight or
// recovery KIND, or --list.
bool IsBodyGraphRequest(const QStringList& args);
// graph ACCOUNT KIND --from DAY --to DAY [--csv | --png FILE], and graph --list.
int BodyGraphCommand(const QStringList& args, DataToolIO& io);
// The usage line's part for these kinds.
QString BodyGraphUsage();
