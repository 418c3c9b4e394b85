#!/usr/bin/env python3
"""The start command on a machine without a desktop.

Runs scripts/start.sh with no DISPLAY, into a program folder, settings root
and data folder of its own. Through a scripted VNC client on the loopback
address, with the password the command printed: the menu is seen; a screen
opened from the menu by keys takes typed keys without a click (the typed row
reaches the database), and kanji and full-width digits as a viewer's input
method sends them; a box over it shows its title bar; the menu's 終了
leaves the screen up and the menu comes back. An interruption of the command
stops every process it started and leaves nothing listening. The password is
kept between starts and renewed on request.

Environment: DOLKA_SOURCE_DIR (the checkout), DOLKA_BUILD_DIR (a configured
build folder; start.sh builds the programs in it). DOLKA_GRAB_DIR, when set,
receives the screens as the VNC client saw them (vnc-*.png).
"""
import glob
import os
import re
import shutil
import signal
import socket
import sqlite3
import struct
import subprocess
import sys
import tempfile
import time
import zlib

SOURCE = os.environ["DOLKA_SOURCE_DIR"]
BUILD = os.environ["DOLKA_BUILD_DIR"]


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def write_registry(root, values):
    folder = os.path.join(root, "ktw")
    os.makedirs(folder, mode=0o700, exist_ok=True)
    path = os.path.join(folder, "dolka53.conf")
    with open(path, "a", encoding="utf-8") as f:
        for key, value in values.items():
            f.write(f"{key}={value}\n")
    os.chmod(path, 0o600)


def registry_value(root, key):
    try:
        with open(os.path.join(root, "ktw", "dolka53.conf"), encoding="utf-8") as f:
            for line in f:
                k, _, v = line.rstrip("\n").partition("=")
                if k.lower() == key.lower():
                    return v
    except FileNotFoundError:
        pass
    return ""


# ---- a small VNC (RFB 3.8) client: password authentication, raw pixels, keys ----

class VncRefused(Exception):
    pass


def recv_exact(sock, n):
    data = bytearray()
    while len(data) < n:
        chunk = sock.recv(min(n - len(data), 1 << 20))
        if not chunk:
            raise ConnectionError("the VNC server closed the connection")
        data += chunk
    return bytes(data)


def vnc_response(password, challenge):
    # VNC authentication: the challenge DES-encrypted with the password, each
    # key byte's bits mirrored.
    key = bytes(int(f"{b:08b}"[::-1], 2) for b in password.encode()[:8].ljust(8, b"\0"))
    out = subprocess.run(
        ["openssl", "enc", "-des-ecb", "-nopad", "-K", key.hex(),
         "-provider", "legacy", "-provider", "default"],
        input=challenge, capture_output=True, check=True)
    return out.stdout


# X key symbols the test types.
KEYS = {"alt": 0xffe9, "return": 0xff0d, "escape": 0xff1b, "f1": 0xffbe, "f12": 0xffc9}


