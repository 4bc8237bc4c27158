#!/usr/bin/env python3
"""Validates CycloneDX 1.5 JSON documents: Debian's python3-jsonschema against
CycloneDX's own 1.5 schema (tools/sbom/schema/, committed with its source),
every format the schema names checked (date-time, iri-reference, idn-email),
every licence expression parsed as SPDX (Debian's python3-license-expression)
with each id one of the schema's SPDX ids or a LicenseRef-, and then what a
scanner needs of the Windows packages' SBOMs:

  - every component, nested ones and files included, has a package URL
    (purl);
  - every component whose product the NVD names (packaging/windows/
    debian-pins.txt, and Qt's and the build's own) has a CPE 2.3;
  - the dependency graph names every component, and says of every file
    which components it holds.

  tools/sbom/validate.py FILE.cdx.json...    one line each, then each fault
                                             of one that fails; exits 1 if
                                             any fails
"""
import datetime
import gzip
import importlib.metadata
import json
import os
import re
import sys

# Debian's python3-jsonschema, before any other copy this machine has.
sys.path.insert(0, '/usr/lib/python3/dist-packages')
import jsonschema  # noqa: E402
import license_expression  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SCHEMAS = os.path.join(HERE, 'schema')
CPE = re.compile(r'cpe:2\.3:[aho](:[^:\s]+){10}')
PURL = re.compile(r'pkg:[a-z][a-z0-9.+-]*/[^\s]+')
LICENSE_REF = re.compile(r'(DocumentRef-[A-Za-z0-9.-]+:)?LicenseRef-[A-Za-z0-9.-]+')
RFC3339 = re.compile(r'\d{4}-\d\d-\d\d[Tt]\d\d:\d\d:\d\d(\.\d+)?([Zz]|[+-]\d\d:\d\d)')


def load(name):
    # Kept gzipped, as the package ships them byte for byte inside.
    with gzip.open(os.path.join(SCHEMAS, name + '.gz'), 'rt', encoding='utf-8') as f:
        return json.load(f)


def formats(node):
    if isinstance(node, dict):
        if isinstance(node.get('format'), str):
            yield node['format']
        for value in node.values():
            yield from formats(value)
    elif isinstance(node, list):
        for value in node:
            yield from formats(value)


def is_datetime(instance):
    """RFC 3339's date-time (python3-jsonschema checks it only with a module
    Debian does not package)."""
    if not isinstance(instance, str):
        return True
    if not RFC3339.fullmatch(instance):
        return False
    try:
        datetime.datetime.fromisoformat(instance.upper().replace('Z', '+00:00'))
    except ValueError:
        return False
    return True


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
    checker = jsonschema.FormatChecker(list(cls.FORMAT_CHECKER.checkers))
    if 'date-time' not in checker.checkers:
        checker.checks('date-time')(is_datetime)
    # A format the checker does not know passes unchecked: none may.
    unknown = sorted(set(formats([bom] + list(store.values()))) - set(checker.checkers))
    if unknown:
        sys.exit(f'validate.py: python3-jsonschema here checks no {", ".join(unknown)} '
                 '(iri-reference and uri need python3-rfc3987)')
    return cls(bom, resolver=jsonschema.RefResolver.from_schema(bom, store=store), format_checker=checker)


def components(node):
    for c in node.get('components', []):
        yield c
        yield from components(c)


def nvd_named():
    """The Debian source packages whose product the NVD names, with its
    vendor:product, from the list of the Windows packages' sources."""
    named = {}
    in_list = False
    with open(os.path.join(HERE, '..', '..', 'packaging', 'windows', 'debian-pins.txt'), encoding='utf-8') as f:
        for line in f:
            line = line.split('#', 1)[0].strip()
            if line.startswith('['):
                in_list = line == '[sources]'
            elif in_list and line and line.split()[4] != '-':
                named[line.split()[1]] = line.split()[4]
    return named


def expressions(node, where='$'):
    """Each licence expression of the document, with where it is."""
    if isinstance(node, list):
        for i, item in enumerate(node):
            yield from expressions(item, f'{where}[{i}]')
    elif isinstance(node, dict):
        if isinstance(node.get('expression'), str):
            yield where, node['expression']
        for key, value in node.items():
            yield from expressions(value, f'{where}.{key}')


def spdx_problems(doc, ids):
    """Each expression parsed as SPDX, and each of its ids exactly one of
    IDS (the schema's SPDX licence and exception ids) or a LicenseRef-."""
    licensing = license_expression.get_spdx_licensing()
    problems = []
    for where, expression in expressions(doc):
        try:
            if licensing.parse(expression, strict=True, validate=False) is None:
                raise license_expression.ExpressionError('empty')
        except license_expression.ExpressionError as e:
            problems.append(f'{where}: "{expression}" is no SPDX expression ({e})')
            continue
        for token in re.findall(r'[^\s()]+', expression):
            if token not in ('AND', 'OR', 'WITH') and token.rstrip('+') not in ids and not LICENSE_REF.fullmatch(token):
                problems.append(f'{where}: "{expression}": {token} is no SPDX licence id')
    return problems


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


def deepest(error):
    """For a value that fits none of several shapes (anyOf, oneOf), the
    fault found deepest inside it: the shape it came nearest to fitting."""
    faults = [deepest(e) for e in error.context]
    return max(faults, key=lambda e: len(e.absolute_path), default=error)


def schema_problem(error):
    """A schema error, where it is."""
    error = deepest(error)
    message = error.message
    if error.validator == 'enum' and len(error.validator_value) > 20:
        message = f'{error.instance!r} is none of the {len(error.validator_value)} values the schema allows'
    return f'not valid CycloneDX 1.5: {"/".join(map(str, error.absolute_path)) or "$"}: {message}'


class Validator:
    def __init__(self):
        self.schema = validator()
        self.spdx_ids = set(load('spdx.SNAPSHOT.schema.json')['enum'])

    def problems(self, doc):
        """What is wrong with DOC, each a line naming where."""
        errors = [schema_problem(e) for e in sorted(self.schema.iter_errors(doc), key=lambda e: list(map(str, e.absolute_path)))]
        return errors + spdx_problems(doc, self.spdx_ids) + scanner_problems(doc)


def main(paths):
    check = Validator()
    failed = 0
    for path in paths:
        with open(path, encoding='utf-8') as f:
            doc = json.load(f)
        errors = check.problems(doc)
        if errors:
            failed += 1
            print(f'{path}: INVALID')
            for e in errors:
                print(f'  {e}')
        else:
            every = list(components(doc))
            print(f'{path}: valid CycloneDX 1.5 (jsonschema {importlib.metadata.version("jsonschema")}, '
                  f'{os.path.dirname(jsonschema.__file__)}); {len(every)} components, each with a purl, '
                  f'{sum(1 for c in every if "cpe" in c)} with a CPE, every licence expression SPDX')
    return 1 if failed else 0


if __name__ == '__main__':
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1:]))
