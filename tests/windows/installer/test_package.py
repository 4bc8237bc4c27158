"""The packages as they ship: the zip's program, DLLs and plugins, the
installer's own resources, and the signatures of a signed build."""
import filecmp
import glob
import os
import re
import shutil
import subprocess
import zipfile

from harness import ROOT, WineCase, needs, pe, winpath


class Package(WineCase):
    label = "package"
    desktop = False

    def unzip(self, path=None):
        """The zip unpacked: its one folder."""
        with zipfile.ZipFile(path or self.build.zip) as packed:
            packed.extractall(os.path.join(self.dir, "zip"))
        folders = glob.glob(os.path.join(self.dir, "zip", "kestrune-*-windows-x64"))
        self.assertEqual(len(folders), 1, "the zip does not hold one kestrune-*-windows-x64 folder")
        return folders[0]

    def test_zip_program(self):
        """The zip holds a GUI program at its top, and the windows platform plugin."""
        app = self.unzip()
        program = os.path.join(app, "kestrune.exe")
        self.assertTrue(os.path.isfile(program), "no kestrune.exe at the top of the zip")
        self.assertEqual(pe.subsystem(program), "WINDOWS_GUI", "kestrune.exe is not a GUI program")
        self.assertTrue(os.path.isfile(os.path.join(app, "platforms", "qwindows.dll")),
                        "the windows platform plugin is not shipped")

    def test_zip_imports(self):
        """Every DLL a shipped file imports is shipped or part of Windows; every
        DLL at the top is imported by something (plugins are loaded by Qt);
        nothing keeps its symbols."""
        app = self.unzip()
        # The api-ms-win-* and ext-ms-* names are API sets, which the loader
        # maps to system DLLs: no file has that name.
        system = {name.lower() for name in os.listdir(os.path.join(self.build.prefix, "drive_c/windows/system32"))}
        shipped = {name.lower() for name in os.listdir(app)}
        imported = set()
        for top, _, names in os.walk(app):
            for name in names:
                if not name.lower().endswith((".exe", ".dll")):
                    continue
                binary = os.path.join(top, name)
                for dll in pe.imports(binary):
                    imported.add(dll.lower())
                    if dll.lower().startswith(("api-ms-win-", "ext-ms-")):
                        continue
                    self.assertTrue(dll.lower() in shipped or dll.lower() in system,
                                    f"{name} needs {dll}, which is neither shipped nor part of Windows")
                self.assertFalse([s for s in pe.sections(binary) if s.startswith(".debug_")], f"{name} is not stripped")
        for dll in glob.glob(os.path.join(app, "*.dll")):
            self.assertIn(os.path.basename(dll).lower(), imported,
                          f"{os.path.basename(dll)} is shipped but nothing imports it")

    def test_zip_version_resource(self):
        """kestrune.exe carries its version, its maker and its icon."""
        program = os.path.join(self.unzip(), "kestrune.exe")
        info = pe.version_info(program)
        quad = self.build.quad
        for key, want in [("FILEVERSION", quad), ("PRODUCTVERSION", quad), ("ProductName", "Kestrune"),
                          ("CompanyName", "Kestrune developers"), ("FileDescription", "Kestrune"),
                          ("FileVersion", quad), ("ProductVersion", quad)]:
            self.assertEqual(info.get(key), want, f"kestrune.exe's version resource has {key} {info.get(key)!r}, not {want!r}")
        self.assertTrue(pe.has_icon(program), "kestrune.exe has no icon")

    def test_zip_manifest(self):
        """An ordinary user's program, for Windows 10 and 11 only (the one
        supportedOS GUID of both, none of Windows 7, 8, 8.1 or Vista), per-monitor
        DPI aware as Qt makes itself."""
        manifests = pe.manifests(os.path.join(self.unzip(), "kestrune.exe"))
        self.assertIn(1, manifests, "kestrune.exe has no application manifest")
        manifest = manifests[1]
        for want in ['requestedExecutionLevel level="asInvoker"', "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",
                     '<dpiAwareness xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">'
                     "PerMonitorV2, PerMonitor</dpiAwareness>"]:
            self.assertIn(want, manifest, f"kestrune.exe's manifest lacks: {want}")
        self.assertEqual(manifest.count("<supportedOS "), 1, "kestrune.exe's manifest names a Windows other than 10 and 11")

    def test_installer_resources(self):
        """The installer says what it is, was made by NSIS 3.12 (3.06.1 to 3.11
        have CVE-2026-42171), and can be moved in memory (Debian's NSIS strips
        the stubs' relocations, which left the ASLR flag hollow)."""
        installer = self.build.installer
        info = pe.version_info(installer)
        for key, want in [("ProductName", "Kestrune"), ("ProductVersion", self.build.quad),
                          ("CompanyName", "Kestrune developers"), ("FileDescription", "Kestrune Setup")]:
            self.assertEqual(info.get(key), want, f"the installer's version resource has {key} {info.get(key)!r}, not {want!r}")
        made_by = pe.nsis(installer)
        self.assertRegex(made_by, r"^Nullsoft Install System v3\.12(-|$)", f"the installer was made by {made_by}, not NSIS 3.12")
        self.say("\n".join(pe.aslr([installer])))

    @needs("windows_next")
    def test_signed_zip(self):
        """A signed build's zip: every program and DLL signed and time-stamped."""
        app = self.unzip(os.path.join(self.build.next_dir, f"kestrune-{self.build.next_version}-windows-x64.zip"))
        self.all_signed("the signed zip", [os.path.join(t, n) for t, _, names in os.walk(app) for n in names])

    @needs("windows_next")
    def test_signed_installer(self):
        self.all_signed("the signed installer", [self.build.next_installer])

    @needs("windows_next")
    def test_sign_without_authority(self):
        """A key without a time-stamp authority signs nothing, and the file
        stays as it was."""
        unsigned = os.path.join(self.dir, "unsigned.exe")
        shutil.copy(self.build.tool("holder"), unsigned)
        env = dict(os.environ, KESTRUNE_SIGN_PKCS12=os.path.join(self.build.keys, "signer.p12"),
                   KESTRUNE_SIGN_PASSWORD_FILE=os.path.join(self.build.keys, "password"), KESTRUNE_SIGN_TIMESTAMP_URL="")
        done = subprocess.run([os.path.join(ROOT, "tools/windows/sign.sh"), unsigned], env=env, capture_output=True)
        self.assertNotEqual(done.returncode, 0, "sign.sh signed without a time-stamp authority")
        self.assertTrue(filecmp.cmp(self.build.tool("holder"), unsigned, shallow=False),
                        "sign.sh without an authority changed the file")


