#!/usr/bin/env python3
"""The start command on a machine without a desktop.

Runs scripts/start.sh with no DISPLAY, into a program folder, settings root
and data folder of its own, and checks that the menu comes up on the virtual
screen and that a VNC client on the loopback address, with the password the
command printed, sees it. Every process the test starts is stopped at its end.

Environment: DOLKA_SOURCE_DIR (the checkout), DOLKA_BUILD_DIR (a configured
build folder; start.sh builds the programs in it). DOLKA_GRAB_DIR, when set,
receives the screen as the VNC client saw it (vnc-menu.png).
"""
import os
import re
import shutil
import signal
import socket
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


# ---- a small VNC (RFB 3.8) client: password authentication, raw pixels ----

class VncRefused(Exception):
    pass


def recv_exact(sock, n):
    data = b""
    while len(data) < n:
        chunk = sock.recv(n - len(data))
        if not chunk:
            raise ConnectionError("the VNC server closed the connection")
        data += chunk
    return data


def vnc_response(password, challenge):
    # VNC authentication: the challenge DES-encrypted with the password, each
    # key byte's bits mirrored.
    key = bytes(int(f"{b:08b}"[::-1], 2) for b in password.encode()[:8].ljust(8, b"\0"))
    out = subprocess.run(
        ["openssl", "enc", "-des-ecb", "-nopad", "-K", key.hex(),
         "-provider", "legacy", "-provider", "default"],
        input=challenge, capture_output=True, check=True)
    return out.stdout


def vnc_screen(port, password):
    """The whole screen as (width, height, rgb bytes)."""
    with socket.create_connection(("127.0.0.1", port), timeout=20) as sock:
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
        width, height = struct.unpack(">HH", recv_exact(sock, 4))
        recv_exact(sock, 16)
        recv_exact(sock, struct.unpack(">I", recv_exact(sock, 4))[0])
        # 32 bits per pixel, little-endian, 8 bits per colour; raw encoding.
        sock.sendall(struct.pack(">B3xBBBBHHHBBB3x", 0, 32, 24, 0, 1, 255, 255, 255, 16, 8, 0))
        sock.sendall(struct.pack(">BxHi", 2, 1, 0))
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
                    for col in range(w):
                        b, g, r = data[(row * w + col) * 4:(row * w + col) * 4 + 3]
                        at = ((y + row) * width + x + col) * 3
                        pixels[at:at + 3] = bytes((r, g, b))
                covered += w * h
            if covered < width * height:
                sock.sendall(struct.pack(">BBHHHH", 3, 0, 0, 0, width, height))
        return width, height, bytes(pixels)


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
    out = subprocess.run(["pgrep", "-f", pattern], capture_output=True, text=True)
    return [int(p) for p in out.stdout.split()]


