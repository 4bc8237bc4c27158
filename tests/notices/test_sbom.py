"""The packages' CycloneDX SBOM, made from the fixture, and the validator
that the release holds both SBOMs to (tools/sbom/validate.py): the
fixture's SBOM passes, and one that lacks what the validator requires is
refused, naming what is missing and where."""
import contextlib
import copy
import io
import json
import os
import unittest

from support import Fixture

import validate
from notices import cyclonedx
from notices.commands import lay_out

VALIDATOR = validate.Validator()


def component(doc, ref):
    return next(c for c in validate.components(doc) if c.get('bom-ref') == ref)


def dependency(doc, ref):
    return next(d for d in doc['dependencies'] if d['ref'] == ref)


class Validation(Fixture):
    def sbom(self):
        components = self.components()
        files = lay_out(self.stage, components, self.rules(), {})
        packed = [cyclonedx.PackedFile(p, cid, None if p == 'Uninstall.exe' else '0' * 64) for p, cid in files]
        return cyclonedx.sbom(components, '1.2.3', 'Kestrune Project', 'kestrune-1.2.3-windows-x64-setup.exe',
                              'f' * 64, packed, '3.12')

    def test_fixture_sbom_valid(self):
        """Every component with its purl; the file that Qt and the libraries
        are compiled into holds them in the graph."""
        doc = self.sbom()
        self.assertEqual(VALIDATOR.problems(doc), [])
        for c in validate.components(doc):
            self.assertTrue(c['purl'].startswith('pkg:'), c['bom-ref'])
        self.assertEqual(dependency(doc, 'file:Qt6Core.dll')['dependsOn'],
                         ['double-conversion', 'qtbase', 'qtbase:tinycbor', 'zlib'])
        self.assertEqual(component(doc, 'nsis')['licenses'], [{'expression': 'Zlib AND LicenseRef-NSIS-LZMA-CPL-exception'}])

    def test_validator_refuses(self):
        def drop(ref, key):
            return lambda doc: component(doc, ref).pop(key)

        def licence(ref, choice):
            return lambda doc: component(doc, ref).__setitem__('licenses', [choice])
        cases = [
            ('a component without a purl', drop('zlib', 'purl'), 'zlib: no package URL'),
            ('a file without a purl', drop('file:kestrune.exe', 'purl'), 'file:kestrune.exe: no package URL'),
            ('a part of Qt without a purl', drop('qtbase:tinycbor', 'purl'), 'qtbase:tinycbor: no package URL'),
            ('no CPE of a product the NVD names', drop('zlib', 'cpe'),
             "zlib: no CPE, though the NVD names zlib's product (zlib:zlib)"),
            ('a CPE of another shape', lambda doc: component(doc, 'zlib').__setitem__('cpe', 'cpe:/a:zlib:zlib:1.3.1'),
             'zlib: "cpe:/a:zlib:zlib:1.3.1" is no CPE 2.3 name'),
            ('a component left out of the graph', lambda doc: doc['dependencies'].remove(dependency(doc, 'zlib')),
             'zlib: not in the dependency graph'),
            ('a file the graph says holds nothing',
             lambda doc: dependency(doc, 'file:Qt6Core.dll').__setitem__('dependsOn', []),
             'file:Qt6Core.dll: the dependency graph says of no component that this file holds it'),
            ('the graph names no component', lambda doc: dependency(doc, 'zlib')['dependsOn'].append('libpng'),
             'the dependency graph names libpng, which is no component'),
            ('no bomFormat', lambda doc: doc.pop('bomFormat'),
             "not valid CycloneDX 1.5: $: 'bomFormat' is a required property"),
            ('a component without a name', drop('double-conversion', 'name'),
             "not valid CycloneDX 1.5: components/0: 'name' is a required property"),
            ('a licence id that SPDX does not have', licence('zlib', {'license': {'id': 'zlib-like'}}),
             "not valid CycloneDX 1.5: components/4/licenses/0/license/id: 'zlib-like' is none of the"),
            ('a licence expression cut short', licence('nsis', {'expression': 'Zlib AND'}),
             '$.components[2].licenses[0]: "Zlib AND" is no SPDX expression'),
            ('an empty licence expression', licence('nsis', {'expression': ''}),
             '$.components[2].licenses[0]: "" is no SPDX expression'),
            ('a licence expression with an id SPDX does not have', licence('nsis', {'expression': 'Zlib AND NSIS-LZMA'}),
             '$.components[2].licenses[0]: "Zlib AND NSIS-LZMA": NSIS-LZMA is no SPDX licence id'),
            ('a time that is no date-time', lambda doc: doc['metadata'].__setitem__('timestamp', '2027-01-03 20:00'),
             "not valid CycloneDX 1.5: metadata/timestamp: '2027-01-03 20:00' is not a 'date-time'"),
            ('a URL that is no IRI reference',
             lambda doc: component(doc, 'zlib')['externalReferences'][0].__setitem__('url', 'zlib 1.3.dsc'),
             "not valid CycloneDX 1.5: components/4/externalReferences/0/url: 'zlib 1.3.dsc' is not a 'iri-reference'"),
            ('a SHA-256 that is no hash', lambda doc: component(doc, 'file:kestrune.exe')['hashes'][0].__setitem__(
                'content', 'not-a-hash'), 'not valid CycloneDX 1.5: components/1/components/3/hashes/0/content'),
        ]
        valid = self.sbom()
        for name, plant, expected in cases:
            with self.subTest(name):
                doc = copy.deepcopy(valid)
                plant(doc)
                problems = VALIDATOR.problems(doc)
                self.assertTrue(any(p.startswith(expected) for p in problems),
                                f'{name}: no problem starting "{expected}" among {problems}')

    def test_command_line(self):
        """validate.py FILE...: a line each, the faults of one that fails
        under it, status 1 when any fails."""
        doc = self.sbom()
        good, bad = self.path('good.cdx.json'), self.path('bad.cdx.json')
        with open(good, 'w') as f:
            json.dump(doc, f)
        component(doc, 'zlib').pop('purl')
        with open(bad, 'w') as f:
            json.dump(doc, f)
        out = io.StringIO()
        with contextlib.redirect_stdout(out):
            status = validate.main([good, bad])
        self.assertEqual(status, 1, f'validate.py passed {bad}, whose zlib has no purl')
        lines = out.getvalue().splitlines()
        self.assertTrue(lines[0].startswith(f'{good}: valid CycloneDX 1.5'), lines)
        self.assertEqual(lines[1:], [f'{bad}: INVALID', '  zlib: no package URL'])
        with contextlib.redirect_stdout(io.StringIO()):
            self.assertEqual(validate.main([good]), 0)


