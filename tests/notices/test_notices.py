"""The Windows packages' licence notices and COMPONENTS.txt, made from the
fixture: every shipped file held to its [files] line and every line to a
file, the libraries' licence texts and copyright lines read from their
Debian sources, their version marks in the files said to hold them."""
import os
import re
import unittest

from support import Fixture

from notices.commands import lay_out

ZLIB_MARK = {'zlib': 'inflate {v} Copyright'}


class Accounting(Fixture):
    """Each file of the tree has its [files] line, and each line its file."""

    def insert_file_line(self, line):
        """LINE under [files], first; its components.txt:N."""
        with open(self.path('components.txt')) as f:
            lines = f.read().splitlines()
        at = lines.index('[files]') + 1
        lines.insert(at, line)
        self.write('components.txt', '\n'.join(lines) + '\n')
        return f"{self.path('components.txt')}:{at + 1}"

    def test_files_and_lines(self):
        cases = [
            ('a shipped file that no line names',
             lambda: self.write('stage/THANKS.txt', 'Thanks\n'),
             lambda: [f"files of {self.stage} that {self.path('components.txt')} does not name: THANKS.txt"]),
            ('a line that names no shipped file (THANKS.txt declared, not installed)',
             lambda: self.insert_file_line('THANKS.txt                      kestrune'),
             lambda where: [f'{where}: THANKS.txt']),
            ('a pattern that names no shipped file',
             lambda: self.insert_file_line('licenses/libpng/*               kestrune'),
             lambda where: [f'{where}: licenses/libpng/*']),
        ]
        for name, plant, expected in cases:
            with self.subTest(name):
                self.setUp()
                where = plant()
                self.assertRefused(name, lambda: lay_out(self.stage, self.components(), self.rules(), ZLIB_MARK),
                                   *(expected(where) if where else expected()))

    def test_listing(self):
        """COMPONENTS.txt: every file of the tree in byte order with its
        component, then what the installer writes; the fixture as it is
        passes."""
        files = lay_out(self.stage, self.components(), self.rules(), ZLIB_MARK)
        self.assertEqual(files, [
            ('COMPONENTS.txt', 'kestrune'), ('LICENSE.txt', 'kestrune'), ('NOTICES.txt', 'kestrune'),
            ('Qt6Core.dll', 'qtbase'), ('kestrune.exe', 'kestrune'),
            ('licenses/double-conversion/LICENSE', 'double-conversion'),
            ('licenses/zlib/LICENSE', 'zlib'), ('licenses/zlib/debian-copyright.txt', 'zlib'),
            ('Uninstall.exe', 'nsis')])
        with open(self.path('stage', 'COMPONENTS.txt'), newline='') as f:
            rows = [re.split(r'\s\s+', row) for row in f.read().split('\r\n')]
        self.assertIn(['Qt6Core.dll', 'qtbase', '6.8.2', 'LGPL-3.0-only', 'qt6-base_6.8.2+dfsg-9.dsc'], rows)
        self.assertIn(['licenses/zlib/LICENSE', 'zlib', '1:1.3.dfsg+really1.3.1-1', 'Zlib',
                       'zlib_1.3.dfsg+really1.3.1-1.dsc'], rows)
        self.assertIn(['Uninstall.exe', 'nsis', '3.12', 'Zlib AND LicenseRef-NSIS-LZMA-CPL-exception',
                       'built by tools/windows/build-nsis.sh from Debian source package nsis 3.12-1'], rows)


class Libraries(Fixture):
    """A library as its Debian source (a .dsc, or the archive's index entry
    of an upstream tarball) tells it."""

    def test_read_from_source(self):
        zlib = self.library('zlib')
        self.assertEqual((zlib.version, zlib.upstream, zlib.supplier, zlib.homepage),
                         ('1:1.3.dfsg+really1.3.1-1', '1.3.1', 'Mark Brown <broonie@debian.org>', 'http://zlib.net/'))
        self.assertEqual(zlib.copyright, '1995-2024 Jean-loup Gailly\n1995-2024 Mark Adler')
        self.assertEqual(zlib.texts, ['licenses/zlib/LICENSE', 'licenses/zlib/debian-copyright.txt'])
        self.assertEqual(zlib.purl, 'pkg:deb/debian/zlib@1:1.3.dfsg%2Breally1.3.1-1?arch=source')
        self.assertEqual(zlib.cpe, 'cpe:2.3:a:zlib:zlib:1.3.1:*:*:*:*:*:*:*')
        dc = self.library('double-conversion')
        self.assertEqual(dc.supplier, 'Debian Science Team <debian-science-maintainers@lists.alioth.debian.org>')
        self.assertEqual(dc.copyright, 'Copyright 2006-2011, the V8 project authors. All rights reserved.')
        self.assertEqual([s.published for s in dc.sources], ['double-conversion_3.3.1.orig.tar.gz'])
        self.assertIsNone(dc.cpe)
        for text in zlib.texts + dc.texts:
            self.assertTrue(os.path.isfile(os.path.join(self.stage, text)), text)

    def test_refused(self):
        lib = 'cache/debian-libs'
        cases = [
            ('a licence text missing', f'{lib}/zlib/tree/LICENSE', 'zlib',
             lambda: [f"{self.path('components.txt')}:20 (zlib): no licence text {self.path(lib, 'zlib/tree/LICENSE')}"]),
            ('no .dsc', f'{lib}/zlib/zlib_1.3.dfsg+really1.3.1-1.dsc', 'zlib',
             lambda: [f"no {self.path(lib, 'zlib/zlib_1.3.dfsg+really1.3.1-1.dsc')}"]),
            ('no index entry', f'{lib}/double-conversion/double-conversion_3.3.1-1.index', 'double-conversion',
             lambda: [f"no {self.path(lib, 'double-conversion/double-conversion_3.3.1-1.index')}"]),
        ]
        for name, missing, ident, expected in cases:
            with self.subTest(name):
                self.setUp()
                self.remove(missing)
                self.assertRefused(name, lambda: self.library(ident), *expected())


