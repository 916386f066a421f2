// Entry point of halvora-data.
#include "app/DataTool.h"
#include "storage/XMLUtil.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>
#include <memory>

#ifdef HALVORA_DATA_CHARTS
#include "app/DataToolGraphs.h"
#include "app/DataToolReports.h"
#include "reports/screens/GraphsChart.h"
#include "widgets/DateChart.h"

#include <QApplication>
#include <cstring>

namespace {
// Drawing a chart needs the widget application object; it runs offscreen unless the platform is
// chosen, since the tool never shows a window.
std::unique_ptr<QCoreApplication> makeApplication(int& argc, char** argv) {
    // The widget application and the PNG writers are set up only when "--png" is among the
    // arguments. The offscreen platform is forced only when QT_QPA_PLATFORM is unset or empty.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--png") == 0) {
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", "offscreen");
            SetChartPngWriter(SaveChartPng);
            SetGraphPngWriter(TGraphsChart::SaveGraphPng);
            return std::make_unique<QApplication>(argc, argv);
        }
    return std::make_unique<QCoreApplication>(argc, argv);
}
} // namespace
#else
namespace {
std::unique_ptr<QCoreApplication> makeApplication(int& argc, char** argv) {
    return std::make_unique<QCoreApplication>(argc, argv);
}
} // namespace
#endif

// Standard input, output and error are wrapped in QFile objects and handed to RunDataTool with the
// arguments after the program name. Both streams are flushed before its return code becomes the
// exit status.
int main(int argc, char** argv) {
    IgnoreFileSizeSignal();
    const std::unique_ptr<QCoreApplication> app = makeApplication(argc, argv);
    QFile in, out, errFile;
    in.open(stdin, QIODevice::ReadOnly);
    out.open(stdout, QIODevice::WriteOnly);
    errFile.open(stderr, QIODevice::WriteOnly);
    QTextStream err(&errFile);
    DataToolIO io{in, out, err};
    const int rc = RunDataTool(QCoreApplication::arguments().mid(1), io);
    err.flush();
    out.flush();
    return rc;
}