def main():
    work = tempfile.mkdtemp(prefix="dolka-start-")
    prefix = os.path.join(work, "プログラム")
    settings = os.path.join(work, "settings")
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XAUTHORITY")}
    env.update({
        "DOLKA_PREFIX": prefix, "DOLKA_BUILD": BUILD, "DOLKA_SETTINGS_ROOT": settings,
        "XDG_DATA_HOME": os.path.join(work, "data"), "XDG_CONFIG_HOME": os.path.join(work, "config"),
        "DOLKA_RUNTIME_DIR": os.path.join(work, "run"), "TMPDIR": work,
        "DOLKA_JOBS": env.get("DOLKA_JOBS", "3"),
    })
    env.pop("DOLKA_PROGRAM_DIR", None)
    for d in ("data", "config", "run"):
        os.makedirs(os.path.join(work, d), mode=0o700)

    start = None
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

        start = subprocess.Popen(["bash", os.path.join(SOURCE, "scripts", "start.sh")], env=env,
                                 stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                 start_new_session=True)
        port = password = display = None
        shown = []
        deadline = time.time() + 600
        while time.time() < deadline and (port is None or password is None):
            line = start.stdout.readline()
            if not line:
                break
            shown.append(line)
            if m := re.search(r"VNC ビューアで 127\.0\.0\.1:(\d+) に接続", line):
                port = int(m.group(1))
            if m := re.search(r"VNC パスワード: (\S+)", line):
                password = m.group(1)
            if m := re.search(r"仮想画面 (:\d+) で動きます", line):
                display = m.group(1)
        if port is None or password is None:
            fail("start.sh printed no VNC address and password:\n" + "".join(shown[-30:]))
        print("".join(shown[-4:]), end="")
        if sum(password in line for line in shown) != 1:
            fail("the password is to be printed exactly once")

        # Nothing but the loopback address takes the viewer.
        listening = subprocess.run(["ss", "-ltnH", f"sport = :{port}"], capture_output=True, text=True)
        for line in listening.stdout.splitlines():
            local = line.split()[3]
            if not (local.startswith("127.") or local.startswith("[::1]")):
                fail(f"VNC listens on {local}")

        # The virtual screen takes no client without its cookie.
        if display is None:
            fail("start.sh did not say which virtual screen it runs on")
        stranger = subprocess.run(["xwininfo", "-root", "-display", display], capture_output=True,
                                  env=dict(env, XAUTHORITY=os.path.join(work, "none")))
        if stranger.returncode == 0:
            fail("the virtual screen lets in a client without its cookie")

        # The menu comes up on the virtual screen.
        deadline = time.time() + 60
        while time.time() < deadline and not pids_of(os.path.join(prefix, "bin", "mainmenu")):
            if start.poll() is not None:
                fail("start.sh ended before the menu came up:\n" + start.stdout.read())
            time.sleep(0.5)
        menu_started = bool(pids_of(os.path.join(prefix, "bin", "mainmenu")))
        time.sleep(3)  # the menu draws itself

        try:
            width, height, rgb = vnc_screen(port, password)
        except VncRefused:
            fail("the printed VNC password was refused")
        grab = os.environ.get("DOLKA_GRAB_DIR")
        if grab:
            save_png(os.path.join(grab, "vnc-menu.png"), width, height, rgb)
        if not menu_started:
            running = subprocess.run(["pgrep", "-af", prefix], capture_output=True, text=True).stdout
            fail("the menu did not start; running:\n" + running)
        if (width, height) != (1920, 1080):
            fail(f"screen {width}x{height}")
        # The virtual screen's root is black: the menu window is what is drawn
        # on it, centred, with more than a handful of colours.
        lit = sum(1 for i in range(0, len(rgb), 3 * 97) if rgb[i:i + 3] != b"\0\0\0")
        centre = rgb[(height // 2 * width + width // 2) * 3:(height // 2 * width + width // 2) * 3 + 3]
        colours = {rgb[i:i + 3] for i in range(0, len(rgb), 3 * 31)}
        if lit * 97 < width * height // 20 or centre == b"\0\0\0" or len(colours) < 8:
            fail(f"the VNC client sees no menu (lit {lit}, centre {centre!r}, {len(colours)} colours)")

        # A wrong password is refused.
        try:
            vnc_screen(port, ("x" if password[0] != "x" else "y") + password[1:])
        except (VncRefused, ConnectionError):
            pass
        else:
            fail("a wrong VNC password was taken")
        print("OK: the menu is on the virtual screen and the VNC client sees it")
    finally:
        # The system's programs first (by their ids), then start.sh, which
        # stops its virtual screen and VNC server on the way out.
        for pid in pids_of(os.path.join(prefix, "bin"), folder=True):
            try:
                os.kill(pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
        if start is not None:
            try:
                start.wait(timeout=20)
            except subprocess.TimeoutExpired:
                os.killpg(start.pid, signal.SIGTERM)
                start.wait(timeout=20)
            leftover = pids_of(prefix, folder=True)
            for pid in leftover:
                os.kill(pid, signal.SIGKILL)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
