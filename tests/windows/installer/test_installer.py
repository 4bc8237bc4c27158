"""The installer and the uninstaller, silently and on their pages, against
the real packages and a later version built from the same tree. Every case
is held to what the caller sees: the exit code of the run that did the
work, the files on disk and the registry."""
import glob
import os
import re
import shutil
import subprocess
import time

from harness import (BUSY, CANCELLED, DEFAULT_DIR, DONE, FAILED, FOLDER, NEWER, OLD_WINDOWS, RUNNING,
                     RUNONCE_KEY, SETUP, UNINSTALL_KEY, WineCase, needs, pe, table, wait_for, winpath)


class Installer(WineCase):
    label = "installer"

    def install_current(self):
        self.install(self.build.installer, self.build.stage, self.build.version)

    def install_next(self):
        self.install(self.build.next_installer, self.build.next_stage, self.build.next_version)

    # --- only where Kestrune runs ---------------------------------------------------
    @table({"windows_7": ("Windows 7", "6.1", "7601", "Service Pack 1"),
            "windows_8_1": ("Windows 8.1", "6.3", "9600", ""),
            "windows_10_16299": ("Windows 10", "10.0", "16299", "")})
    def test_refused_on(self, name, version, build, service_pack):
        """A Windows older than Kestrune needs: refused with code 6, silently and
        after its message, nothing written."""
        self.windows(name, version, build, service_pack)
        before = self.snapshot()
        self.expect(OLD_WINDOWS, f"install on {name} build {build}", *self.setup(self.build.installer))
        child = self.spawn(self.wine, winpath(self.build.installer))
        self.setup_window("refusal")
        if name == "Windows 7":
            self.shown(SETUP, "Nothing was installed.", f"the refusal on {name}")
            self.shot("installer-old-windows")
        for want in ["Kestrune needs Windows 10 version 1809 (build 17763) or later, or Windows 11.",
                     f"This computer runs {name} (version {version}, build {build}). Nothing was installed."]:
            self.shown(SETUP, want, f"the refusal on {name}")
        self.key("Return")
        rc = self.ended(child, f"the installer after OK on its refusal on {name}")
        self.assertEqual(rc, OLD_WINDOWS, f"the refusal on {name} ended with code {rc} after OK, not 6")
        self.nothing_written(before, f"the installer refused on {name}")

    # --- installing and using it ----------------------------------------------------------
    def test_fresh_install(self):
        """Every file the zip's, the one Start-menu entry, every value of the
        Settings entry; the uninstaller movable in memory."""
        self.install_current()
        self.say("\n".join(pe.aslr([os.path.join(self.install_dir, "Uninstall.exe")])))

    def test_installed_program(self):
        """The installed program: the main menu appears, an Armour script made and
        copied from the display window reaches the Windows clipboard as the exact
        CR LF bytes (read inside Wine: Wine's bridge to the X clipboard turns CR
        LF into LF), and the About window opens and closes."""
        self.install_current()
        started = time.monotonic()
        self.start_program(DEFAULT_DIR)
        self.say(f"main menu after {time.monotonic() - started:.2f} s (Wine start-up included)")
        self.shot("main-menu")
        self.press("Form1", "Command1")
        self.window("Form2")
        armour = ["i_leather_tunic", "0x13d3", "leather tunic", "15", "6", "0483", "40", "Armour", "Leather",
                  "Leather Tunic"]
        for text in armour:
            self.xdotool("type", "--delay", "4", text)
            self.key("Tab")
        self.shot("armour")
        self.press("Form2", "Command1")
        self.press("Form10", "Text1")
        self.key("ctrl+a", "ctrl+c")
        # The bytes the tests expect of those fields (tests/support/expected.cpp).
        expected = subprocess.run([self.build.controls, "script", "Form2", *armour], capture_output=True, check=True).stdout
        copied = os.path.join(self.dir, "clipboard.bin")
        def clipboard():
            if self.windows_program(self.build.tool("clipboardbytes"), winpath(copied), timeout=60) != 0:
                return None
            return open(copied, "rb").read()
        try:
            wait_for(lambda: clipboard() == expected, "the Armour script's exact bytes reaching the Windows clipboard",
                     10, every=0.3)
        except AssertionError as error:
            raise AssertionError(f"{error}: it holds {clipboard()!r}, not {expected!r}") from None
        # Make Another Script leads back to the main menu; the About window.
        self.press("Form10", "Command1")
        self.press("Form1", "Command7")
        self.window("frmSplash")
        self.shot("about")
        self.press("frmSplash", "Label3")
        self.closed("frmSplash")
        self.exit_program()

    def test_install_on_its_pages(self):
        """The installer's pages, clicked through as a user does: Finish, with
        "Run Kestrune" ticked, starts the program; another installer started while
        it runs says so, and Cancel ends that one with code 1; Exit ends the
        program, and the uninstall goes. With KESTRUNE_WINDOWS_SHOTS=DIR, each
        page and the running-program message photographed."""
        child = self.spawn(self.wine, winpath(self.build.installer))
        for page, header in [("welcome", "Welcome to Kestrune Setup"), ("licence", "License Agreement"),
                             ("folder", "Choose Install Location"), ("finish", "Completing Kestrune Setup")]:
            self.setup_window(page)
            self.shown(SETUP + ("" if page == "welcome" else " "), header, f"the installer's {page} page", 60)
            self.shot(f"installer-{page}")
            self.key("Return")
        rc = self.ended(child, "the installer after Finish")
        self.assertEqual(rc, DONE, f"the interactive install ended with code {rc}")
        self.installed_as(self.build.stage, self.build.version)
        self.window("Form1")
        # Started by Explorer, as the user who is logged in: the program of
        # this prefix's, found by its command line and its prefix.
        def program():
            for pid in subprocess.run(["pgrep", "-f", r"kestrune\.exe$"], capture_output=True).stdout.split():
                try:
                    environ = open(f"/proc/{int(pid)}/environ", "rb").read().split(b"\0")
                except OSError:
                    continue
                if f"WINEPREFIX={self.prefix}".encode() in environ:
                    return int(pid)
        pid = wait_for(program, "the program started by Finish appearing among the processes")
        child = self.spawn(self.wine, winpath(self.build.installer))
        self.setup_window("running program")
        self.shown(SETUP, "Kestrune is running. Close it, then press Retry.", "the installer's running-program message")
        self.shot("installer-running")
        self.activate(SETUP)
        self.key("Escape")
        rc = self.ended(child, "the installer after Cancel on the running-program message")
        self.assertEqual(rc, CANCELLED, f"Cancel on the running-program message ended the installer with code {rc}, not 1")
        self.press("Form1", "Command9")
        wait_for(lambda: not os.path.exists(f"/proc/{pid}"), "the program ending after Exit")
        self.expect(DONE, "uninstall", *self.quiet_uninstall())

    @needs("windows_next")
    def test_refused_while_running(self):
        """While it runs, nothing is touched: not by an upgrade, not by a repair,
        not by the uninstaller (code 3); and the program stays whole."""
        self.install_current()
        self.start_program(DEFAULT_DIR)
        running = self.state()
        self.expect(RUNNING, f"upgrade to {self.build.next_version} while Kestrune runs", *self.setup(self.build.next_installer))
        self.unchanged(running, "the refused upgrade")
        self.whole("after the refused upgrade")
        self.expect(RUNNING, "repair while Kestrune runs", *self.setup(self.build.installer))
        self.unchanged(running, "the refused repair")
        self.expect(RUNNING, "uninstall while Kestrune runs", *self.quiet_uninstall())
        self.unchanged(running, "the refused uninstall")
        self.whole("after the refused uninstall")
        self.exit_program()

    @needs("windows_next")
    def test_refused_while_zip_copy_runs(self):
        """A copy from the zip, in a folder of its own, counts as running too."""
        self.install_current()
        running = self.state()
        zip_dir = r"C:\Kestrune from the zip"
        subprocess.run(["unzip", "-q", self.build.zip, "-d", self.dir], check=True)
        shutil.copytree(glob.glob(os.path.join(self.dir, "kestrune-*-windows-x64"))[0], self.unixpath(zip_dir))
        self.start_program(zip_dir)
        self.expect(RUNNING, "upgrade while the zip's copy runs", *self.setup(self.build.next_installer))
        self.unchanged(running, "the upgrade refused for the zip's copy")
        self.exit_program()

    def test_repair(self):
        """A repair puts back what is missing or damaged, in place."""
        self.install_current()
        os.remove(os.path.join(self.install_dir, "imageformats", "qjpeg.dll"))
        with open(os.path.join(self.install_dir, "qt.conf"), "w") as damaged:
            damaged.write("damaged")
        self.expect(DONE, f"repair of {self.build.version}", *self.setup(self.build.installer))
        self.installed_as(self.build.stage, self.build.version)

    def test_repair_by_moved_installer(self):
        """The installer as ASLR would place it, high above 4 GiB (its relocations
        applied for that base; its checksum, which covers the changed bytes, not
        checked), repairs as the real one does."""
        self.install_current()
        moved_base = 0x7FF612340000
        moved = os.path.join(self.dir, "setup-moved.exe")
        pe.move(self.build.installer, moved, moved_base)
        os.remove(os.path.join(self.install_dir, "Qt6Core.dll"))
        self.expect(DONE, f"repair by the installer moved to {moved_base:#x}", self.wine, winpath(moved), "/S", "/NCRC")
        self.installed_as(self.build.stage, self.build.version)
        # The uninstaller it wrote holds its moved bytes, which that
        # uninstaller's own checksum refuses: the real installer writes a
        # sound one again.
        self.expect(DONE, f"repair of {self.build.version}", *self.setup(self.build.installer))

    # --- an upgrade cut off ----------------------------------------------------------------
    def plugin_dirs(self):
        return set(glob.glob(os.path.join(self.drive_c, "users/*/Temp/ns*.tmp")))

    @needs("windows_next")
    def test_upgrade_killed_then_recovered(self):
        """An upgrade cut off in the middle of its move (End task, a power cut) is
        put right at the next session by its RunOnce entry: the old version whole,
        nothing of the upgrade left. Under Wine the wineserver makes each move for
        the installer; it runs under strace here, which holds the move of
        Qt6Gui.dll aside for 3 s (the one after Qt6Core.dll's), and in that pause
        the installer is killed."""
        self.install_current()
        plugins = self.plugin_dirs()
        self.settle()
        stat = os.stat(self.prefix)
        # (The server's socket is in a folder named by the prefix's device and
        # inode, under a temporary folder of its own.)
        socket_name = f"server-{stat.st_dev:x}-{stat.st_ino:x}/socket"
        began = time.time()
        server = self.spawn("strace", "-f", "--seccomp-bpf", "-qq", "-o", "/dev/null", "-e", "trace=rename",
                            "-P", os.path.join(self.install_dir, "Qt6Gui.dll"),
                            "-e", "inject=rename:delay_enter=3000000:when=1", self.wineserver, "-f", "-p5")
        wait_for(lambda: [s for s in glob.glob("/tmp/*/" + socket_name) + glob.glob("/tmp/*/*/" + socket_name)
                          if os.stat(s).st_mtime >= began - 1], "the wineserver under strace starting")
        setup = self.spawn(*self.setup(self.build.next_installer))
        aside = os.path.join(self.install_dir, ".kestrune-old", "Qt6Core.dll")
        wait_for(lambda: os.path.exists(aside) or setup.poll() is not None, "the upgrade moving Qt6Core.dll aside", 120, 0.05)
        self.assertIsNone(setup.poll(), "the upgrade ended before it moved Qt6Core.dll aside")
        setup.kill()
        self.assertFalse(os.path.exists(os.path.join(self.install_dir, "Qt6Core.dll")),
                         "the upgrade was not stopped with Qt6Core.dll moved aside")
        self.ended(setup, "the killed upgrade")
        self.command(self.wineserver, "-k")
        self.assertEqual(self.ended(server, "the wineserver under strace"), 0, "the wineserver under strace ended with an error")
        # The killed installer's plug-in folder stays in Temp, as a killed
        # program's temporary files do.
        for folder in self.plugin_dirs() - plugins:
            shutil.rmtree(folder)
        system = open(os.path.join(self.prefix, "system.reg"), "rb").read().decode(errors="replace")
        self.assertTrue(r'"Kestrune Setup recovery"="\"C:\\Program Files\\Kestrune\\.kestrune-recover.exe\" /S /KESTRUNE-RECOVER"'
                        in system, "the killed upgrade left no RunOnce entry")
        # The next session, as a sign-in, runs the RunOnce entry.
        self.command(self.wine, "wineboot")
        self.settle()
        self.installed_as(self.build.stage, self.build.version)
        system = open(os.path.join(self.prefix, "system.reg"), "rb").read().decode(errors="replace")
        runonce = re.search(r"^\[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\RunOnce\].*?(?=^$)", system, re.M | re.S)
        self.assertNotIn("kestrune", runonce.group(0).lower() if runonce else "", "the recovery left its RunOnce entry")

    # --- a link in place of a working folder -------------------------------------------------
    @table({f"{folder[10:]}_{run}": (folder, run) for folder in (".kestrune-new", ".kestrune-old")
            for run in ("repair", "upgrade", "recovery", "uninstall")})
    @needs("windows_next")
    def test_link_before(self, folder, run):
        """A link (a reparse point) in place of a working folder, as any user
        could make one where the folder is theirs: the run never enters it, so
        nothing it points to is deleted, and nothing of the installation changes.
        (Wine makes no junctions; a folder's symbolic link made here is one Wine
        reports as a reparse point. Wine cannot remove such a link through
        Windows' calls either, RemoveDirectory reaching what it points to, so each
        run stops with exit code 2 where Windows removes the link and goes on.)"""
        self.install_current()
        recover = [self.wine, DEFAULT_DIR + r"\.kestrune-recover.exe", "/S", "/KESTRUNE-RECOVER"]
        if run == "recovery":
            shutil.copy(os.path.join(self.install_dir, "Uninstall.exe"), os.path.join(self.install_dir, ".kestrune-recover.exe"))
        linked = self.state()
        victim = os.path.join(self.drive_c, f"victim-{run}{folder}")
        os.makedirs(os.path.join(victim, "platforms"))
        for name in ("keep.txt", "kestrune.exe", "Uninstall.exe", "platforms/qwindows.dll"):
            with open(os.path.join(victim, name), "w") as f:
                f.write(f"{name} of the victim\n")
        def victim_files():
            return {os.path.relpath(os.path.join(t, n), victim): open(os.path.join(t, n), "rb").read()
                    for t, _, names in os.walk(victim) for n in names}
        kept = victim_files()
        os.symlink(victim, os.path.join(self.install_dir, folder))
        if run == "repair":
            self.expect(FAILED, f"repair with {folder} a link", *self.setup(self.build.installer))
        elif run == "upgrade":
            self.expect(FAILED, f"upgrade with {folder} a link", *self.setup(self.build.next_installer))
        elif run == "recovery":
            self.command(*recover)
        else:
            self.expect(FAILED, f"uninstall with {folder} a link", *self.quiet_uninstall())
        self.settle()
        self.same(kept, victim_files(), f"the {run} with {folder} a link changed what the link points to")
        self.unchanged(linked, f"the {run} with {folder} a link")
        os.remove(os.path.join(self.install_dir, folder))
        if run == "recovery":
            # The recovery, the link gone, puts right what there is and
            # removes itself.
            self.command(*recover)
            self.settle()
            self.installed_as(self.build.stage, self.build.version)

    # --- upgrades, downgrades, one at a time -------------------------------------------------
    @needs("windows_next")
    def test_upgrade(self):
        """The upgrade to the later version, every file it installed signed."""
        self.install_current()
        self.expect(DONE, f"upgrade to {self.build.next_version}", *self.setup(self.build.next_installer))
        self.installed_as(self.build.next_stage, self.build.next_version)
        self.all_signed(f"the installed {self.build.next_version}",
                        [os.path.join(t, n) for t, _, names in os.walk(self.install_dir) for n in names])

    @needs("windows_next")
    def test_downgrade_refused(self):
        """A newer installed version is never replaced (code 4)."""
        self.install_current()
        self.expect(DONE, f"upgrade to {self.build.next_version}", *self.setup(self.build.next_installer))
        upgraded = self.state()
        self.expect(NEWER, f"downgrade to {self.build.version}", *self.setup(self.build.installer))
        self.unchanged(upgraded, "the refused downgrade")

    @needs("windows_next")
    def test_second_installer_refused_then_cancelled(self):
        """One run at a time: while an installer waits on its first page, another
        stops at once (code 5); the plug-ins the first one unpacked are signed;
        cancelled, it ends with code 1, nothing changed."""
        self.install_next()
        installed = self.state()
        plugins = self.plugin_dirs()
        child = self.spawn(self.wine, winpath(self.build.next_installer))
        self.setup_window()
        self.expect(BUSY, "a second installer while one is open", *self.setup(self.build.next_installer))
        self.unchanged(installed, "the second installer")
        unpacked = [os.path.join(t, n) for folder in self.plugin_dirs() - plugins for t, _, names in os.walk(folder)
                    for n in names]
        self.all_signed("the plug-ins the installer unpacked", unpacked)
        self.quit_installer(child, "the installer")
        self.unchanged(installed, "the cancelled installer")

    # --- other programs --------------------------------------------------------------------
    @table({"program": (r"Global\example.kestrune.Kestrune", "uninstall"),
            "setup": (r"Global\example.kestrune.Kestrune.setup", "install")})
    @needs("windows_next")
    def test_mutex_held_by_another_program(self, mutex, run):
        """Any program may hold mutexes of the names the program and the
        installer use (Global\\ is every user's): neither holds up an install or
        an uninstall."""
        if run == "uninstall":
            self.install_current()
            let_go = self.hold(mutex)
            self.expect(DONE, f"uninstall while another program holds {mutex}", *self.quiet_uninstall())
            let_go()
            self.assertFalse(os.path.exists(os.path.join(self.install_dir, "kestrune.exe")), "the uninstall left kestrune.exe")
        else:
            let_go = self.hold(mutex)
            self.expect(DONE, f"install of {self.build.next_version} while another program holds {mutex}",
                        *self.setup(self.build.next_installer))
            let_go()
            self.installed_as(self.build.next_stage, self.build.next_version)

    @needs("windows_next")
    def test_file_held_open(self):
        """A program that holds an installed file open, so that none may write it,
        holds up any installer, as Windows lets no one replace the file (code 3):
        the message names the file, so that an administrator can end that
        program; Cancel ends with code 1."""
        self.install_next()
        held = self.state()
        let_go = self.hold(f"file:{DEFAULT_DIR}\\LICENSE.txt")
        self.expect(RUNNING, "repair while another program holds LICENSE.txt", *self.setup(self.build.next_installer))
        self.unchanged(held, "the repair refused while LICENSE.txt is held")
        child = self.spawn(self.wine, winpath(self.build.next_installer))
        self.setup_window("file in use")
        self.shown(SETUP, f"Kestrune is running: {DEFAULT_DIR}\\LICENSE.txt is in use. Close Kestrune, or the program "
                   "that holds that file, then press Retry.", "the message while LICENSE.txt is held")
        self.key("Escape")
        rc = self.ended(child, "the installer after Cancel on the file-in-use message")
        self.assertEqual(rc, CANCELLED, f"Cancel on the file-in-use message ended the installer with code {rc}, not 1")
        let_go()
        self.unchanged(held, "the repair cancelled while LICENSE.txt is held")

    @needs("windows_next")
    def test_runonce_of_another_program_kept(self):
        """Another program's step in RunOnce, waiting for the next sign-in,
        survives an install, an upgrade and an uninstall: only the installer's
        own recovery entry is its business."""
        value, data = "Other program's last step", r'"C:\Other\finish.exe" /quiet'
        self.reg_add(RUNONCE_KEY, value, data)
        def still_there(after):
            entry = self.reg_query(RUNONCE_KEY, value)
            self.assertIn(data, entry, f"{after} wiped another program's RunOnce entry ({value})")
        self.install_current()
        still_there("the install")
        self.expect(DONE, f"upgrade to {self.build.next_version}", *self.setup(self.build.next_installer))
        still_there("the upgrade")
        self.expect(DONE, "uninstall", *self.quiet_uninstall())
        still_there("the uninstall")

    # --- the uninstall ---------------------------------------------------------------------
    def test_uninstall_on_windows_7(self):
        """The uninstaller runs on any Windows, even one the installer refuses:
        no file and no registry key of Kestrune left, the clean-up copy in the
        uninstaller's plug-ins folder and never in a Temp folder itself (run as
        SYSTEM, that is C:\\Windows\\Temp, where any user may put files), and no
        menu entries of Wine's in this machine's desktop."""
        before = self.snapshot()
        started = time.time()
        self.install_current()
        self.windows("Windows 7", "6.1", "7601", "Service Pack 1")
        temp = glob.glob(os.path.join(self.drive_c, "users/*/Temp/*")) + glob.glob(os.path.join(self.drive_c, "windows/temp/*"))
        temp_files = {f for f in temp if os.path.isfile(f)}
        self.expect(DONE, "uninstall on Windows 7", *self.quiet_uninstall())
        after = self.snapshot()
        now = glob.glob(os.path.join(self.drive_c, "users/*/Temp/*")) + glob.glob(os.path.join(self.drive_c, "windows/temp/*"))
        left = {f for f in now if os.path.isfile(f)} - temp_files
        self.assertFalse(left, f"the uninstall left a file in a Temp folder itself, where any user may put files: {left}")
        # The copy is in that folder until the next start (a running program's
        # file cannot be deleted), or at least named there among the files
        # Windows is to delete then.
        system = open(os.path.join(self.prefix, "system.reg"), "rb").read().decode(errors="replace")
        self.assertTrue([f for f in after[0] if re.match(r"^users/[^/]*/Temp/ns[^/]*\.tmp/Kestrune-cleanup\.exe$", f)] or
                        re.search(r'"PendingFileRenameOperations"=.*\\\\Temp\\\\ns[^\\]*\.tmp\\\\Kestrune-cleanup\.exe', system),
                        "the uninstaller's clean-up copy is not in its plug-ins folder")
        self.same(self.temp_filtered(before[0]), self.temp_filtered(after[0]), "the uninstall left files behind, or took some away")
        self.same(before[1], after[1], "the uninstall left registry keys behind")
        home = os.path.expanduser("~")
        menus = [os.path.join(t, n) for top in (os.environ.get("XDG_DATA_HOME", home + "/.local/share"),
                                                os.environ.get("XDG_CONFIG_HOME", home + "/.config"))
                 for t, d, f in os.walk(top) for n in d + f
                 if "kestrune" in os.path.join(t, n).lower() and "wine" in os.path.join(t, n).lower()
                 and os.lstat(os.path.join(t, n)).st_mtime >= started]
        self.assertFalse(menus, f"Wine put Kestrune's menu entries into this machine's desktop: {menus}")

    # --- only under Program Files ----------------------------------------------------------
    @table({"tools": (r"C:\Tools\Kestrune",),
            "program_files_dot_dot": (r"C:\Program Files\..\Tools",),
            "beside_program_files": (r"C:\Program Files Extra\Kestrune",)})
    def test_folder_refused(self, folder):
        """Only under Program Files, where only administrators can change anything:
        a folder elsewhere given with /D= (one whose name merely begins with
        C:\\Program Files, which any user may make, among them) is refused with
        code 7, nothing written."""
        before = self.snapshot()
        self.expect(FOLDER, f"install into {folder}", *self.setup(self.build.installer, folder))
        self.nothing_written(before, f"the install refused for {folder}")

    def test_folder_refused_on_its_page(self):
        """A folder outside Program Files typed on the folder page: the message,
        and the page again; cancelled, nothing written."""
        before = self.snapshot()
        custom = r"C:\Tools\Kestrune"
        child = self.spawn(self.wine, winpath(self.build.installer))
        self.setup_window("welcome")
        self.shown(SETUP, "Welcome to Kestrune", "the welcome page")
        self.key("Return")
        self.page("License Agreement")
        self.key("Return")
        self.page("Choose Install Location")
        # (The folder's field has the focus, its text selected.)
        self.xdotool("type", "--delay", "20", custom)
        self.key("Return")
        self.shown(SETUP, f"Kestrune installs only into a folder under C:\\Program Files, where only administrators can "
                   f"change its files, not into {custom}. Choose a folder there.", "the folder page's refusal")
        self.key("Return")
        self.gone(SETUP, "the folder page's refusal closing")
        self.page("Choose Install Location")
        self.quit_installer(child, "the installer after the refused folder")
        self.nothing_written(before, "the folder refused on the folder page")

    @needs("windows_next")
    def test_installed_outside_program_files_not_upgraded(self):
        """An installation in a folder outside Program Files, as 1.0.0 made one:
        not upgraded in place (code 7), nothing written."""
        custom = r"C:\Tools\Kestrune"
        shutil.copytree(self.build.stage, self.unixpath(custom))
        self.reg_add(UNINSTALL_KEY, "DisplayVersion", self.build.version)
        self.reg_add(UNINSTALL_KEY, "InstallLocation", custom)
        before = self.snapshot()
        self.expect(FOLDER, f"upgrade of the installation in {custom}", *self.setup(self.build.next_installer))
        after = self.snapshot()
        self.same(before[0], after[0], f"the refused upgrade in {custom} wrote files")
        self.same(before[1], after[1], f"the refused upgrade in {custom} wrote to the registry")
