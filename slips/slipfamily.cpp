#include "slips/slipfamily.h"

namespace slips {
namespace {

SlipFamily make(SlipKind kind, const char* programKey, const char* saved, const char* work,
                const char* prefix, const char* dateColumn, const char* counterKey,
                const SlipVariant& amounts) {
  const QString p = QString::fromLatin1(prefix);
  SlipFamily f{.kind = kind,
               .programKey = QString::fromLatin1(programKey),
               .saved = {QString::fromLatin1(saved), p + "_op1", p + "_op2"},
               .work = {QString::fromLatin1(work), p + "_t_op1", p + "_t_op2"},
               .dateColumn = QString::fromLatin1(dateColumn),
               .counterKey = QString::fromLatin1(counterKey),
               .amounts = amounts,
               .savedSlipsSharingNumbers = {}};
  return f;
}

}  // namespace

const SlipFamily& estimateFamily() {
  static const SlipFamily f = [] {
    SlipFamily f = make(SlipKind::Estimate, "estimate", "mitumori", "mit_tmp", "mit", "mdate",
                        "System_DenNo", variant::Estimate);
    f.savedSlipsSharingNumbers = {"mitumori", "tyumon"};
    return f;
  }();
  return f;
}

const SlipFamily& saleFamily() {
  static const SlipFamily f = [] {
    SlipFamily f = make(SlipKind::Sale, "salesorder", "tyumon", "tyu_tmp", "tyu", "date",
                        "System_DenNo", variant::Sale);
    f.newSlipSetsCreditLimit = true;
    f.savedSlipsSharingNumbers = {"mitumori", "tyumon"};
    return f;
  }();
  return f;
}

const SlipFamily& newCarFamily() {
  static const SlipFamily f = [] {
    SlipFamily f = make(SlipKind::NewCar, "newcarentry", "sinsya", "sin_tmp", "sin", "sdate",
                        "Sinsya_SDenNo", variant::NewCar);
    f.newSlipSetsSdenNo = true;
    f.savedSlipsSharingNumbers = {"sinsya"};
    return f;
  }();
  return f;
}

const SlipFamily* familyOfProgram(const QString& programKey) {
  for (const SlipFamily* f : {&estimateFamily(), &saleFamily(), &newCarFamily()})
    if (f->programKey == programKey) return f;
  return nullptr;
}

}  // namespace slips