class Check(Fixture):
    """notices.py check: every file of an unpacked or installed package in
    COMPONENTS.txt and in the SBOM, with the SBOM's SHA-256."""

    def test_check(self):
        from notices.commands import check, sha256
        components = self.components()
        files = lay_out(self.stage, components, self.rules(), {})
        packed = [cyclonedx.PackedFile(p, cid, sha256(os.path.join(self.stage, p)) if p != 'Uninstall.exe' else None)
                  for p, cid in files]
        sbom = self.path('setup.cdx.json')
        with open(sbom, 'w') as f:
            json.dump(cyclonedx.sbom(components, '1.2.3', 'K', 'setup.exe', 'f' * 64, packed, '3.12'), f)
        listing = self.path('stage', 'COMPONENTS.txt')
        with contextlib.redirect_stdout(io.StringIO()):
            check(sbom, listing, self.stage)
        self.write('stage/Qt6Core.dll', 'changed')
        self.write('stage/THANKS.txt', 'Thanks')
        self.assertRefused('a changed DLL and a file the lists do not name', lambda: check(sbom, listing, self.stage),
                           f'{self.stage}:\n  Qt6Core.dll: its SHA-256 is not the one setup.cdx.json gives\n'
                           '  THANKS.txt: not in COMPONENTS.txt\n  THANKS.txt: not in setup.cdx.json')


if __name__ == '__main__':
    unittest.main()
