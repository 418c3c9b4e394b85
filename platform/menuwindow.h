#pragma once
// The menu window channel. The running menu listens on a local socket of the
// user's own; a screen that ends asks it to show itself again (restored from
// minimised and raised). Asking when no menu runs does nothing.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

class QLocalServer;

namespace platform {

// The socket path: in the user's runtime folder, so one per user.
QString menuChannelPath();

// In the menu: restores `menu` whenever another process asks.
class MenuWindowChannel : public QObject {
  Q_OBJECT
 public:
  explicit MenuWindowChannel(QWidget* menu);
  ~MenuWindowChannel() override;
  // False when the channel cannot be opened (another menu holds it).
  bool listen();

 signals:
  void showRequested();

 private:
  void accept();
  void restoreMenu();

  QPointer<QWidget> menu_;
  QLocalServer* server_ = nullptr;
};

// "Show the menu window". True when a menu took the request.
bool showMenuWindow(int timeoutMs = 500);

}  // namespace platform
