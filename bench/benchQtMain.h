// The entry point of a benchmark that needs a QApplication (robots, images, sockets) but writes
// nothing of the user's: Qt runs offscreen.
#pragma once

#include <QApplication>

#include <benchmark/benchmark.h>

inline int ovBenchQtMain(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