class Vnc:
    """One viewer's connection: the whole screen, and keys typed into it."""

    def __init__(self, port, password):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=30)
        try:
            self._handshake(password)
        except BaseException:
            self.sock.close()
            raise

    def _handshake(self, password):
        sock = self.sock
        version = recv_exact(sock, 12)
        if not version.startswith(b"RFB 003."):
            fail(f"not a VNC server: {version!r}")
        sock.sendall(b"RFB 003.008\n")
        count = recv_exact(sock, 1)[0]
        if count == 0:
            reason = recv_exact(sock, struct.unpack(">I", recv_exact(sock, 4))[0])
            fail(f"VNC refused: {reason!r}")
        types = recv_exact(sock, count)
        if 2 not in types:
            fail(f"the VNC server offers no password authentication: {list(types)}")
        if 1 in types:
            fail("the VNC server lets clients in without a password")
        sock.sendall(b"\x02")
        challenge = recv_exact(sock, 16)
        sock.sendall(vnc_response(password, challenge))
        if struct.unpack(">I", recv_exact(sock, 4))[0] != 0:
            raise VncRefused()
        sock.sendall(b"\x01")  # shared
        self.width, self.height = struct.unpack(">HH", recv_exact(sock, 4))
        recv_exact(sock, 16)
        recv_exact(sock, struct.unpack(">I", recv_exact(sock, 4))[0])
        # 32 bits per pixel, little-endian, 8 bits per colour; raw encoding.
        sock.sendall(struct.pack(">B3xBBBBHHHBBB3x", 0, 32, 24, 0, 1, 255, 255, 255, 16, 8, 0))
        sock.sendall(struct.pack(">BxHi", 2, 1, 0))

    def close(self):
        self.sock.close()

    def screen(self):
        """The whole screen as rgb bytes, row by row."""
        sock, width, height = self.sock, self.width, self.height
        sock.sendall(struct.pack(">BBHHHH", 3, 0, 0, 0, width, height))
        pixels = bytearray(width * height * 3)
        covered = 0
        while covered < width * height:
            kind = recv_exact(sock, 1)[0]
            if kind == 2:  # bell
                continue
            if kind == 3:  # cut text
                recv_exact(sock, 3)
                recv_exact(sock, struct.unpack(">I", recv_exact(sock, 4))[0])
                continue
            if kind == 1:  # colour map
                recv_exact(sock, 3)
                recv_exact(sock, 6 * struct.unpack(">H", recv_exact(sock, 2))[0])
                continue
            if kind != 0:
                fail(f"unexpected VNC message {kind}")
            recv_exact(sock, 1)
            (rects,) = struct.unpack(">H", recv_exact(sock, 2))
            for _ in range(rects):
                x, y, w, h, enc = struct.unpack(">HHHHi", recv_exact(sock, 12))
                if enc != 0:
                    fail(f"unexpected VNC encoding {enc}")
                data = recv_exact(sock, w * h * 4)
                for row in range(h):
                    line = data[row * w * 4:(row + 1) * w * 4]
                    at = ((y + row) * width + x) * 3
                    pixels[at:at + w * 3:3] = line[2::4]
                    pixels[at + 1:at + w * 3:3] = line[1::4]
                    pixels[at + 2:at + w * 3:3] = line[0::4]
                covered += w * h
            if covered < width * height:
                sock.sendall(struct.pack(">BBHHHH", 3, 0, 0, 0, width, height))
        return bytes(pixels)

    def key(self, keysym, down):
        self.sock.sendall(struct.pack(">BBxxI", 4, 1 if down else 0, keysym))

    def press(self, *names, held=()):
        """Each key pressed and let go in turn, with the keys `held` held down."""
        for h in held:
            self.key(KEYS[h], True)
        for name in names:
            keysym = KEYS.get(name, ord(name[0]))
            self.key(keysym, True)
            self.key(keysym, False)
            time.sleep(0.05)
        for h in reversed(held):
            self.key(KEYS[h], False)
        time.sleep(0.2)

    def type(self, text):
        self.press(*text)

    def commit(self, text):
        """Text as a viewer sends what its own input method commits: the
        characters' key symbols (Unicode ones past Latin-1) back to back."""
        for ch in text:
            keysym = ord(ch) if ord(ch) <= 0xff else 0x01000000 + ord(ch)
            self.key(keysym, True)
            self.key(keysym, False)
        time.sleep(0.3)


