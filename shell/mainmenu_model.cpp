/*
 * Holds the menu's rules apart from its widgets. menuSetp() derives each button's caption, colour
 * and enabled state from stored values. A press goes from programButton() to startNamed(), which
 * sets the start value of the handshake, and then to prgStartP(). If the handshake is not idle,
 * that step offers a repair; otherwise it starts the program and minimises the menu. The window is
 * reached only through MenuWindowSide.
 */
#include "shell/mainmenu_model.h"

#include "common/frame_registry.h"
#include "common/ini.h"
#include "platform/msgbox.h"
#include "shell/handshake.h"
#include "shell/programstart.h"

namespace shell {

using common::regGet;
namespace mb = platform::mb;

namespace {

QString repairOffer(const QString& running) {
  return running + QStringLiteral(
                       "  アプリケーションが稼働中です。\r\n\r\n"
                       "フリーズなどの原因でシステムが正常に終了していません。\r\n\r\n"
                       "システムの自動修復を行いますか？");
}

const QString kRepairDone =
    QStringLiteral("異常終了修復を実行しました。\r\n\r\nシステムを終了します。");
const QString kStarter = QStringLiteral("Prg_Start_p");
const QString kNotReady = QStringLiteral(
    "このプログラムは現在作成中です。\r\n\r\nプログラム完成後、Webﾍﾙﾌﾟに添付いたします。");

}  // namespace

QColor MainMenuModel::groupColour(int group) {
  return common::colourSetting(regGet(groupColourKey(group)));
}

std::array<ButtonFace, kGroupCount * kSlotsPerGroup> MainMenuModel::menuSetp() const {
  std::array<ButtonFace, kGroupCount * kSlotsPerGroup> faces;
  QColor colours[kGroupCount + 1];
  // Colours are indexed by the 1-based group number; index 0 is never used, so slot.group must lie
  // in 1..kGroupCount.
  for (int g = 1; g <= kGroupCount; ++g) colours[g] = groupColour(g);
  for (size_t i = 0; i < faces.size(); ++i) {
    const MenuSlot& slot = menuSlots()[i];
    ButtonFace& face = faces[i];
    face.caption = regGet(common::RegFamily::MenuCaption, slot.key);
    const QColor& colour = colours[slot.group];
    // A button is usable only with both a valid group colour and a non-empty caption. Missing
    // either, it keeps the default face and stays disabled.
    if (colour.isValid() && !face.caption.isEmpty()) {
      face.colour = colour;
      face.enabled = true;
    }
  }
  return faces;
}

QString MainMenuModel::versionText() const { return QStringLiteral("Ver ") + regGet(common::RegKey::Ver); }
QString MainMenuModel::releaseText() const { return regGet(common::RegKey::Rel); }
QString MainMenuModel::companyText() const { return regGet(common::RegKey::MyCompany_MyName); }

void MainMenuModel::programButton(const MenuSlot& slot) { startNamed(slot.key); }

void MainMenuModel::startNamed(const QString& key) {
  // If the start value cannot be written, nothing further happens.
  if (handshake::setStart(key, kStarter)) prgStartP(key);
}

void MainMenuModel::prgStartP(const QString& key) {
  // A handshake left busy means an earlier run did not end properly, so a repair is offered
  // instead of a start.
  if (!handshake::idle()) {
    offerRepair();
    return;
  }
  if (!handshake::setRreturn(key, kStarter)) return;
  // Any result other than Started resets the handshake. The not-ready box is shown only when the
  // program has not already shown its own refusal.
  if (const Launch launch = startMenuProgram(key); launch != Launch::Started) {
    // A program others may rewrite has been refused with its own box.
    if (launch != Launch::Exposed)
      platform::msgBox(kNotReady, mb::OkOnly | mb::Exclamation, QStringLiteral("ドルカリオ"));
    handshake::reset();
    return;
  }
  // After a successful start the menu steps aside by minimising.
  window_.minimise();
}

bool MainMenuModel::offerRepair() {
  const int answer =
      platform::msgBox(repairOffer(handshake::rreturn()),
                       mb::YesNo | mb::Question | mb::DefaultButton2, QStringLiteral("稼働中"));
  // Any answer other than Yes, including the default No, leaves the menu as it is.
  if (answer != mb::Yes) return false;
  // Said done only when both values are written; else the failed write's box
  // shows and the menu stays.
  if (!handshake::resetReported(kStarter)) return false;
  platform::msgBox(kRepairDone, mb::OkOnly | mb::Critical, QStringLiteral("異常終了修復"));
  window_.closeMenu();
  return true;
}

bool MainMenuModel::refusedForScreenWidth(int windowWidthTwips, int screenWidthTwips) {
  // The window is refused when it is at least 100 twips wider than the screen. For example, with a
  // screen of 12000, a window of 12050 passes (12100 > 12050), but 12100 is refused.
  if (screenWidthTwips + 100 > windowWidthTwips) return false;
  platform::msgBox(QStringLiteral("現在の画面解像度では使用できません。"), mb::OkOnly);
  window_.endProgram();
  return true;
}

}  // namespace shell
