"""A package's CycloneDX 1.5 SBOM: every component it holds, every file
with its SHA-256, and a dependency graph that says which file holds which
component."""
import datetime
import os
import re
import uuid
from dataclasses import dataclass
from typing import Optional

# The tool named in the SBOM's metadata: the command the build runs.
TOOL = 'tools/windows/notices.py'


@dataclass
class PackedFile:
    path: str
    component: str
    sha256: Optional[str]   # None: written by the installer when it runs


def licence_choice(expression):
    if re.fullmatch(r'[A-Za-z0-9.+-]+', expression) and not expression.startswith('LicenseRef-'):
        return [{'license': {'id': expression}}]
    return [{'expression': expression}]


def bom_refs(components):
    for c in components:
        yield c['bom-ref']
        yield from bom_refs(c.get('components', []))


def component_entry(cid, c, version, files, kestrune_purl):
    """The SBOM's entry of component CID: itself, its files and its parts."""
    entry = {
        'type': 'application' if cid in ('kestrune', 'nsis') else 'library', 'bom-ref': cid,
        'name': c.name, 'version': version,
        'supplier': {'name': c.supplier}, 'licenses': licence_choice(c.licence),
        'purl': c.purl,
    }
    if c.cpe:
        entry['cpe'] = c.cpe
    refs = [{'type': 'distribution', 'url': s.published, 'comment': 'published beside the packages'} for s in c.sources]
    if c.homepage:
        refs.append({'type': 'website', 'url': c.homepage})
    if refs:
        entry['externalReferences'] = refs
    if c.debian:
        entry['description'] = c.debian
    if c.copyright:
        entry['copyright'] = c.copyright
    nested = []
    paths = [f.path for f in files]
    for f in files:
        # A file's purl: the path inside the package that ships it.
        n = {'type': 'file', 'bom-ref': f'file:{f.path}', 'name': f.path, 'version': version,
             'purl': f'{kestrune_purl}#{f.path}'}
        if f.sha256:
            n['hashes'] = [{'alg': 'SHA-256', 'content': f.sha256}]
        else:
            n['description'] = 'written by the installer when it runs'
        nested.append(n)
    for p in c.parts or []:
        if not any(x in paths for x in p.files):
            continue
        part = {'type': 'library', 'bom-ref': f'{cid}:{p.id}', 'name': p.id, 'version': p.version,
                'supplier': {'name': c.supplier}, 'licenses': licence_choice(p.licence),
                'description': f"{p.name}, built into {', '.join(p.files)} ({p.attribution})",
                'purl': p.purl}
        if p.copyright:
            part['copyright'] = p.copyright
        if p.homepage:
            part['externalReferences'] = [{'type': 'website', 'url': p.homepage}]
        nested.append(part)
    entry['components'] = nested
    return entry


def sbom(components, version, vendor, name, package_sha256, files, nsis_stamp):
    """The SBOM of package NAME (its SHA-256 given) that holds FILES
    (PackedFile), the installer's stub made by NSIS NSIS_STAMP."""
    by_component = {}
    for f in files:
        by_component.setdefault(f.component, []).append(f)
    shipped = {f.path for f in files}
    # Which shipped file holds which component: its own, and the libraries
    # linked into it.
    holds = {f.path: [f.component] for f in files}
    out = []
    for cid, c in sorted(components.items()):
        if c.holds:
            inside = [f for f in c.holds if f in shipped]
            if not inside:
                continue
            for f in inside:
                holds[f].append(cid)
        elif cid not in by_component:
            continue
        out.append(component_entry(cid, c, c.version if cid != 'nsis' else nsis_stamp,
                                   by_component.get(cid, []), components['kestrune'].purl))
    epoch = int(os.environ.get('SOURCE_DATE_EPOCH', '0'))
    return {
        'bomFormat': 'CycloneDX', 'specVersion': '1.5',
        'serialNumber': 'urn:uuid:' + str(uuid.uuid5(uuid.NAMESPACE_URL, f'kestrune:{name}:{package_sha256}')),
        'version': 1,
        'metadata': {
            'timestamp': datetime.datetime.fromtimestamp(epoch, datetime.timezone.utc).strftime('%Y-%m-%dT%H:%M:%SZ'),
            'tools': {'components': [{'type': 'application', 'name': TOOL, 'version': version}]},
            'component': {'type': 'application', 'bom-ref': 'package', 'name': name, 'version': version,
                          'supplier': {'name': vendor},
                          'hashes': [{'alg': 'SHA-256', 'content': package_sha256}]},
            'supplier': {'name': vendor},
        },
        'components': out,
        # The package holds its files; each file the components compiled
        # into it (Qt's own parts and the libraries linked into it); the
        # components hold nothing else.
        'dependencies': [{'ref': 'package', 'dependsOn': [f'file:{f.path}' for f in files]}] +
                        [{'ref': f'file:{f.path}', 'dependsOn': sorted(set(holds[f.path]) | {
                            f'{f.component}:{part.id}' for part in components[f.component].parts or []
                            if f.path in part.files})}
                         for f in files] +
                        [{'ref': ref, 'dependsOn': []} for ref in sorted(bom_refs(out)) if not ref.startswith('file:')],
    }


def file_hashes(doc):
    """Each file component of an SBOM: its SHA-256, None where it gives none."""
    found = {}

    def walk(node):
        for c in node.get('components', []):
            if c.get('type') == 'file':
                found[c['name']] = next((h['content'] for h in c.get('hashes', []) if h['alg'] == 'SHA-256'), None)
            walk(c)
    walk(doc)
    return found
