/*
 * Lets a second process bring the running menu window to the front through a per-user local socket
 * in the lock folder. The menu calls listen() once, and each exact "show" line read from any
 * connection restores the window and emits showRequested. showMenuWindow() is the client side: it
 * connects, writes that line, waits and disconnects.
 */
#include "platform/menuwindow.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

#include "platform/instance.h"

namespace platform {
namespace {
const QByteArray kShowRequest = "show\n";
}

QString menuChannelPath() { return InstanceLock::lockFolder() + "/menu.sock"; }

MenuWindowChannel::MenuWindowChannel(QWidget* menu) : QObject(menu), menu_(menu) {}

MenuWindowChannel::~MenuWindowChannel() {
  if (server_) server_->close();
}

bool MenuWindowChannel::listen() {
  const QString path = menuChannelPath();
  QDir().mkpath(QFileInfo(path).absolutePath());
  {
    // A menu answering on the channel keeps it; a socket file left by a
    // menu that died answers nobody and is replaced.
    QLocalSocket probe;
    probe.connectToServer(path);
    // A live listener that answers within 200 ms means another menu owns the channel. A file left
    // by a dead menu fails this probe and is removed below.
    if (probe.waitForConnected(200)) return false;
  }
  QLocalServer::removeServer(path);
  server_ = new QLocalServer(this);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  if (!server_->listen(path)) return false;
  connect(server_, &QLocalServer::newConnection, this, &MenuWindowChannel::accept);
  return true;
}

void MenuWindowChannel::accept() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
      while (socket->canReadLine()) {
        if (socket->readLine() == kShowRequest) restoreMenu();
      }
    });
  }
}

void MenuWindowChannel::restoreMenu() {
  if (menu_) {
    menu_->setWindowState(menu_->windowState() & ~Qt::WindowMinimized);
    menu_->showNormal();
    menu_->raise();
    menu_->activateWindow();
  }
  emit showRequested();
}

bool showMenuWindow(int timeoutMs) {
  QLocalSocket socket;
  socket.connectToServer(menuChannelPath());
  if (!socket.waitForConnected(timeoutMs)) return false;
  socket.write(kShowRequest);
  // This returns true once the request is written within the timeout; whether the menu acted on it
  // is not waited for.
  const bool sent = socket.waitForBytesWritten(timeoutMs);
  socket.disconnectFromServer();
  return sent;
}

}  // namespace platform
