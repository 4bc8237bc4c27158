"""The notices' fixture: a copy of fixture/ (a stage folder, a components
list, the pins, a cache with a library's Debian source and another's index
entry) in a folder of the test's own, and the components the build would
make of it."""
import os
import shutil
import sys
import tempfile
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, 'tools', 'windows'))
sys.path.insert(0, os.path.join(ROOT, 'tools', 'sbom'))

from notices import ids, used  # noqa: E402
from notices.records import Component, Part, Source  # noqa: E402
from notices.rules import read_pins, read_rules  # noqa: E402


class Fixture(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix='kestrune-notices-')
        self.addCleanup(shutil.rmtree, self.dir)
        shutil.copytree(os.path.join(HERE, 'fixture'), self.dir, dirs_exist_ok=True)
        self.stage = self.path('stage')
        self.cache = self.path('cache')

    def assertRefused(self, case, run, *expected):
        """RUN refuses, its message holding each of EXPECTED (which name the
        file or line at fault)."""
        from notices.records import Refused
        want = ' and '.join(f'"{e}"' for e in expected)
        try:
            run()
        except Refused as e:
            for text in expected:
                self.assertIn(text, str(e), f'{case}: refused, but not with {want}')
            return
        except Exception as e:
            self.fail(f'{case}: {type(e).__name__}: {e}, where it should be refused with {want}')
        self.fail(f'{case}: accepted, where it should be refused with {want}')

    def path(self, *parts):
        return os.path.join(self.dir, *parts)

    def write(self, relative, data, mode='w'):
        os.makedirs(os.path.dirname(self.path(relative)), exist_ok=True)
        with open(self.path(relative), mode) as f:
            f.write(data)

    def append(self, relative, text):
        with open(self.path(relative), 'a') as f:
            f.write(text)

    def remove(self, relative):
        os.remove(self.path(relative))

    def rules(self):
        return read_rules(self.path('components.txt'))

    def library(self, ident):
        rules = self.rules()
        pins = read_pins(self.path('debian-pins.txt'))
        pin = pins.used(ident)
        return used.library(ident, rules.libraries[ident], rules.licences[ident], pin.package, pin.version, pin,
                            self.cache, self.stage)

    def components(self):
        """What the build makes of the fixture: Kestrune, a Qt with one
        part, the two libraries, the installer's stub."""
        rules = self.rules()
        qt = Component(name='Qt (qtbase)', version='6.8.2', supplier='Debian Qt/KDE Maintainers',
                       licence=rules.licences['qtbase'], purl=ids.purl_deb('qt6-base', '6.8.2+dfsg-9'),
                       cpe=ids.cpe23('qt:qt', '6.8.2'), homepage='https://www.qt.io/developers/',
                       debian='Debian source package qt6-base 6.8.2+dfsg-9',
                       sources=[Source('dsc', path='/cache/qt6-base_6.8.2+dfsg-9.dsc', dsc='qt6-base_6.8.2+dfsg-9.dsc')],
                       texts=[], parts=[Part(id='tinycbor', name='TinyCBOR', version='0.6.0', licence='MIT',
                                             copyright='Copyright (C) 2018 Intel Corporation', homepage='',
                                             files=['Qt6Core.dll'], texts=[],
                                             attribution='src/3rdparty/tinycbor/qt_attribution.json',
                                             purl=ids.purl_generic('tinycbor', '0.6.0'))])
        nsis = Component(name='NSIS (the installer and uninstaller stub)', version='3.12',
                         supplier='NSIS, built here from its source package', licence=rules.licences['nsis'],
                         purl=ids.purl_deb('nsis', '3.12-1'), cpe=ids.cpe23('nsis_project:nsis', '3.12'),
                         debian='built by tools/windows/build-nsis.sh from Debian source package nsis 3.12-1',
                         homepage='', parts=[])
        return {'kestrune': used.kestrune('1.2.3', 'Kestrune Project', rules.licences['kestrune']),
                'qtbase': qt, 'zlib': self.library('zlib'), 'double-conversion': self.library('double-conversion'),
                'nsis': nsis}