def save_png(path, width, height, rgb):
    raw = b"".join(b"\0" + rgb[y * width * 3:(y + 1) * width * 3] for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


# ---- the test ----

def pids_of(path, folder=False):
    """The processes whose program is `path` (or lies in the folder `path`)."""
    literal = re.sub(r"([.\[\]()*+?{}|^$\\])", r"\\\1", path)
    pattern = "^" + literal + ("/" if folder else "( |$)")
    out = subprocess.run(["pgrep", "-f", pattern], capture_output=True, text=True,
                         env=dict(os.environ, LC_ALL="C.UTF-8"))
    return [int(p) for p in out.stdout.split()]


def wait_until(what, condition, seconds=60, started=None):
    deadline = time.time() + seconds
    while time.time() < deadline:
        value = condition()
        if value:
            return value
        if started is not None and started.poll() is not None:
            fail(f"start.sh ended while waiting for {what}")
        time.sleep(0.3)
    fail(f"timed out waiting for {what}")


def environment_holds(pid, entry):
    try:
        with open(f"/proc/{pid}/environ", "rb") as f:
            return entry.encode() in f.read().split(b"\0")
    except OSError:
        return False


class Started:
    """One run of start.sh and what it printed."""

    def __init__(self, env, *args):
        self.process = subprocess.Popen(["bash", os.path.join(SOURCE, "scripts", "start.sh"), *args],
                                        env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                        text=True, start_new_session=True)
        self.shown = []
        self.port = self.password = self.display = None
        deadline = time.time() + 600
        while time.time() < deadline and "止めるには" not in "".join(self.shown[-1:]):
            line = self.process.stdout.readline()
            if not line:
                break
            self.shown.append(line)
            if m := re.search(r"VNC ビューアで 127\.0\.0\.1:(\d+) に接続", line):
                self.port = int(m.group(1))
            if m := re.search(r"VNC パスワード: (\S+)", line):
                self.password = m.group(1)
            if m := re.search(r"仮想画面 (:\d+) で動きます", line):
                self.display = m.group(1)
        if self.port is None or self.password is None or self.display is None:
            fail("start.sh printed no screen, VNC address and password:\n" + "".join(self.shown[-30:]))
        print("".join(self.shown[-5:]), end="")
        if sum(self.password in line for line in self.shown) != 1:
            fail("the password is to be printed exactly once")
        if any("warning:" in line for line in self.shown):
            fail("compiler warnings reached the terminal")
        screens = glob.glob(os.path.join(env["TMPDIR"], "dolka53-screen.*"))
        if len(screens) != 1:
            fail(f"expected one screen folder, found {screens}")
        self.screen_dir = screens[0]
        # The tools that read the screen print window titles whole only in a UTF-8 locale.
        self.x_env = dict(env, DISPLAY=self.display, XAUTHORITY=os.path.join(self.screen_dir, "Xauthority"),
                          LC_ALL="C.UTF-8")

    def x(self, *command):
        out = subprocess.run(command, env=self.x_env, capture_output=True, text=True)
        return out.stdout if out.returncode == 0 else ""

    def active_window(self):
        """(id, title) of the window that has the focus, or None."""
        m = re.search(r"window id # (0x[0-9a-f]+)", self.x("xprop", "-root", "_NET_ACTIVE_WINDOW"))
        if not m or int(m.group(1), 16) == 0:
            return None
        title = re.search(r'= "(.*)"', self.x("xprop", "-id", m.group(1), "_NET_WM_NAME"))
        return m.group(1), title.group(1) if title else ""

    def frame(self, window):
        """The window's place (x, y, width, height) and its frame's (left, right, top, bottom)."""
        info = self.x("xwininfo", "-id", window)
        place = [int(re.search(rf"{k}:\s+(-?\d+)", info).group(1))
                 for k in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")]
        extents = re.search(r"= (\d+), (\d+), (\d+), (\d+)", self.x("xprop", "-id", window, "_NET_FRAME_EXTENTS"))
        return place, [int(v) for v in extents.groups()] if extents else [0, 0, 0, 0]

    def stop(self, sig):
        """Interrupts the command and checks that nothing it started is left."""
        os.kill(self.process.pid, sig)
        try:
            self.process.wait(timeout=60)
        except subprocess.TimeoutExpired:
            fail("start.sh did not end on its interruption")
        marker = "XAUTHORITY=" + self.x_env["XAUTHORITY"]
        left = [p for p in os.listdir("/proc") if p.isdigit() and environment_holds(p, marker)]
        if left:
            running = subprocess.run(["ps", "-o", "pid,args", "-p", ",".join(left)], capture_output=True, text=True)
            fail("processes outlived start.sh:\n" + running.stdout)
        listening = subprocess.run(["ss", "-ltnH", f"sport = :{self.port}"], capture_output=True, text=True)
        if listening.stdout.strip():
            fail(f"port {self.port} still listens after the interruption")
        if os.path.exists(f"/tmp/.X11-unix/X{self.display[1:]}"):
            fail(f"the virtual screen {self.display} is still there")
        if os.path.exists(self.screen_dir):
            fail("the screen folder was left behind")


def check_menu_seen(vnc, what):
    rgb = vnc.screen()
    width, height = vnc.width, vnc.height
    grab = os.environ.get("DOLKA_GRAB_DIR")
    if grab:
        save_png(os.path.join(grab, f"vnc-{what}.png"), width, height, rgb)
    if (width, height) != (1920, 1080):
        fail(f"screen {width}x{height}")
    # The virtual screen's root is dark: the menu window is what is drawn on
    # it, centred, with more than a handful of colours.
    lit = sum(1 for i in range(0, len(rgb), 3 * 97) if max(rgb[i:i + 3]) > 0x40)
    centre = rgb[(height // 2 * width + width // 2) * 3:(height // 2 * width + width // 2) * 3 + 3]
    colours = {rgb[i:i + 3] for i in range(0, len(rgb), 3 * 31)}
    if lit * 97 < width * height // 20 or max(centre) <= 0x40 or len(colours) < 8:
        fail(f"the VNC client sees no menu {what} (lit {lit}, centre {centre!r}, {len(colours)} colours)")
    return rgb


def check_box_title(started, vnc, screen_window):
    """A box over the screen: a frame with a title bar, drawn with its title, seen through VNC."""
    vnc.press("f12")  # save with no code: the screen answers with a box
    box = wait_until("a box over the screen", lambda: (a := started.active_window()) and a[0] != screen_window and a)
    (x, y, w, h), (left, right, top, bottom) = started.frame(box[0])
    if top < 12:
        fail(f"the box has no title bar (frame {left}, {right}, {top}, {bottom})")
    time.sleep(1)
    rgb = vnc.screen()
    grab = os.environ.get("DOLKA_GRAB_DIR")
    if grab:
        save_png(os.path.join(grab, "vnc-box.png"), vnc.width, vnc.height, rgb)
    bar = [rgb[((y - top + r) * vnc.width + x + c) * 3:((y - top + r) * vnc.width + x + c) * 3 + 3]
           for r in range(2, top - 2) for c in range(0, w)]
    counts = {}
    for p in bar:
        counts[p] = counts.get(p, 0) + 1
    background = max(counts.values())
    if len(counts) < 6 or len(bar) - background < 60:
        fail(f"no title drawn in the box's title bar ({len(counts)} colours)")
    vnc.press("return")
    wait_until("the box to close", lambda: (a := started.active_window()) and a[0] == screen_window)


def work_in_ledger(started, vnc, prefix, database):
    """付属品台帳 opened from the menu takes typed keys at once."""
    menu_window = started.active_window()
    vnc.press("m", held=("alt",))
    vnc.press("f")
    wait_until("付属品台帳 to start", lambda: pids_of(os.path.join(prefix, "bin", "ledger_accessory")), 30,
               started.process)
    window = wait_until("付属品台帳 to take the focus",
                        lambda: (a := started.active_window()) and a != menu_window and "付属品台帳" in a[1] and a)
    time.sleep(1)
    vnc.type("01")
    vnc.press("return")
    vnc.type("ABC")
    vnc.press("return")
    vnc.type("100")
    vnc.press("f12")

    def saved():
        with sqlite3.connect(f"file:{database}?mode=ro", uri=True) as db:
            return [r for r in db.execute("SELECT * FROM fuzoku") if "01" in r and "ABC" in r]
    wait_until("the typed row in the database", saved, 15)

    # Japanese committed by the viewer's input method: kanji and full-width
    # digits reach the boxes, more different characters than the virtual
    # keyboard had free keys for at first.
    committed = {"02": ("山田太郎商店本舗", "１，２３４円", 1234),
                 "03": ("東京都千代田区丸内", "５６，７８９", 56789),
                 "04": ("神奈川県横浜市港北", "１０００", 1000)}
    for code, (name, amount, _) in committed.items():
        vnc.type(code)
        vnc.press("return")
        vnc.commit(name)
        vnc.press("return")
        vnc.commit(amount)
        vnc.press("f12")

        def row_saved(code=code):
            with sqlite3.connect(f"file:{database}?mode=ro", uri=True) as db:
                return db.execute("SELECT na, kin FROM fuzoku WHERE co = ?", (code,)).fetchone()
        row = wait_until(f"the row {code} typed in Japanese in the database", row_saved, 15)
        if row != (committed[code][0], committed[code][2]):
            fail(f"the row {code} typed through VNC was saved as {row}, not {committed[code][::2]}")
    check_box_title(started, vnc, window[0])
    vnc.press("escape")
    wait_until("付属品台帳 to end", lambda: not pids_of(os.path.join(prefix, "bin", "ledger_accessory")), 30)


def main():
    work = tempfile.mkdtemp(prefix="dolka-start-")
    prefix = os.path.join(work, "プログラム")
    settings = os.path.join(work, "settings")
    # As on a fresh machine: no desktop, and no locale chosen.
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XAUTHORITY", "LANG", "LANGUAGE")
           and not k.startswith("LC_")}
    env.update({
        "DOLKA_PREFIX": prefix, "DOLKA_BUILD": BUILD, "DOLKA_SETTINGS_ROOT": settings,
        "XDG_DATA_HOME": os.path.join(work, "data"), "XDG_CONFIG_HOME": os.path.join(work, "config"),
        "DOLKA_RUNTIME_DIR": os.path.join(work, "run"), "TMPDIR": work, "HOME": work,
        "DOLKA_JOBS": env.get("DOLKA_JOBS", "3"),
    })
    env.pop("DOLKA_PROGRAM_DIR", None)
    for d in ("data", "config", "run"):
        os.makedirs(os.path.join(work, d), mode=0o700)
    password_file = os.path.join(work, "config", "dolka53", "vnc-password")
    menu = os.path.join(prefix, "bin", "mainmenu")

    started = None
    try:
        # Set up once, unattended, as an installer would; start.sh then finds
        # a set-up system and its launcher goes on to the menu.
        subprocess.run(["cmake", "--install", BUILD, "--prefix", prefix], check=True,
                       stdout=subprocess.DEVNULL)
        write_registry(settings, {"SetUp": "True", "msi": "True"})
        screen = os.path.join(work, "screen.json")
        with open(screen, "w", encoding="utf-8") as f:
            f.write('{"screens": [{"name": "s", "x": 0, "y": 0, "width": 1920, "height": 1080,'
                    ' "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]}')
        subprocess.run([os.path.join(prefix, "bin", "setup")], check=True, timeout=120,
                       env=dict(env, QT_QPA_PLATFORM="offscreen:configfile=" + screen))
        if registry_value(settings, "AppPrgPath") != os.path.join(prefix, "bin"):
            fail("unattended setup did not record the program folder")
        database = registry_value(settings, "HanPathName")

        started = Started(env)
        # The password is kept for the next start, readable by its owner only.
        if os.stat(password_file).st_mode & 0o777 != 0o600:
            fail(f"the password file is not the owner's only: {oct(os.stat(password_file).st_mode)}")
        with open(password_file, encoding="utf-8") as f:
            if f.read().strip() != started.password:
                fail("the printed password is not the one kept")

        # Nothing but the loopback address takes the viewer.
        listening = subprocess.run(["ss", "-ltnH", f"sport = :{started.port}"], capture_output=True, text=True)
        for line in listening.stdout.splitlines():
            local = line.split()[3]
            if not (local.startswith("127.") or local.startswith("[::1]")):
                fail(f"VNC listens on {local}")

        # The virtual screen takes no client without its cookie.
        stranger = subprocess.run(["xwininfo", "-root", "-display", started.display], capture_output=True,
                                  env=dict(env, XAUTHORITY=os.path.join(work, "none")))
        if stranger.returncode == 0:
            fail("the virtual screen lets in a client without its cookie")

        # The menu comes up on the virtual screen, with the focus.
        wait_until("the menu", lambda: pids_of(menu), 60, started.process)
        first_menu = pids_of(menu)
        wait_until("the menu to take the focus", lambda: (a := started.active_window()) and a[1], 30)
        time.sleep(2)  # the menu draws itself
        try:
            vnc = Vnc(started.port, started.password)
        except VncRefused:
            fail("the printed VNC password was refused")
        check_menu_seen(vnc, "menu")

        # A wrong password is refused.
        try:
            Vnc(started.port, ("x" if started.password[0] != "x" else "y") + started.password[1:]).close()
        except (VncRefused, ConnectionError):
            pass
        else:
            fail("a wrong VNC password was taken")
        print("OK: the menu is on the virtual screen and the VNC client sees it")

        work_in_ledger(started, vnc, prefix, database)
        print("OK: a screen opened from the menu takes typed keys; a box shows its title")

        # The menu's 終了 ends the system; the screen stays and the launcher
        # brings the menu back, seen by the same viewer.
        wait_until("the menu to take the focus back", lambda: (a := started.active_window()) and a[1], 30)
        vnc.press("f", held=("alt",))
        vnc.press("q")
        wait_until("the menu to end", lambda: not set(first_menu) & set(pids_of(menu)), 60, started.process)
        wait_until("the menu to come back", lambda: pids_of(menu), 120, started.process)
        wait_until("the menu to take the focus", lambda: (a := started.active_window()) and a[1], 30)
        time.sleep(2)
        check_menu_seen(vnc, "menu-again")
        vnc.close()
        print("OK: after 終了 the screen stays and the menu comes back")

        started.stop(signal.SIGINT)
        started = None
        print("OK: the interruption stops everything the command started")

        # A new password on request; the next start stops on a signal as well.
        first_password = open(password_file, encoding="utf-8").read().strip()
        started = Started(env, "--new-password")
        if started.password == first_password:
            fail("--new-password kept the old password")
        with open(password_file, encoding="utf-8") as f:
            if f.read().strip() != started.password:
                fail("the new password was not kept")
        wait_until("the menu", lambda: pids_of(menu), 60, started.process)
        started.stop(signal.SIGTERM)
        started = None
        print("OK: --new-password makes a new password")
    finally:
        if started is not None:
            try:
                os.killpg(started.process.pid, signal.SIGTERM)
                started.process.wait(timeout=30)
            except (ProcessLookupError, subprocess.TimeoutExpired):
                pass
        for pid in pids_of(prefix, folder=True):
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
