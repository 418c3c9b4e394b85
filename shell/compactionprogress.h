#pragma once
// The small window "最適化処理" (msg) shown while the main database is being
// compacted: modal to the menu program, and closed only by the program.
#include <memory>

namespace platform::forms {
class Form;
}

namespace shell {

class CompactionProgress {
 public:
  CompactionProgress();
  ~CompactionProgress();
  // Shows the window and returns (it waits for nothing), painted at once.
  void show();
  void close();
  platform::forms::Form* form() const { return form_.get(); }

 private:
  std::unique_ptr<platform::forms::Form> form_;
};

}  // namespace shell