class Plugins(WineCase):
    label = "package"

    def test_zip_plugins_load(self):
        """Every shipped plugin loads: from a copy of the zip's folder, a small
        program on the shipped Qt (tests/windows/plugins.cpp) lists the platform
        and the image formats Qt loaded there."""
        app = Package.unzip(self)
        shutil.copy(self.build.tool("plugins"), app)
        listing = os.path.join(self.dir, "plugins.txt")
        env = {k: v for k, v in self.env.items() if k not in ("QT_QPA_PLATFORM", "QT_PLUGIN_PATH")}
        env["WINEPATH"] = ""
        rc = self.command(self.wine, winpath(os.path.join(app, "kestrune_plugins.exe")), winpath(listing),
                          env=env, cwd=app, timeout=120)
        self.assertEqual(rc, 0, "kestrune_plugins did not run on the shipped Qt")
        loaded = open(listing, "rb").read().decode().replace("\r", "").splitlines()
        for plugin in glob.glob(os.path.join(app, "platforms", "*.dll")):
            name = re.sub(r"^q", "", os.path.basename(plugin)[:-4])
            self.assertIn(f"platform {name}", loaded, f"the shipped platforms/{os.path.basename(plugin)} is not the platform Qt loaded")
        for plugin in glob.glob(os.path.join(app, "imageformats", "*.dll")):
            name = re.sub(r"^q", "", os.path.basename(plugin)[:-4])
            self.assertIn(f"image {name}", loaded, f"the shipped imageformats/{os.path.basename(plugin)} did not load: Qt reads {loaded}")
