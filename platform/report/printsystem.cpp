#include "platform/report/printsystem.h"

#include <dlfcn.h>

namespace platform::report::printsystem {
namespace {

// The print system's status codes: below 0x0400 the request was taken.
constexpr int kFirstRefusal = 0x0400;

using LastError = int (*)();
using SetError = void (*)(int status, const char* message, int localize);

// The print system's library, only when the print engine has loaded it: a
// print that did not go to the print system has no answer from it.
void* library() { return dlopen("libcups.so.2", RTLD_LAZY | RTLD_NOLOAD); }

template <typename Function>
Function symbol(const char* name) {
  void* handle = library();
  if (!handle) return nullptr;
  auto* found = reinterpret_cast<Function>(dlsym(handle, name));
  dlclose(handle);  // NOLOAD took a reference of its own; the engine keeps the library
  return found;
}

}  // namespace

void forgetAnswer() {
  if (const auto set = symbol<SetError>("_cupsSetError")) set(0, nullptr, 0);
}

bool jobRefused() {
  // An answer that could not be cleared may be an earlier job's.
  const auto last = symbol<LastError>("cupsLastError");
  return last && symbol<SetError>("_cupsSetError") && last() >= kFirstRefusal;
}

}  // namespace platform::report::printsystem
