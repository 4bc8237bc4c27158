"""The program's answers on its command line under Windows, as a user meets
them: in a message box, its icon too, when started without a console or
any output (from Explorer, a shortcut), and on its output when that is
redirected."""
import glob
import os
import subprocess

from harness import WineCase, table, winpath


class CommandLine(WineCase):
    label = "program"

    def program(self):
        subprocess.run(["unzip", "-q", self.build.zip, "-d", self.dir], check=True)
        return os.path.join(glob.glob(os.path.join(self.dir, "kestrune-*-windows-x64"))[0], "kestrune.exe")

    def run_program(self, arguments, redirect=False):
        """What kestrune_messagebox saw of the program (tests/windows/messagebox.cpp),
        and with redirect, what it wrote on its output and its errors."""
        out, streams = os.path.join(self.dir, "messagebox.txt"), [os.path.join(self.dir, n) for n in ("stdout", "stderr")]
        redirection = ["--redirect", *map(winpath, streams)] if redirect else []
        rc = self.windows_program(self.build.tool("messagebox"), *redirection, winpath(out), winpath(self.program()),
                                  *arguments, timeout=120)
        self.assertEqual(rc, 0, "kestrune_messagebox could not run the program")
        seen = open(out, "rb").read().decode("utf-8", errors="replace").replace("\r", "")
        self.say(seen)
        written = [open(s, "rb").read().decode(errors="replace").replace("\r", "") if redirect else "" for s in streams]
        return seen, dict(zip(("stdout", "stderr"), written))

    @table({"help": (["--help"], "information", "Usage: ", 0),
            "version": (["--version"], "information", "Kestrune 1.", 0),
            "unknown_option": (["--bogus"], "error", "kestrune: Unknown option 'bogus'.", 2),
            "stray_argument": (["stray"], "error", "kestrune: takes no arguments: 'stray'", 2)})
    def test_message_box(self, arguments, icon, text, code):
        """Started as Explorer starts it, the program answers in a message box
        with the icon of what it says (information, or an error), and ends with
        its exit code once it is closed."""
        seen, _ = self.run_program(arguments)
        what = f"kestrune {' '.join(arguments)} started without a console"
        self.assertNotIn("window: none", seen, f"{what} showed no message box")
        # (Qt captions its help with the program's file name, kestrune.)
        self.assertIn("caption: kestrune\n", seen.lower(), f"{what}: the message box is not captioned Kestrune")
        self.assertIn(f"icon: {icon}\n", seen, f"{what}: its message box does not carry the {icon} icon")
        self.assertIn(text, seen, f"{what}: its message box does not say {text!r}")
        self.assertIn(f"exit: {code}\n", seen, f"{what} did not end with code {code} after OK")

    @table({"help": (["--help"], "stdout", "Usage: ", 0),
            "version": (["--version"], "stdout", "Kestrune 1.", 0),
            "unknown_option": (["--bogus"], "stderr", "kestrune: Unknown option 'bogus'.", 2)})
    def test_redirected_output(self, arguments, stream, text, code):
        """With its output redirected (as cmd redirects it into a file) the
        program writes its answer there, shows no message box, and ends."""
        seen, written = self.run_program(arguments, redirect=True)
        what = f"kestrune {' '.join(arguments)} with its output redirected"
        self.assertIn("window: none\n", seen, f"{what} showed a window in place of its output")
        self.assertIn(text, written[stream], f"{what} does not say {text!r} on its {stream}")
        self.assertIn(f"exit: {code}\n", seen, f"{what} did not end with code {code}")
