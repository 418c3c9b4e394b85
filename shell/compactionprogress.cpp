/*
 * Shows a small window while the main database is compacted. The constructor builds two centred
 * labels from a spec and adds a progress bar, made hidden. show() centres the window on the
 * primary screen, paints it, and returns at once, so the caller can go on with the compaction.
 * close() unloads it, the only way it goes.
 */
#include "shell/compactionprogress.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>

#include "platform/colours.h"
#include "platform/forms.h"

namespace shell {
namespace {

using namespace platform::forms;

FormSpec progressSpec() {
  FormSpec f;
  f.name = "msg";
  f.caption = QStringLiteral("最適化処理");
  f.width = 5385;
  f.height = 1740;
  Control what;
  what.name = "Label1";
  what.caption = QStringLiteral("データ　最適化中");
  what.left = 960, what.top = 360, what.width = 3555, what.height = 375;
  what.backColour = platform::toolTipBgr();
  Control which = what;
  which.name = "Label2";
  which.caption = QStringLiteral("データファイル");
  which.left = 1380, which.top = 1080, which.width = 2775, which.height = 435;
  which.backColour = 0xC0FFC0;
  f.controls = {what, which};
  return f;
}

}  // namespace

CompactionProgress::CompactionProgress() : form_(std::make_unique<Form>(progressSpec())) {
  auto* bar = new QProgressBar(form_.get());
  bar->setObjectName("ProgressBar1");
  bar->setGeometry(pixels(1200), pixels(1140), pixels(3075), pixels(315));
  // Created hidden: the window shows only the two labels.
  bar->hide();
  for (const char* name : {"Label1", "Label2"})
    if (auto* label = form_->control<QLabel>(name)) label->setAlignment(Qt::AlignCenter);
  // The windows paint while the compaction runs beside them: the menu takes
  // no click or key meanwhile, and the window goes only when the program
  // closes it.
  form_->setWindowModality(Qt::ApplicationModal);
  // True only for UnloadMode::User, the close the user asks for, so that one is refused while the
  // program's own unload passes.
  form_->setQueryUnload([](UnloadMode mode) { return mode == UnloadMode::User; });
}

CompactionProgress::~CompactionProgress() = default;

void CompactionProgress::show() {
  if (QScreen* screen = QGuiApplication::primaryScreen())
    form_->move(screen->availableGeometry().center() - form_->rect().center());
  form_->show();
  form_->repaint();
  // Handles pending paint events now, leaving out clicks and keys, so the window appears before
  // the compaction blocks.
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void CompactionProgress::close() { form_->unload(); }

}  // namespace shell
