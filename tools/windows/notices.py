#!/usr/bin/env python3
"""The licences, notices and bill of materials of the Windows packages.

  notices.py tree BUILD STAGE QT_PREFIX
      Lays into the installed tree STAGE the licence texts of every
      component it holds (licenses/), NOTICES.txt (each third-party
      component's copyright, notices and acknowledgements) and COMPONENTS.txt
      (each file of the tree, its component, version, licence and source),
      and writes BUILD/generated/components.json for the SBOMs. The rules are
      packaging/windows/components.txt; a file of the tree that no [files]
      line names fails, by name, and so do a [files] line that names no
      file and a Qt attribution entry that none names.
  notices.py release BUILD ZIP INSTALLER DIST
      Writes DIST/<package>.cdx.json, a CycloneDX 1.5 SBOM of each package
      (every file it holds with its SHA-256: the zip's as packed, the
      installer's from the tree it was made from), and BUILD/generated/
      sources.txt, the source packages tools/windows/copy-corresponding-sources.sh puts beside
      them.
  notices.py check SBOM COMPONENTS_TXT FOLDER
      Fails unless every file under FOLDER (an unpacked or installed
      package) is in COMPONENTS.txt and in the SBOM, with the SBOM's SHA-256.

Everything is read from what the build used: the Qt prefix and the
qt6-base source in its cache, the Debian packages of the cross compiler's
runtime DLLs, the installer's NSIS stamp. The work is done by the package
beside this file (notices/).
"""
import os
import sys

# The package is in this file's folder, which Python searches first (this
# file runs as __main__, so the name is the package's). No .pyc files in
# the source tree.
sys.dont_write_bytecode = True
from notices import commands  # noqa: E402
from notices.records import Refused  # noqa: E402


def main(argv):
    try:
        if len(argv) == 4 and argv[0] == 'tree':
            commands.tree(*(os.path.abspath(a) for a in argv[1:]))
        elif len(argv) == 4 and argv[0] == 'check':
            commands.check(*argv[1:])
        elif len(argv) == 5 and argv[0] == 'release':
            commands.release(*(os.path.abspath(a) for a in argv[1:]))
        else:
            return __doc__
    except Refused as e:
        return f'notices.py: {e}'
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1:]))