class VersionMarks(Fixture):
    """A library's version mark is in the files said to hold it, at the
    version built, and in no other."""

    def test_marks(self):
        cases = [
            ('stamped in a file other than the one declared', 'kestrune.exe', b'MZ\0inflate 1.3.1 Copyright\0',
             'kestrune.exe carries zlib, and'),
            ('an older copy in a file other than the one declared', 'kestrune.exe', b'MZ\0inflate 1.2.13 Copyright\0',
             'kestrune.exe carries zlib, and'),
            ('another version in the file declared', 'Qt6Core.dll', b'MZ\0inflate 1.2.13 Copyright\0',
             "Qt6Core.dll does not carry zlib 1.3.1 (b'inflate 1.3.1 Copyright'), which"),
        ]
        for name, binary, data, expected in cases:
            with self.subTest(name):
                self.setUp()
                self.write(f'stage/{binary}', data, 'wb')
                self.assertRefused(name, lambda: lay_out(self.stage, self.components(), self.rules(), ZLIB_MARK),
                                   expected, self.path('components.txt'))


class Text(Fixture):
    """NOTICES.txt as a user reads it in Notepad: each library's block, its
    copyright lines as its Debian copyright file gives them."""

    def notices(self):
        lay_out(self.stage, self.components(), self.rules(), ZLIB_MARK)
        with open(self.path('stage', 'NOTICES.txt'), 'rb') as f:
            data = f.read()
        self.assertNotIn(b'\n', data.replace(b'\r\n', b''), 'NOTICES.txt has a line that does not end in CR LF')
        return data.decode().split('\r\n')

    def block(self, lines, head):
        start = next(i for i, l in enumerate(lines) if l.startswith(head))
        return lines[start:lines.index('', start)]

    def test_library_blocks(self):
        lines = self.notices()
        self.assertEqual(self.block(lines, '== zlib'), [
            '== zlib (Debian source package zlib) 1:1.3.dfsg+really1.3.1-1',
            'Licence: Zlib',
            'Source: zlib_1.3.dfsg+really1.3.1-1.dsc',
            'Compiled into Qt6Core.dll',
            'Copyright 1995-2024 Jean-loup Gailly',
            'Copyright 1995-2024 Mark Adler',
            'Licence text: licenses/zlib/LICENSE',
            'Licence text: licenses/zlib/debian-copyright.txt'])
        self.assertEqual(self.block(lines, '== double-conversion'), [
            '== double-conversion (Debian source package double-conversion) 3.3.1-1',
            'Licence: BSD-3-Clause',
            'Source: double-conversion_3.3.1.orig.tar.gz',
            'Compiled into Qt6Core.dll',
            'Copyright Copyright 2006-2011, the V8 project authors. All rights reserved.',
            'Licence text: licenses/double-conversion/LICENSE'])
        self.assertEqual(self.block(lines, '-- TinyCBOR'), [
            '-- TinyCBOR 0.6.0, compiled into Qt6Core.dll',
            '   Licence: MIT',
            '   Copyright (C) 2018 Intel Corporation'])

    def test_every_copyright_holder(self):
        """Each holder of the Files: * stanza, however its lines are laid
        out, is a line of the notices."""
        self.write('cache/debian-libs/zlib/tree/debian/copyright', '\n'.join([
            'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/', '',
            'Files: *',
            'Copyright:',
            ' 1995-2024 Jean-loup Gailly',
            ' 1995-2024 Mark Adler',
            ' 2011 The zlib project',
            'License: Zlib', '']))
        lines = self.notices()
        for holder in ('1995-2024 Jean-loup Gailly', '1995-2024 Mark Adler', '2011 The zlib project'):
            self.assertIn(f'Copyright {holder}', self.block(lines, '== zlib'), f'NOTICES.txt lost "{holder}"')


if __name__ == '__main__':
    unittest.main()
