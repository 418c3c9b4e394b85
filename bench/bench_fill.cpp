// Fills databases with saved slips through each kind's own save path, for the
// other benchmarks:
//
//   DOLKA_BENCH_DIR=/some/folder DOLKA_BENCH_SLIPS=10000,100000
//   DOLKA_BENCH_KINDS=estimate,salesorder,newcarentry bench_fill
//
// makes /some/folder/estimate-10000.mdb, estimate-100000.mdb, salesorder-…
// and newcarentry-… (all three kinds when DOLKA_BENCH_KINDS is not set).
#include <gtest/gtest.h>

#include <cstdio>

#include "bench/benchsupport.h"
#include "slips/slipfamily.h"

TEST(BenchFill, SlipsThroughTheSavePath) {
  for (const slips::SlipFamily* kind : bench::benchKinds()) {
    for (const int slips : bench::benchSizes()) {
      ASSERT_GT(slips, 0);
      const QString path = bench::slipsPath(*kind, slips);
      std::printf("filling %s\n", path.toUtf8().constData());
      bench::fillSlips(*kind, path, slips);
    }
  }
}
