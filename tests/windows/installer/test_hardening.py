"""The installer against another user of the computer, and against a
caller's mistakes; each case is held to what the caller sees, as in
test_installer.py."""
import os
import stat

from harness import WineCase, winpath


class Hardening(WineCase):
    label = "installer"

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
