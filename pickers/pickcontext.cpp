/*
 * One PickContext for the whole program, made on first call; reset assigns a fresh one.
 */
#include "pickers/pickcontext.h"

namespace pickers {

PickContext& pickContext() {
  static PickContext context;
  return context;
}

void resetPickContext() { pickContext() = PickContext{}; }

}  // namespace pickers
