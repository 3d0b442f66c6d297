#!/usr/bin/env python3
"""How long the game and padwright take to end, as a player sees it.

Each case runs the real program in a window of its own virtual X server (Xvfb), takes it to
where the player ends it (keys sent with xdotool, or a signal), and watches the window and the
process: "after window" is from the moment the window is no longer shown to the process's end,
"from trigger" from the key press (or signal) that ends it. Each case runs five times (--runs);
min and median are printed, in seconds.

    bench/exit_times.py [--build build] [--runs 5] [case ...]

Cases: title_quit, fullscreen_quit, quit_after_playback, save_and_quit, sigterm_in_run,
padwright_ok, padwright_sigterm. Every run plays in a fresh folder beside the built assets.
"""
import argparse
import ctypes
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

GAME_CAPTION = "ZODOD"
EDITOR_CAPTION = "ZODOD"  # "ZODOD　コンフィグ　Ver1.20"; the game is not running beside it


class XWindowAttributes(ctypes.Structure):
    _fields_ = [("x", ctypes.c_int), ("y", ctypes.c_int), ("width", ctypes.c_int), ("height", ctypes.c_int),
                ("border_width", ctypes.c_int), ("depth", ctypes.c_int), ("visual", ctypes.c_void_p),
                ("root", ctypes.c_ulong), ("class_", ctypes.c_int), ("bit_gravity", ctypes.c_int),
                ("win_gravity", ctypes.c_int), ("backing_store", ctypes.c_int), ("backing_planes", ctypes.c_ulong),
                ("backing_pixel", ctypes.c_ulong), ("save_under", ctypes.c_int), ("colormap", ctypes.c_ulong),
                ("map_installed", ctypes.c_int), ("map_state", ctypes.c_int), ("all_event_masks", ctypes.c_long),
                ("your_event_mask", ctypes.c_long), ("do_not_propagate_mask", ctypes.c_long),
                ("override_redirect", ctypes.c_int), ("screen", ctypes.c_void_p)]


IS_VIEWABLE = 2
ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)


class Display:
    """The few Xlib calls the watch needs: is a window shown, and one pixel of it."""

    def __init__(self, name):
        self.x = ctypes.CDLL("libX11.so.6")
        self.x.XOpenDisplay.restype = ctypes.c_void_p
        self.x.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x.XGetWindowAttributes.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(XWindowAttributes)]
        self.x.XGetImage.restype = ctypes.c_void_p
        self.x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                                     ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.x.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.handler = ERROR_HANDLER(lambda d, e: 0)  # a window that went away is an answer, not an error
        self.x.XSetErrorHandler(self.handler)
        self.d = self.x.XOpenDisplay(name.encode())
        if not self.d:
            raise SystemExit("cannot open display " + name)

    def shown(self, window):
        attributes = XWindowAttributes()
        if not self.x.XGetWindowAttributes(self.d, window, ctypes.byref(attributes)):
            return False
        return attributes.map_state == IS_VIEWABLE

    def pixel(self, window, px, py):
        image = self.x.XGetImage(self.d, window, px, py, 1, 1, 0xFFFFFFFF, 2)  # ZPixmap
        if not image:
            return None
        data = ctypes.c_void_p.from_address(image + 16).value  # width, height, xoffset, format, data
        return ctypes.string_at(data, 3)


