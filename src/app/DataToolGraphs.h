// halvora-data graph: how a program that can draw charts lets the command write PNG files.
#pragma once

#include "base/ChartData.h"

#include <QString>
#include <functional>

// Draws the chart into a PNG file at path; returns an error text, empty on success.
using TChartPngWriter = std::function<QString(const TChartData& data, const QString& path)>;
// Installs the writer (an empty one: --png is refused).
void SetChartPngWriter(TChartPngWriter writer);
