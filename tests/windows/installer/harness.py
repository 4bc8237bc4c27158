"""What the Windows cases share: a Wine prefix and an X display of each
case's own, the build's packages, and the checks an installation is held to.

Every case starts from a copy of one prefix booted once (run.py
--windows_prefix: Windows 10 build 17763, 96 dots per inch, light), on an
Xvfb display with openbox of its own (tools/windows/wine-desktop.sh), so
that cases run side by side and none sees what another left. Every wait
waits on something (a window, a file, a process's end) up to a deadline,
and says what did not happen when it runs out.
"""
import glob
import hashlib
import os
import re
import shutil
import subprocess
import sys
import time
import unittest

ROOT = os.path.realpath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "windows"))
import pe  # noqa: E402  (tools/windows/pe.py, on Debian's python3-pefile)

DESKTOP = os.path.join(ROOT, "tools", "windows", "wine-desktop.sh")
UNINSTALL_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kestrune"
RUNONCE_KEY = r"HKLM\Software\Microsoft\Windows\CurrentVersion\RunOnce"
DEFAULT_DIR = r"C:\Program Files\Kestrune"
# The installer's caption on its first page and on its message boxes; past
# the first page NSIS captions it "Kestrune Setup ".
SETUP = "Kestrune Setup"

# Exit codes of the installer and the uninstaller (packaging/windows/kestrune.nsi).
DONE, CANCELLED, FAILED, RUNNING, NEWER, BUSY, OLD_WINDOWS, FOLDER = range(8)


class Build:
    """The Windows build under test and the folder the cases work in."""

    def __init__(self, build):
        self.dir = os.path.realpath(build)
        self.out = os.path.join(self.dir, "windows-test")
        cache = open(os.path.join(self.dir, "CMakeCache.txt")).read()
        found = re.search(r"^CMAKE_PROJECT_VERSION:STATIC=(\d+\.\d+\.\d+)$", cache, re.M)
        if not found:
            raise RuntimeError(f"no project version in {self.dir}/CMakeCache.txt")
        self.version = found.group(1)
        self.quad = self.version + ".0"
        major_minor, patch = self.version.rsplit(".", 1)
        self.next_version = f"{major_minor}.{int(patch) + 1}"
        self.prefix = os.path.join(self.out, "prefix")
        self.keys = os.path.join(self.out, "keys")
        self.next_dir = os.path.join(self.dir, "next")
        self.stage = os.path.join(self.dir, "stage")
        self.next_stage = os.path.join(self.next_dir, "stage")
        self.controls = os.path.join(self.dir, "hosttools", "kestrune_controls")

    def one(self, pattern):
        found = glob.glob(os.path.join(self.dir, pattern))
        if len(found) != 1:
            raise AssertionError(f"not one {pattern} in {self.dir}: {found}")
        return found[0]

    @property
    def zip(self):
        return self.one(f"kestrune-{self.version}-windows-x64.zip")

    @property
    def installer(self):
        return self.one(f"kestrune-{self.version}-windows-x64-setup.exe")

    @property
    def next_installer(self):
        return self.one(f"next/kestrune-{self.next_version}-windows-x64-setup.exe")

    def tool(self, name):
        return os.path.join(self.dir, f"kestrune_{name}.exe")


BUILD = None  # set by run.py


def winpath(path):
    return "Z:" + path.replace("/", "\\")


def wait_for(condition, what, seconds=20, every=0.1):
    """Polls condition() until it is true (and returns its value), or fails
    saying what did not happen within the deadline."""
    deadline = time.monotonic() + seconds
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"{what} did not happen within {seconds} s")
        time.sleep(every)


# Wine's own DLLs, most of a prefix's 700 MB, which nothing here writes:
# linked into each case's copy, not copied.
SHARED = {"drive_c/windows/system32", "drive_c/windows/syswow64", "drive_c/windows/winsxs"}


def copy_prefix(base, copy, within=""):
    """A copy of the booted prefix, Wine's own DLLs shared with it."""
    os.makedirs(os.path.join(copy, within), exist_ok=True)
    shutil.copystat(os.path.join(base, within), os.path.join(copy, within))
    for name in os.listdir(os.path.join(base, within)):
        relative = os.path.join(within, name)
        source, target = os.path.join(base, relative), os.path.join(copy, relative)
        if relative in SHARED:
            subprocess.run(["cp", "-a", "--link", source, target], check=True)
        elif any(shared.startswith(relative + "/") for shared in SHARED) and not os.path.islink(source):
            copy_prefix(base, copy, relative)
        else:
            subprocess.run(["cp", "-a", source, target], check=True)


