#pragma once
// The mark of a conversion of older data under way: a file in the data
// folder, made before the conversion writes into the new databases and
// removed once it has completed. Found at a start, it tells of a conversion
// that stopped half-way (the program killed, the machine turned off): the
// data is partly converted, partly as setup made it, and must not be worked
// on. What a failed conversion does on unloading then follows (see
// forgetUnfinishedConversion), so that setup makes the data anew.
#include <QString>

namespace common {

// The conversion's program key: a running conversion holds it.
inline const QString kConversionProgram = QStringLiteral("convert");

// "<data folder>/.dolka53-convert-unfinished"; empty while no data folder is set.
QString conversionMarkPath();
// False when the mark could not be written.
bool markConversionStarted();
// Removes the mark; a missing one is no failure.
void clearConversionMark();
// The mark is there and no conversion is running (a running one holds its
// program key): the mark was left by a run that stopped.
bool conversionLeftUnfinished();

// The message of a conversion that did not complete, then the removal of
// the installation's folder settings, so that the launcher starts setup
// again, then the mark's: a setting that cannot be removed shows error 75
// in the `procedure` box and keeps the mark, so that the next start tries
// again. False then.
bool forgetUnfinishedConversion(const QString& procedure);

}  // namespace common
