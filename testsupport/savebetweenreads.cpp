/*
 * The constructor hooks the statement observer. The first statement containing the marker starts
 * the save on its own thread and connection and waits up to half a second. finish() or the
 * destructor then unhooks the observer and waits for the result.
 */
#include "testsupport/savebetweenreads.h"

#include <chrono>

#include "testsupport/testsupport.h"

namespace testsupport {

SaveBetweenReads::SaveBetweenReads(const QString& path, const QString& marker, Save save)
    : path_(path), marker_(marker), save_(std::move(save)) {
  platform::observeStatements([this](const QString& sql, const platform::Params&) {
    // Testing valid() starts the save once, however many later statements hold the marker.
    if (!saving_.valid() && sql.contains(marker_)) start();
  });
}

SaveBetweenReads::~SaveBetweenReads() {
  platform::observeStatements({});
  if (saving_.valid()) saving_.wait();
}

void SaveBetweenReads::start() {
  saving_ = std::async(std::launch::async, [path = path_, save = save_] {
    return errorOf([&] {
      platform::Database other = platform::Database::open(path);
      platform::Transaction tx(other);
      save(other);
      tx.commit();
    });
  });
  // Long enough for a save nothing holds up; one the reads hold up waits on.
  saving_.wait_for(std::chrono::milliseconds(500));
}

int SaveBetweenReads::finish() {
  platform::observeStatements({});
  return saving_.valid() ? saving_.get() : -1;
}

}  // namespace testsupport
