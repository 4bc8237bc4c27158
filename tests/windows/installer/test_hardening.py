"""The installer against another user of the computer, and against a
caller's mistakes; each case is held to what the caller sees, as in
test_installer.py."""
import hashlib
import os
import shutil
import stat

from harness import DONE, FAILED, FOLDER, SETUP, UNINSTALL_KEY, WineCase, needs, table, winpath


class Hardening(WineCase):
    label = "installer"

    def test_outside_program_files_message(self):
        """An installation outside Program Files (1.0.0 could make one): the
        message tells the administrator not to run its uninstaller, which
        another user may have replaced and which Settings would start
        elevated, and how to remove it by hand; OK ends with code 7, nothing
        written."""
        custom = r"C:\Tools\Kestrune"
        shutil.copytree(self.build.stage, self.unixpath(custom))
        self.reg_add(UNINSTALL_KEY, "DisplayVersion", "0.9.0")
        self.reg_add(UNINSTALL_KEY, "InstallLocation", custom)
        before = self.snapshot()
        child = self.spawn(self.wine, winpath(self.build.installer))
        self.setup_window("refusal")
        text = self.shown(SETUP, "Nothing was changed.", "the refusal of the installation outside Program Files")
        for want in [f"Kestrune 0.9.0 is installed in {custom}, outside C:\\Program Files, where other users may "
                     "have changed its files, its uninstaller among them.",
                     "Do not run that uninstaller, nor remove it in Settings, Apps: remove it by hand. Delete the "
                     f"folder {custom}, the key Kestrune under "
                     "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall (Settings' entry) and the "
                     "Kestrune entry or folder in the Start menu, then run Setup again."]:
            self.assertIn(want, text, "the refusal does not say how to remove the installation by hand")
        # No sentence that tells the reader to uninstall it.
        self.assertNotRegex(text, r"(^|[.:!]\s+)Uninstall\b", "the refusal tells the reader to run the uninstaller")
        self.shot("installer-outside-program-files")
        self.key("Return")
        rc = self.ended(child, "the installer after OK on the refusal")
        self.assertEqual(rc, FOLDER, f"the refusal ended with code {rc}, not 7")
        self.nothing_written(before, "the refused installation outside Program Files")

    # --- links inside the working folders -------------------------------------------
    @table({"old_repair": (".kestrune-old", "imageformats", "repair"),
            "old_upgrade": (".kestrune-old", "imageformats", "upgrade"),
            "old_uninstall": (".kestrune-old", "imageformats", "uninstall"),
            "new_repair": (".kestrune-new", "platforms", "repair")})
    @needs("windows_next")
    def test_link_inside(self, folder, inner, run):
        """A link (a reparse point) one level inside a working folder, as any
        user could make one where the folder is theirs: nothing outside the
        installation changes, and neither does the installation. (Wine cannot
        remove such a link through Windows' calls, so each run stops with exit
        code 2, as with a link in place of the working folder itself.)"""
        self.install_current()
        victim = os.path.join(self.drive_c, f"victim-{run}")
        os.makedirs(victim)
        # (No qjpeg.dll: one there would stop the move into the link.)
        for name in ("keep.txt", "qwindows.dll"):
            with open(os.path.join(victim, name), "w") as f:
                f.write(f"{name} of the victim\n")
        def victim_files():
            return {os.path.relpath(os.path.join(t, n), victim): hashlib.md5(open(os.path.join(t, n), "rb").read()).hexdigest()
                    for t, _, names in os.walk(victim) for n in names}
        kept = victim_files()
        os.makedirs(os.path.join(self.install_dir, folder))
        os.symlink(victim, os.path.join(self.install_dir, folder, inner))
        linked = self.state()
        where = f"{folder}\\{inner}"
        rc = self.command(*{"repair": self.setup(self.build.installer), "upgrade": self.setup(self.build.next_installer),
                            "uninstall": self.quiet_uninstall()}[run])
        self.settle()
        self.assertEqual(kept, victim_files(), f"the {run} with {where} a link (exit code {rc}) changed what the link points to")
        self.unchanged(linked, f"the {run} with {where} a link")
        self.assertEqual(rc, FAILED, f"the {run} with {where} a link ended with code {rc}, not 2")

    def install_current(self):
        self.install(self.build.installer, self.build.stage, self.build.version)

    # --- a folder the installer cannot use --------------------------------------------
    @table({"relative": ("C:Tools",),
            "unexpanded": (r"%ProgramFiles%\KX",),
            "forward_slashes": ("C:/Program Files/KX",)})
    def test_unusable_folder_refused(self, folder):
        """A /D= that the installer cannot take as it is (relative to a drive's
        current folder, a variable nobody expanded, forward slashes) is refused
        with code 7, nothing written: not quietly replaced by the default
        folder, which is not the one the caller asked for."""
        before = self.snapshot()
        self.expect(FOLDER, f"install into {folder}", *self.setup(self.build.installer, folder))
        self.nothing_written(before, f"the install refused for {folder}")

    # --- the folders it made ------------------------------------------------------------
    @table({"made": (False,), "there_before": (True,)})
    def test_parent_folder_after_uninstall(self, there_before):
        """An install into a new folder below Program Files makes its parent
        folders too: the uninstall removes those it made, once empty, and
        never one that was there before."""
        parent = r"C:\Program Files\Tools"
        folder = parent + r"\Kestrune"
        if there_before:
            os.makedirs(self.unixpath(parent))
        self.expect(DONE, f"install into {folder}", *self.setup(self.build.installer, folder))
        self.assertTrue(os.path.isfile(os.path.join(self.unixpath(folder), "kestrune.exe")), f"nothing installed in {folder}")
        self.expect(DONE, "uninstall", *self.quiet_uninstall())
        self.settle()
        self.assertFalse(os.path.exists(self.unixpath(folder)), f"the uninstall left {folder}")
        if there_before:
            self.assertTrue(os.path.isdir(self.unixpath(parent)), f"the uninstall removed {parent}, there before")
        else:
            self.assertFalse(os.path.exists(self.unixpath(parent)), f"the uninstall left {parent}, which the install made")

    # --- the lock -------------------------------------------------------------------------
    def test_lock_private(self):
        """Setup's lock, while a run holds it, is a file in a folder of its own
        in Program Files that no other user may open, not even for its
        attributes, which NTFS grants anyone who may list the folder around it
        (and a handle kept open so would leave the lock pending deletion after
        the run, every later run failing); the folder goes with the run.
        Wine enforces no DACL, so the open is not tried; nor does this Wine
        keep the descriptor a program sets: it turns the DACL into the Unix
        mode, where only what the DACL gives Everyone reaches other users'
        bits. So the mode is read: nothing for other users, where a lock made
        without a DACL of its own has what the folder around it gives them."""
        child = self.spawn(self.wine, winpath(self.build.installer))
        self.setup_window("welcome")
        folder = self.unixpath(r"C:\Program Files\Kestrune Setup")
        lock = os.path.join(folder, "Setup.lock")
        self.assertTrue(os.path.isfile(lock), f"no lock {lock} while the installer waits on its first page")
        for path in (folder, lock):
            mode = stat.S_IMODE(os.lstat(path).st_mode)
            self.assertFalse(mode & 0o007, f"other users may open {path} (mode {mode:o})")
        self.quit_installer(child, "the installer holding its lock")
        self.settle()
        self.assertFalse(os.path.exists(folder), f"{folder} stayed after the run")
