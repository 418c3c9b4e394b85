#pragma once
// The print system's answer to a job handed to it. A queue of the desktop's
// print system is sent its pages when the painter ends, and the print
// engine drops the answer: a queue that refuses jobs, a print server gone
// since the printer was checked or a spool without room lost the pages while
// the print looked done. The answer is kept per thread by the print
// system's own library; it is read here when that library is loaded.
#include <QString>

namespace platform::report::printsystem {

// Clears the answer of an earlier job, before a print begins.
void forgetAnswer();
// Whether the last job handed to the print system since forgetAnswer was
// refused (false when none was handed, or no print system is loaded).
bool jobRefused();

}  // namespace platform::report::printsystem