def needs(*fixtures):
    """A case that needs more than the booted prefix: windows_next (the later
    version, signed, and the throwaway keys)."""
    def mark(method):
        method.fixtures = fixtures
        return method
    return mark


def table(rows):
    """One case per row: test_NAME_ROW calls the method with the row's values."""
    def mark(method):
        method.rows = rows
        return method
    return mark


class Meta(type):
    def __new__(mcs, name, bases, attrs):
        for key, method in list(attrs.items()):
            rows = getattr(method, "rows", None)
            if not key.startswith("test_") or rows is None:
                continue
            del attrs[key]
            for row, values in rows.items():
                def case(self, _method=method, _values=values):
                    return _method(self, *_values)
                case.__doc__ = method.__doc__
                case.fixtures = getattr(method, "fixtures", ())
                attrs[f"{key}_{row}"] = case
        return super().__new__(mcs, name, bases, attrs)


class WineCase(unittest.TestCase, metaclass=Meta):
    """A case on a desktop of its own, in a copy of the booted prefix."""

    label = "installer"
    desktop = True  # False: a case that reads files only

    def setUp(self):
        self.build = BUILD
        self.dir = os.path.join(BUILD.out, "cases", self.id().rsplit(".", 1)[-1])
        shutil.rmtree(self.dir, ignore_errors=True)
        os.makedirs(self.dir)
        self.log = open(os.path.join(self.dir, "case.log"), "ab")
        self.addCleanup(self.log.close)
        self.children = []
        if not self.desktop:
            return
        self.prefix = os.path.join(self.dir, "prefix")
        copy_prefix(BUILD.prefix, self.prefix)
        self.addCleanup(self.stop_desktop)
        subprocess.run(["bash", DESKTOP, "start", self.dir, self.prefix], check=True, stdout=self.log, stderr=self.log)
        listed = subprocess.run(["bash", DESKTOP, "env", self.dir], check=True, capture_output=True).stdout
        self.env = dict(item.split("=", 1) for item in listed.decode().split("\0") if "=" in item)
        self.wine = "/usr/lib/wine/wine64" if os.access("/usr/lib/wine/wine64", os.X_OK) else shutil.which("wine64")
        self.wineserver = "/usr/lib/wine/wineserver"
        self.drive_c = os.path.join(self.prefix, "drive_c")
        self.start_menu = os.path.join(self.drive_c, "ProgramData/Microsoft/Windows/Start Menu/Programs")
        self.install_dir = self.unixpath(DEFAULT_DIR)

    def stop_desktop(self):
        for child in self.children:
            if child.poll() is None:
                child.kill()
        subprocess.run(["bash", DESKTOP, "stop", self.dir], stdout=self.log, stderr=self.log)

    def run(self, result=None):
        # Of a case that passed only its log stays; a failed case's prefix
        # and files stay too, to be looked at.
        outcome = super().run(result)
        if result is not None and result.wasSuccessful() and os.path.isdir(getattr(self, "dir", "")):
            for name in os.listdir(self.dir):
                path = os.path.join(self.dir, name)
                if name != "case.log":
                    shutil.rmtree(path, ignore_errors=True) if os.path.isdir(path) and not os.path.islink(path) else os.remove(path)
        return outcome

    # --- running things --------------------------------------------------------
    def say(self, text):
        print(text, flush=True)

    def command(self, *args, timeout=300, env=None, **kwargs):
        """Runs a program (Wine's for a Windows one) on this desktop: its exit code."""
        try:
            return subprocess.run(list(args), env=env or self.env, stdout=self.log, stderr=self.log,
                                  stdin=subprocess.DEVNULL, timeout=timeout, **kwargs).returncode
        except subprocess.TimeoutExpired:
            raise AssertionError(f"{' '.join(args)} did not end within {timeout} s")

    def spawn(self, *args, stdout=None):
        child = subprocess.Popen(list(args), env=self.env, stdout=stdout or self.log, stderr=subprocess.STDOUT,
                                 stdin=subprocess.DEVNULL)
        self.children.append(child)
        return child

    def windows_program(self, path, *args, **kwargs):
        return self.command(self.wine, path, *args, **kwargs)

    def ended(self, child, what, seconds=20):
        try:
            return child.wait(timeout=seconds)
        except subprocess.TimeoutExpired:
            raise AssertionError(f"{what} did not end within {seconds} s")

    def settle(self):
        """Every Wine program of the prefix has ended."""
        if self.command(self.wineserver, "-w", timeout=120) != 0:
            raise AssertionError("the wineserver did not end")

    def unixpath(self, path):
        return os.path.join(self.drive_c, path[3:].replace("\\", "/")) if path[3:] else self.drive_c

    def desktop_call(self, *args):
        if subprocess.run(["bash", DESKTOP, "call", self.dir, *args], stdout=self.log, stderr=self.log).returncode:
            raise AssertionError(f"{' '.join(args)} failed on this prefix")

    def windows(self, name, version, build, service_pack=""):
        """The prefix says it is that Windows (tools/windows/wine.sh)."""
        self.desktop_call("set_windows_version", name, version, build, service_pack)

    def expect(self, code, what, *args):
        rc = self.command(*args)
        self.assertEqual(rc, code, f"{what}: exit code {rc} where {code} was due")
        self.say(f"{what}: exit code {rc}")

    def setup(self, installer, folder=None):
        """The silent installer's command line, with /D= as NSIS takes it: the
        rest of the line, never quoted."""
        return [self.wine, winpath(installer), "/S"] + (f"/D={folder}".split(" ") if folder else [])

    def reg_query(self, key, value=None):
        """What reg prints of a key (or of one value), or "". (Under Wine a reg
        query now and then prints nothing while another program starts or
        ends: it is asked up to three times before the key counts as missing.)"""
        for _ in range(3):
            done = subprocess.run([self.wine, "reg", "query", key] + (["/v", value] if value else []), env=self.env,
                                  capture_output=True, stdin=subprocess.DEVNULL, timeout=60)
            if done.returncode == 0:
                return done.stdout.decode(errors="replace").replace("\r", "")
            time.sleep(0.5)
        return ""

    def reg_add(self, key, value, data, kind="REG_SZ"):
        """Writes one value, read back. (Under Wine a case's first reg add, on
        a prefix whose wineserver and services are still starting, has now and
        then failed on a loaded CI machine: like a query, it is tried up to
        three times.)"""
        for attempt in range(3):
            rc = self.command(self.wine, "reg", "add", key, "/v", value, "/t", kind, "/d", data, "/f")
            if rc == 0 and data in self.reg_query(key, value):
                return
            self.say(f"reg add {value} into {key}: exit code {rc}" + (", asked again" if attempt < 2 else ""))
            time.sleep(1)
        raise AssertionError(f"could not write {value} into {key}")

    def quiet_uninstall(self):
        """The command Settings would run for a silent removal, as Windows parses it."""
        found = re.search(r"QuietUninstallString\s+REG_SZ\s+(.*)", self.reg_query(UNINSTALL_KEY, "QuietUninstallString"))
        self.assertTrue(found, "no QuietUninstallString in the entry in Settings, Apps")
        command = found.group(1).strip()
        exe, rest = command[1:].split('"', 1)
        return [self.wine, exe] + rest.split()

    # --- what a user finds ---------------------------------------------------------
    def snapshot(self):
        """The whole Wine drive but Windows' own folder, and every registry line
        naming Kestrune but the files Windows is to delete at the next start
        (the uninstaller's clean-up copy, the Temp files' own business)."""
        self.settle()
        files = []
        for top, folders, names in os.walk(self.drive_c):
            relative = os.path.relpath(top, self.drive_c)
            if relative == "windows":
                continue
            if relative == ".":
                folders[:] = [f for f in folders if f != "windows"]
            files += [os.path.normpath(os.path.join(relative, n)) for n in folders + names]
        registry = []
        for hive in ("system.reg", "user.reg"):
            with open(os.path.join(self.prefix, hive), "rb") as f:
                registry += [f"{hive}: {line.decode(errors='replace').rstrip()}" for line in f
                             if b"kestrune" in line.lower() and b'"PendingFileRenameOperations"=' not in line]
        return sorted(files), registry

    @staticmethod
    def temp_filtered(files):
        """The files but the uninstaller's leftovers in Temp, which Windows
        deletes at the next start."""
        leftover = re.compile(r"^users/[^/]*/Temp/(~nsu[^/]*\.tmp(/Un\.exe)?|ns[^/]*\.tmp(/Kestrune-cleanup\.exe)?)$")
        return [f for f in files if not leftover.match(f)]

    def same(self, before, after, what):
        """Two listings (of paths, or of paths with their checksums, or of
        lines) alike, or a failure naming what came, went and changed."""
        if before == after:
            return
        if isinstance(before, dict):
            changed = sorted(k for k in before.keys() & after.keys() if before[k] != after[k])
            before, after = set(before), set(after)
        else:
            changed, before, after = [], set(before), set(after)
        parts = [f"{label}: {sorted(items)[:20]}" for label, items in
                 (("new", after - before), ("gone", before - after), ("changed", changed)) if items]
        self.fail(f"{what}: {'; '.join(parts) or 'in another order'}")

    def nothing_written(self, before, what):
        files, registry = self.snapshot()
        self.same(self.temp_filtered(before[0]), self.temp_filtered(files), f"{what} wrote files")
        self.same(before[1], registry, f"{what} wrote to the registry")

    def state(self):
        """An installation as a user finds it, while programs run: every file
        in its folder with its checksum, the Settings entry, the Start menu."""
        files = {}
        if os.path.isdir(self.install_dir):
            for top, _, names in os.walk(self.install_dir):
                for name in names:
                    path = os.path.join(top, name)
                    if os.path.isfile(path) and not os.path.islink(path):
                        files[os.path.relpath(path, self.install_dir)] = hashlib.md5(open(path, "rb").read()).hexdigest()
        menu = sorted(os.path.relpath(os.path.join(t, n), self.start_menu)
                      for t, d, f in os.walk(self.start_menu) for n in d + f)
        return files, self.reg_query(UNINSTALL_KEY), menu

    def unchanged(self, before, what):
        now = self.state()
        self.same(before[0], now[0], f"{what} changed the installation's files")
        self.same(before[1].splitlines(), now[1].splitlines(), f"{what} changed the entry in Settings, Apps")
        self.same(before[2], now[2], f"{what} changed the Start menu")

    def installed_as(self, stage, version, where=DEFAULT_DIR):
        """WHERE holds exactly the build's files and the uninstaller, and
        Settings lists that version there, once; one Start-menu entry."""
        folder = self.unixpath(where)
        def listing(top, skip=()):
            return sorted(os.path.relpath(os.path.join(t, n), top) for t, _, names in os.walk(top) for n in names
                          if os.path.relpath(os.path.join(t, n), top) not in skip)
        self.same(listing(stage), listing(folder, {"Uninstall.exe"}), f"{where} does not hold the files of {version}")
        for name in listing(stage):
            with open(os.path.join(stage, name), "rb") as a, open(os.path.join(folder, name), "rb") as b:
                self.assertTrue(a.read() == b.read(), f"the installed {name} is not {version}'s")
        self.assertTrue(os.path.isfile(os.path.join(folder, "Uninstall.exe")), f"no uninstaller in {where}")
        self.assertEqual(pe.version_info(os.path.join(folder, "kestrune.exe"))["FILEVERSION"], version + ".0",
                         f"the installed kestrune.exe is not version {version}")
        entry = self.reg_query(UNINSTALL_KEY)
        for want in ["DisplayName    REG_SZ    Kestrune", f"DisplayVersion    REG_SZ    {version}",
                     "Publisher    REG_SZ    Kestrune developers", f"DisplayIcon    REG_SZ    {where}\\kestrune.exe",
                     f"InstallLocation    REG_SZ    {where}", "EstimatedSize    REG_DWORD    0x",
                     f'UninstallString    REG_SZ    "{where}\\Uninstall.exe"',
                     f'QuietUninstallString    REG_SZ    "{where}\\Uninstall.exe" /S _?={where}',
                     "NoModify    REG_DWORD    0x1", "NoRepair    REG_DWORD    0x1"]:
            self.assertIn(want, entry, f"the entry in Settings, Apps lacks: {want}")
        size = int(re.search(r"EstimatedSize\s+REG_DWORD\s+(0x[0-9a-f]+)", entry).group(1), 16)
        stage_size = int(subprocess.run(["du", "-sk", stage], capture_output=True, check=True).stdout.split()[0])
        self.assertGreaterEqual(size, stage_size * 9 // 10, f"EstimatedSize {size} KiB is too small")
        self.assertEqual(entry.count("REG_"), 10, f"the entry in Settings, Apps has values it should not:\n{entry}")
        menu = [os.path.relpath(os.path.join(t, n), self.start_menu) for t, d, f in os.walk(self.start_menu)
                for n in d + f if "kestrune" in n.lower()]
        self.assertEqual(menu, ["Kestrune.lnk"], "the Start menu does not hold exactly one Kestrune entry")
        self.assertTrue(b"kestrune.exe" in open(os.path.join(self.start_menu, "Kestrune.lnk"), "rb").read(),
                        "the Start-menu entry does not start kestrune.exe")
        working = [os.path.join(t, n) for t, d, f in os.walk(folder) for n in d + f if n.startswith(".kestrune-")]
        self.assertEqual(working, [], f"the installer left its working folders in {where}")
        self.say(f"installed: {version} in {where}, one Start-menu entry, one entry in Settings")

    def install(self, installer, stage, version):
        """A fresh install, held to what it installed."""
        self.expect(DONE, f"install of {version}", *self.setup(installer))
        self.installed_as(stage, version)

    def all_signed(self, what, files):
        """Every Windows program and DLL among them signed with SHA-256 and
        time-stamped by the test authority (tools/windows/test-signing.sh)."""
        script = ('fail() { echo "$*" >&2; exit 1; }; . "$1"; shift; what=$1 keys=$2 log=$3; shift 3; '
                  'require_all_signed "$what" "$keys" "$log" "$@" && echo "$verified"')
        done = subprocess.run(["bash", "-c", script, "-", os.path.join(ROOT, "tools/windows/test-signing.sh"), what,
                               BUILD.keys, os.path.join(self.dir, "verify.log"), *files], capture_output=True)
        self.assertEqual(done.returncode, 0, done.stderr.decode(errors="replace").strip().splitlines()[-1:])
        self.say(f"{what}: every program and DLL signed ({done.stdout.decode().strip()}), SHA-256, time-stamped")

    # --- windows on the screen ------------------------------------------------------
    def xdotool(self, *args, timeout=30):
        return subprocess.run(["xdotool", *args], env=self.env, capture_output=True, timeout=timeout)

    def caption(self, name):
        done = subprocess.run([BUILD.controls, "caption", name], capture_output=True)
        self.assertEqual(done.returncode, 0, f"no window {name} in the tests' layouts")
        return done.stdout.decode().strip()

    def window(self, name, seconds=20):
        """The id of the visible window with exactly that window's caption."""
        caption = self.caption(name)
        pattern = "^" + re.escape(caption) + "$"
        found = wait_for(lambda: self.xdotool("search", "--onlyvisible", "--name", pattern).stdout.split(),
                         f'window {name} ("{caption}") appearing', seconds)
        return found[0].decode()

    def closed(self, name):
        pattern = "^" + re.escape(self.caption(name)) + "$"
        wait_for(lambda: self.xdotool("search", "--onlyvisible", "--name", pattern).returncode != 0,
                 f"window {name} closing")

    def press(self, name, control):
        """A click in the middle of that window's control."""
        done = subprocess.run([BUILD.controls, "centre", name, control], capture_output=True)
        self.assertEqual(done.returncode, 0, f"no control {name} {control} in the tests' layouts")
        x, y = done.stdout.decode().split()
        self.xdotool("mousemove", "--window", self.window(name), x, y, "click", "1")

    def key(self, *keys):
        self.xdotool("key", *keys)

    def setup_window(self, page=""):
        wait_for(lambda: self.xdotool("search", "--onlyvisible", "--name", "^Kestrune Setup ?$").returncode == 0,
                 f"the installer's window{' for its ' + page + ' page' if page else ''} appearing")

    def activate(self, caption):
        """The visible window with exactly that caption gets the keyboard (the
        program's own window may have kept it)."""
        pattern = "^" + re.escape(caption) + "$"
        found = wait_for(lambda: self.xdotool("search", "--onlyvisible", "--name", pattern).stdout.split(),
                         f"the window {caption!r} appearing")
        self.xdotool("windowactivate", "--sync", found[-1].decode())

    def window_text(self, caption):
        """The texts of the visible window with that caption, read inside
        Wine (tests/windows/windowtext.cpp), or None."""
        out = os.path.join(self.dir, "window.txt")
        if os.path.exists(out):
            os.remove(out)
        if self.windows_program(BUILD.tool("windowtext"), caption, winpath(out), timeout=60) != 0:
            return None
        return open(out, "rb").read().decode("utf-8", errors="replace").replace("\r", "")

    def shown(self, caption, want, what, seconds=20):
        """Waits until the window with that caption says WANT: its texts."""
        text = []
        def says():
            text[:] = [self.window_text(caption) or ""]
            return want in text[0]
        try:
            wait_for(says, what, seconds, every=0.3)
        except AssertionError:
            raise AssertionError(f"{what}: the window {caption!r} did not say {want!r} within {seconds} s; "
                                 f"it says {text[0]!r}") from None
        return text[0]

    def page(self, header):
        """Waits for the installer's page with that header (past the first page)."""
        self.shown(SETUP + " ", header, f"the installer's page {header!r}")

    def gone(self, caption, what):
        wait_for(lambda: self.window_text(caption) is None, what, every=0.3)

    def quit_installer(self, child, what):
        """Escape, and Yes to "Are you sure you want to quit": exit code 1."""
        self.key("Escape")
        self.shown(SETUP, "Are you sure you want to quit", f"the question whether to quit {what}")
        self.key("Return")
        rc = self.ended(child, what)
        self.assertEqual(rc, CANCELLED, f"{what}, cancelled, ended with code {rc}, not 1")

    def shot(self, name):
        """With KESTRUNE_WINDOWS_SHOTS=DIR, the screen photographed into DIR/NAME.png."""
        shots = os.environ.get("KESTRUNE_WINDOWS_SHOTS")
        if not shots:
            return
        os.makedirs(shots, exist_ok=True)
        self.xdotool("mousemove", "1279", "1023")
        time.sleep(0.5)  # (a button under the pointer a moment ago loses its hover look: nothing tells when)
        subprocess.run(["import", "-window", "root", os.path.join(shots, f"{name}.png")], env=self.env, check=True)
        self.say(f"screenshot {shots}/{name}.png")

    # --- the program -------------------------------------------------------------------
    def start_program(self, where):
        self.program = self.spawn(self.wine, where + "\\kestrune.exe")
        self.window("Form1")

    def exit_program(self):
        """Exit on the main menu ends the program, with code 0."""
        self.press("Form1", "Command9")
        rc = self.ended(self.program, "the program after Exit")
        self.assertEqual(rc, 0, f"the program ended with code {rc} after Exit")

    def whole(self, when):
        """The program is running, and its About window draws its picture (a
        JPEG, through the imageformats plugin)."""
        self.assertIsNone(self.program.poll(), f"the program ended {when}")
        self.press("Form1", "Command7")
        about = self.window("frmSplash")
        picture = os.path.join(self.dir, "about.png")
        def colours():
            subprocess.run(["import", "-window", about, picture], env=self.env, capture_output=True)
            done = subprocess.run(["convert", picture, "-format", "%k", "info:"], capture_output=True)
            return int(done.stdout or 0) > 500 and int(done.stdout)
        drawn = wait_for(colours, f"the About window's picture being drawn {when}", 10, every=0.3)
        # (A click: under Wine the keyboard focus may stay on the menu.)
        self.press("frmSplash", "Label3")
        self.closed("frmSplash")
        self.say(f"the program is whole {when}: its About picture drawn in {drawn} colours")

    # --- programs of the tests ---------------------------------------------------------
    def hold(self, *names):
        """Another program (tests/windows/holder.cpp) holds the mutexes or files
        (file:PATH) until the returned call lets go."""
        stop = os.path.join(self.dir, "holder.stop")
        said = os.path.join(self.dir, "holder.out")
        for path in (stop, said):
            if os.path.exists(path):
                os.remove(path)
        child = self.spawn(self.wine, winpath(BUILD.tool("holder")), winpath(stop), *names, stdout=open(said, "wb"))
        wait_for(lambda: b"holding" in open(said, "rb").read() or child.poll() is not None, f"the holder of {names} starting")
        self.assertIsNone(child.poll(), f"the holder of {names} did not start: {open(said, 'rb').read()!r}")
        def let_go():
            open(stop, "w").close()
            self.assertEqual(self.ended(child, "the holder"), 0, "the holder ended with an error")
        return let_go
