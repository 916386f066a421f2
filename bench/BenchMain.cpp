/*
 * Entry point of the benchmark program: it builds the Qt application object, a GUI one when
 * HALVORA_BENCH_GUI is defined and a core one otherwise, then hands the command line to the
 * benchmark library and runs the benchmarks chosen there.
 */
#include <benchmark/benchmark.h>
#ifdef HALVORA_BENCH_GUI
#include <QApplication>
#else
#include <QCoreApplication>
#endif

int main(int argc, char** argv) {
#ifdef HALVORA_BENCH_GUI
    // Screens are measured on the offscreen platform unless one is chosen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    benchmark::Initialize(&argc, argv);
    // An argument the library does not recognize ends the run with exit code 1 before anything is
    // measured.
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
