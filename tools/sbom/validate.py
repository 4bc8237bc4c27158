#!/usr/bin/env python3
"""Validates CycloneDX 1.5 JSON documents a second way, with a validator of
another make than tools/sbom/validate.js: Debian's python3-jsonschema against
CycloneDX's own 1.5 schema (tools/sbom/schema/, committed with its source),
and then what a scanner needs of the Windows packages' SBOMs:

  - every component, nested ones and files included, has a package URL
    (purl);
  - every component whose product the NVD names (packaging/windows/
    debian-sources.txt, and Qt's and the build's own) has a CPE 2.3;
  - the dependency graph names every component, and says of every file
    which components it holds.

  tools/sbom/validate.py FILE.cdx.json...    one line each; exits 1 if any fails
"""
import importlib.metadata
import gzip
import json
import os
import re
import sys

# Debian's python3-jsonschema, before any other copy this machine has.
sys.path.insert(0, '/usr/lib/python3/dist-packages')
import jsonschema  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SCHEMAS = os.path.join(HERE, 'schema')
CPE = re.compile(r'cpe:2\.3:[aho](:[^:\s]+){10}')
PURL = re.compile(r'pkg:[a-z][a-z0-9.+-]*/[^\s]+')


def load(name):
    # Kept gzipped, as the package ships them byte for byte inside.
    with gzip.open(os.path.join(SCHEMAS, name + '.gz'), 'rt', encoding='utf-8') as f:
        return json.load(f)


def validator():
    bom = load('bom-1.5.SNAPSHOT.schema.json')
    store = {}
    for name in ('spdx.SNAPSHOT.schema.json', 'jsf-0.82.SNAPSHOT.schema.json'):
        schema = load(name)
        # The bom schema names them by file, beside its own $id.
        store[schema['$id'].rsplit('/', 1)[0] + '/' + name] = schema
        store[schema['$id']] = schema
    cls = jsonschema.validators.validator_for(bom)
    cls.check_schema(bom)
    return cls(bom, resolver=jsonschema.RefResolver.from_schema(bom, store=store),
               format_checker=cls.FORMAT_CHECKER)


def components(node):
    for c in node.get('components', []):
        yield c
        yield from components(c)


def nvd_named():
    """The Debian source packages whose product the NVD names, with its
    vendor:product, from the list of the Windows packages' sources."""
    named = {}
    in_list = False
    with open(os.path.join(HERE, '..', '..', 'packaging', 'windows', 'debian-sources.txt'), encoding='utf-8') as f:
        for line in f:
            line = line.split('#', 1)[0].strip()
            if line.startswith('['):
                in_list = line == '[sources]'
            elif in_list and line and line.split()[4] != '-':
                named[line.split()[1]] = line.split()[4]
    return named


def scanner_problems(doc):
    named = nvd_named()
    problems = []
    every = list(components(doc))
    refs = {c['bom-ref'] for c in every if 'bom-ref' in c}
    for c in every:
        where = c.get('bom-ref', c.get('name'))
        if not PURL.fullmatch(c.get('purl', '')):
            problems.append(f'{where}: no package URL')
        if 'cpe' in c and not CPE.fullmatch(c['cpe']):
            problems.append(f'{where}: "{c["cpe"]}" is no CPE 2.3 name')
        m = re.match(r'pkg:deb/debian/([^@?]+)', c.get('purl', ''))
        if m and m.group(1) in named and c.get('type') != 'file' and 'cpe' not in c:
            problems.append(f'{where}: no CPE, though the NVD names {m.group(1)}\'s product ({named[m.group(1)]})')
    graph = {d['ref']: d.get('dependsOn', []) for d in doc.get('dependencies', [])}
    for ref, on in graph.items():
        for r in [ref] + on:
            if r not in refs and r != doc.get('metadata', {}).get('component', {}).get('bom-ref'):
                problems.append(f'the dependency graph names {r}, which is no component')
    for c in every:
        if c.get('bom-ref') not in graph:
            problems.append(f'{c.get("bom-ref")}: not in the dependency graph')
        elif c.get('type') == 'file' and c.get('hashes') and not graph[c['bom-ref']]:
            problems.append(f'{c["bom-ref"]}: the dependency graph says of no component that this file holds it')
    return problems


def main(paths):
    check = validator()
    failed = 0
    for path in paths:
        with open(path, encoding='utf-8') as f:
            doc = json.load(f)
        errors = [f'not valid CycloneDX 1.5: {"/".join(map(str, e.absolute_path)) or "$"}: {e.message}'
                  for e in sorted(check.iter_errors(doc), key=lambda e: list(map(str, e.absolute_path)))]
        errors += scanner_problems(doc)
        if errors:
            failed += 1
            print(f'{path}: INVALID')
            for e in errors:
                print(f'  {e}')
        else:
            every = list(components(doc))
            print(f'{path}: valid CycloneDX 1.5 (jsonschema {importlib.metadata.version("jsonschema")}, {os.path.dirname(jsonschema.__file__)}); '
                  f'{len(every)} components, each with a purl, {sum(1 for c in every if "cpe" in c)} with a CPE')
    return 1 if failed else 0


if __name__ == '__main__':
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1:]))
