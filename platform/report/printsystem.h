#pragma once
// The print system's answer to a job handed to it. A queue of the desktop's
// print system is sent its pages when the painter ends, and the print
// engine drops the answer: a queue that refuses jobs, a print server gone
// since the printer was checked or a spool without room lost the pages while
// the print looked done. The answer is kept per thread by the print
// system's own library; it is read here when that library is loaded.
#include <QString>

#include <vector>

namespace platform::report::printsystem {

// Clears the answer of an earlier job, before a print begins.
void forgetAnswer();
// Whether the last job handed to the print system since forgetAnswer was
// refused (false when none was handed, or no print system is loaded).
bool jobRefused();

// The spool file the print engine writes a job into before it hands the
// file to the print system: a spool folder that fills up during a long job
// cut it short, the engine does not notice its own failed writes, and the
// print system took the broken file (a printer that prints nothing of it)
// while the clerk was told nothing. Made before the painter begins; `find`
// once it has begun (the engine opens its file there) keeps hold of that
// file, which the engine removes once it has handed it on.
class SpoolFile {
 public:
  SpoolFile();
  ~SpoolFile();
  SpoolFile(const SpoolFile&) = delete;
  SpoolFile& operator=(const SpoolFile&) = delete;

  void find();
  // After the painter ended: whether the job the engine handed on was a
  // PDF file not written whole. A print that wrote no such file is not cut.
  bool cut();
  // The folder of the spool file found cut, for the clerk.
  QString folder() const { return folder_; }

 private:
  struct Held {
    int fd;          // our own hold on a file the print opened for writing
    QString folder;  // the folder it was in
  };
  std::vector<int> before_;  // the files open before the print began
  std::vector<Held> kept_;
  QString folder_;
};

}  // namespace platform::report::printsystem
