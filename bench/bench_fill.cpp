// Fills databases with saved estimates through the estimate's own save path,
// for the other benchmarks:
//
//   DOLKA_BENCH_DIR=/some/folder DOLKA_BENCH_SLIPS=10000,100000 bench_fill
//
// makes /some/folder/estimates-10000.mdb and estimates-100000.mdb.
#include <gtest/gtest.h>

#include <cstdio>

#include "bench/benchsupport.h"

TEST(BenchFill, EstimatesThroughTheSavePath) {
  QString counts = qEnvironmentVariable("DOLKA_BENCH_SLIPS");
  if (counts.isEmpty()) counts = "10000";
  for (const QString& count : counts.split(',')) {
    const int slips = count.toInt();
    ASSERT_GT(slips, 0) << count.toStdString();
    std::printf("filling %s\n", bench::estimatesPath(slips).toUtf8().constData());
    bench::fillEstimates(bench::estimatesPath(slips), slips);
  }
}