class Bench:
    def __init__(self, build, display):
        self.build = os.path.abspath(build)
        self.display = display
        self.env = dict(os.environ, DISPLAY=display)
        self.x = Display(display)

    def folder(self, extra=None):
        """A fresh game folder: the built assets linked in, plus the given files (name -> bytes)."""
        root = tempfile.mkdtemp(prefix="zorva-exit-")
        game = os.path.join(root, "game")
        os.mkdir(game)
        for name in ("cg", "sound", "wav"):
            os.symlink(os.path.join(self.build, "game", name), os.path.join(game, name))
        for name, data in (extra or {}).items():
            path = os.path.join(game, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(data)
        return root, game

    def start(self, program, root, game):
        env = dict(self.env, XDG_RUNTIME_DIR=root)
        return subprocess.Popen([os.path.join(self.build, program)], cwd=game, env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def window(self, name, process, timeout=60):
        end = time.monotonic() + timeout
        while time.monotonic() < end and process.poll() is None:
            # Searched by hand: xdotool's name search misses the toolkit's dialog.
            for found in subprocess.run(["xdotool", "search", "--onlyvisible", "--name", ""], env=self.env,
                                        capture_output=True, text=True).stdout.split():
                title = subprocess.run(["xdotool", "getwindowname", found], env=self.env, capture_output=True,
                                       text=True).stdout
                if name in title:
                    return int(found)
            time.sleep(0.05)
        process.kill()
        raise SystemExit("no window named " + name)

    def geometry(self, window):
        shell = subprocess.run(["xdotool", "getwindowgeometry", "--shell", str(window)], env=self.env,
                               capture_output=True, text=True).stdout
        g = dict(line.split("=") for line in shell.split())
        return int(g["X"]), int(g["Y"]), int(g["WIDTH"]), int(g["HEIGHT"])

    def wait_title(self, window, timeout=60):
        # The loading screen's corner is black; the title's picture is not.
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            p = self.pixel_at(window)
            if p is not None and max(p) > 8:
                time.sleep(0.5)
                return
            time.sleep(0.05)
        raise SystemExit("the title never came")

    def pixel_at(self, window):
        return self.x.pixel(window, 5, 5)

    def key(self, window, name, hold=0.06, gap=0.3):
        subprocess.run(["xdotool", "windowfocus", "--sync", str(window)], env=self.env)
        subprocess.run(["xdotool", "keydown", name], env=self.env)
        time.sleep(hold)
        subprocess.run(["xdotool", "keyup", name], env=self.env)
        time.sleep(gap)

    def watch(self, window, process, trigger, timeout=30):
        """Runs trigger(), then polls until the process ends: (after window, from trigger)."""
        t0 = time.monotonic()
        trigger()
        gone = None
        end = t0 + timeout
        while process.poll() is None:
            now = time.monotonic()
            if gone is None and not self.x.shown(window):
                gone = now
            if now > end:
                subprocess.run(["import", "-window", "root", "/tmp/exit_times_stuck.png"], env=self.env)
                process.kill()
                raise SystemExit("the process did not end")
            time.sleep(0.0005)
        t2 = time.monotonic()
        if gone is None:
            gone = t2
        return t2 - gone, t2 - t0

    def decide_and_watch(self, root, window, process, must_write=None):
        """Presses the decide key (c) as the trigger and watches the end; the folder is removed."""
        result = self.watch(window, process, lambda: subprocess.run(["xdotool", "keydown", "c"], env=self.env))
        subprocess.run(["xdotool", "keyup", "c"], env=self.env)
        written = must_write is None or os.path.exists(os.path.join(root, "game", must_write))
        shutil.rmtree(root)
        if not written:
            raise SystemExit(f"no {must_write} was written")
        return result

    # ---- cases ----

    def title_quit(self, extra=None):
        root, game = self.folder(extra)
        p = self.start("zorva", root, game)
        w = self.window(GAME_CAPTION, p)
        self.wait_title(w)
        self.key(w, "Up")  # from the first entry up to the last, 終了
        return self.decide_and_watch(root, w, p)

    def fullscreen_quit(self):
        return self.title_quit({"system.dat": self.system_dat(window_mode=0)})

    def quit_after_playback(self):
        root, game = self.folder({"replay/zrv_rep00.dat": self.short_replay()})
        p = self.start("zorva", root, game)
        w = self.window(GAME_CAPTION, p)
        self.wait_title(w)
        for k in ("Up", "Up", "Up"):  # 終了, 設定, リプレイ
            self.key(w, k)
        self.key(w, "c")
        self.key(w, "c", gap=1.0)
        # The playback menu's last entry ends the playback and goes back to the title.
        time.sleep(3.0)
        self.key(w, "a", gap=5.0)  # taken when the turn under way ends
        for _ in range(5):
            self.key(w, "Down")
        self.key(w, "c", gap=4.0)
        self.key(w, "Up")
        return self.decide_and_watch(root, w, p)

    def into_run(self):
        root, game = self.folder()
        p = self.start("zorva", root, game)
        w = self.window(GAME_CAPTION, p)
        self.wait_title(w)
        for _ in range(3):  # はじめから, the first course, the first job
            self.key(w, "c", gap=0.8)
        time.sleep(2.0)
        return root, p, w

    def save_and_quit(self):
        root, p, w = self.into_run()
        for k in ("a", "Up", "Right", "c"):  # the menu, セーブ
            self.key(w, k)
        return self.decide_and_watch(root, w, p, must_write="nowdata.dat")  # はい

    def sigterm_in_run(self):
        root, p, w = self.into_run()
        result = self.watch(w, p, lambda: p.send_signal(signal.SIGTERM))
        shutil.rmtree(root)
        return result

    def padwright(self):
        """padwright's dialog, shown: (folder, process, window, click) where click(dx, dy) clicks
        the control at those dialog units and returns the running xdotool."""
        root, game = self.folder()
        p = self.start("padwright", root, game)
        w = self.window(EDITOR_CAPTION, p)
        time.sleep(1.0)
        # The dialog's controls sit where its layout in dialog units puts them.
        ox, oy, width, height = self.geometry(w)
        ux, uy = width / 271.0, height / 430.0  # the client area is 271 x 430 dialog units

        def click(dx, dy):
            return subprocess.Popen(["xdotool", "mousemove", str(int(ox + dx * ux)), str(int(oy + dy * uy)),
                                     "click", "1"], env=self.env)
        return root, p, w, click

    def padwright_ok(self):
        root, p, w, click = self.padwright()
        for dx, dy in ((172, 357), (170, 309)):  # キーボード, then 攻撃/決定: the next key pressed is its key
            click(dx, dy).wait()
            time.sleep(0.3)
        self.key(w, "k")
        # The trigger is the click alone, not waited for: xdotool's own ending is no part of it.
        clicker = []
        result = self.watch(w, p, lambda: clicker.append(click(235, 412)))  # 決定
        clicker[0].wait()
        keymap = os.path.join(root, "game", "keymap.dat")
        changed = os.path.exists(keymap)
        shutil.rmtree(root)
        if not changed:
            raise SystemExit("padwright_ok: keymap.dat was not written")
        return result

    def padwright_sigterm(self):
        root, p, w, _ = self.padwright()
        result = self.watch(w, p, lambda: p.send_signal(signal.SIGTERM))
        shutil.rmtree(root)
        return result

    # ---- files ----

    def system_dat(self, window_mode):
        """The defaults as the game writes them, with the screen mode changed."""
        root, game = self.folder()
        path = os.path.join(game, "system.dat")
        # The game writes its settings when it ends: once from the title.
        p = self.start("zorva", root, game)
        w = self.window(GAME_CAPTION, p)
        self.wait_title(w)
        self.key(w, "Up")
        self.key(w, "c")
        p.wait(30)
        data = bytearray(open(path, "rb").read())
        shutil.rmtree(root)
        data[8] = window_mode  # frame_skip_wait, text_antialias, dungeon_3d, a reserved byte, frame_step (4)
        return bytes(data)

    def short_replay(self):
        root, game = self.folder()
        path = os.path.join(root, "short.dat")
        subprocess.run([os.path.join(self.build, "tools", "zorva-headless"), "play", "--seed", "5", "--course", "0",
                        "--job", "0", "--turns", "40", "--bot", "3", "--record", path], cwd=game,
                       capture_output=True, check=True)
        data = open(path, "rb").read()
        shutil.rmtree(root)
        return data


CASES = ["title_quit", "fullscreen_quit", "quit_after_playback", "save_and_quit", "sigterm_in_run", "padwright_ok",
         "padwright_sigterm"]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", default="build")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("cases", nargs="*", default=CASES)
    args = parser.parse_args()
    if shutil.which("Xvfb") is None or shutil.which("xdotool") is None:
        print("exit times: Xvfb and xdotool are needed; skipped")
        return 0
    read, write = os.pipe()
    server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                              pass_fds=(write,), stderr=subprocess.DEVNULL)
    os.close(write)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read, 16)
        if not chunk:
            break
        number += chunk
    os.close(read)
    try:
        bench = Bench(args.build, ":" + number.decode().strip())
        print(f"{'case':<22}{'after window min':>18}{'median':>9}{'from trigger min':>18}{'median':>9}")
        for case in args.cases:
            after, total = [], []
            for _ in range(args.runs):
                a, t = getattr(bench, case)()
                after.append(a)
                total.append(t)
            print(f"{case:<22}{min(after):>18.3f}{statistics.median(after):>9.3f}"
                  f"{min(total):>18.3f}{statistics.median(total):>9.3f}", flush=True)
    finally:
        server.terminate()
        server.wait()
    return 0


if __name__ == "__main__":
    sys.exit(main())
