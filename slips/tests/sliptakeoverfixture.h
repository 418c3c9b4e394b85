#pragma once
// A slip on the estimate engine with the pick-up windows replaced by
// stand-ins that record what they were asked and answer as a user would;
// the sister product's database is open as the link.
#include <QStringList>

#include <functional>

#include "pickers/pickcontext.h"
#include "slipdbfixture.h"
#include "slips/slipfamily.h"
#include "slips/sliplifecycle.h"
#include "slips/slipscreen.h"
#include "slips/sliptakeoverwindows.h"

namespace slips::testing {

class PickSlipTest : public SlipDbTest {
 protected:
  void SetUp() override {
    SlipDbTest::SetUp();
    pickers::resetPickContext();
    sister =
        schema::fixtures::makeDatabase(testsupport::testFolder() + "/meka7dat.mdb", schema::DatabaseKind::Maintenance);
    common::dbModule().SeibiDb = sister;
    common::dbModule().SeibiOn = true;
    screen.attach(&slip.record());
    windows.slipList = [this] { answer("窓"); };
    windows.masterLookup = [this] { answer("tokui"); };
    windows.optionLines = [this](pickers::HostLabels& labels) {
      asked << "op:" + labels.Label999;
      if (onOptionLines) onOptionLines(labels);
    };
    windows.taxInsurance = [this](pickers::HostLabels& labels) {
      asked << "tax_op:" + labels.Label999 + "/" + labels.Label70;
      if (onTaxInsurance) onTaxInsurance(labels);
    };
    slip.New_p();
  }
  void TearDown() override {
    sister.close();
    SlipDbTest::TearDown();
  }

  pickers::PickContext& pick() { return pickers::pickContext(); }
  // The next window answers `ret` (and, for 窓, switches to `mode`).
  void willPick(const QString& ret, const QString& mode = {}) {
    nextRet = ret;
    nextMode = mode;
  }
  void addSister(const QString& table, const Values& values) {
    schema::fixtures::addRow(sister, table, values, schema::DatabaseKind::Maintenance);
  }
  // A saved estimate loaded for editing (mode 5).
  void loadSaved(const QString& number = "000003") {
    storeSlip("mitumori", number);
    ASSERT_TRUE(slip.Mend_p(number));
  }
  SlipWorkRecord& record() { return slip.record(); }
  QVariant workValue(const QString& column) { return db.scalar("SELECT " + column + " FROM mit_tmp"); }

  SlipLifecycle slip{estimateFamily()};
  SlipScreen screen{estimateFamily()};
  SlipPickWindows windows;
  platform::Database sister;
  QStringList asked;  // "<window>:<Win_Mode>:<Win_Ret on opening>"
  std::function<void(pickers::HostLabels&)> onOptionLines, onTaxInsurance;

 private:
  void answer(const QString& window) {
    asked << window + ":" + pick().Win_Mode + ":" + pick().Win_Ret;
    pick().Win_Ret = nextRet;
    if (!nextMode.isEmpty()) pick().Win_Mode = nextMode;
  }
  QString nextRet, nextMode;
};

}  // namespace slips::testing
