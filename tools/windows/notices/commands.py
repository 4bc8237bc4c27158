"""The three commands of tools/windows/notices.py."""
import glob
import hashlib
import json
import os
import re
import zipfile

from . import cyclonedx, used
from .listing import listed_paths, write_listing
from .licences import write_notices
from .records import Refused, component_from, plain
from .rules import account, component_of, read, read_pins, read_rules
from .stage import VERSION_MARKS, check_marks, check_texts, clear, set_modes, tree_files

# Written by the installer when it runs: in the installed folder, not in
# the tree it is made from.
INSTALLER_WRITES = [('Uninstall.exe', 'nsis')]


def sha256(path):
    h = hashlib.sha256()
    with open(path, 'rb') as f:
        for block in iter(lambda: f.read(1 << 20), b''):
            h.update(block)
    return h.hexdigest()


def lay_out(stage, components, rules, marks=VERSION_MARKS):
    """NOTICES.txt, COMPONENTS.txt and the licence texts' modes in the tree,
    once every file of it is held to its [files] line and its libraries'
    version MARKS; the listing."""
    check_texts(stage, components)
    check_marks(stage, components, rules.path, marks)
    write_notices(stage, components)
    files = account(rules, tree_files(stage) + ['COMPONENTS.txt'], stage, INSTALLER_WRITES)
    write_listing(stage, components, files)
    set_modes(stage)
    return files


def tree(build, stage, prefix):
    rules = read_rules()
    pins = read_pins()
    version, vendor = used.version_of(build)
    clear(stage)
    components = {'kestrune': used.kestrune(version, vendor, rules.licences['kestrune']),
                  'fonts-liberation2': used.font(rules.licences['fonts-liberation2'])}
    components['qtbase'], enabled = used.qtbase(prefix, rules, pins, stage)
    components.update(used.libraries(prefix, rules, pins, enabled, stage))
    components.update(used.runtime(build, rules, pins, stage))
    components['nsis'] = used.nsis(pins, rules.licences['nsis'])
    files = lay_out(stage, components, rules)
    with open(os.path.join(build, 'generated', 'components.json'), 'w') as f:
        json.dump({'components': plain(components), 'files': files, 'version': version, 'vendor': vendor},
                  f, indent=1, sort_keys=True)


def release(build, zip_path, installer, dist):
    data = json.loads(read(os.path.join(build, 'generated', 'components.json')))
    components = {cid: component_from(c) for cid, c in data['components'].items()}
    rules = read_rules()
    listed = {p for p, _ in data['files']}
    with open(installer, 'rb') as f:
        stamp = re.search(rb'Nullsoft Install System v([^<]+)<', f.read())
    if not stamp:
        raise Refused(f'{installer} carries no NSIS stamp')
    stamp = stamp.group(1).decode()
    if components['nsis'].version != stamp:
        raise Refused(f"COMPONENTS.txt names NSIS {components['nsis'].version}, the installer was made by {stamp}")

    def packed(path, package, digest):
        if path not in listed or component_of(rules, path) is None:
            raise Refused(f'{path} of {package} is not in COMPONENTS.txt')
        return cyclonedx.PackedFile(path, component_of(rules, path), digest)
    zip_files = []
    with zipfile.ZipFile(zip_path) as z:
        for info in sorted(z.infolist(), key=lambda i: i.filename):
            if info.is_dir():
                continue
            zip_files.append(packed(info.filename.split('/', 1)[1], os.path.basename(zip_path),
                                    hashlib.sha256(z.read(info)).hexdigest()))
    stage = os.path.join(build, 'stage')
    installer_files = [packed(p, os.path.basename(installer), sha256(os.path.join(stage, p))) for p in tree_files(stage)]
    installer_files += [cyclonedx.PackedFile(p, cid, None) for p, cid in INSTALLER_WRITES]

    for package, files in ((zip_path, zip_files), (installer, installer_files)):
        doc = cyclonedx.sbom(components, data['version'], data['vendor'], os.path.basename(package), sha256(package),
                             files, stamp)
        with open(os.path.join(dist, os.path.basename(package) + '.cdx.json'), 'w') as f:
            json.dump(doc, f, indent=1, sort_keys=True)
            f.write('\n')
    with open(os.path.join(build, 'generated', 'sources.txt'), 'w') as f:
        f.write('\n'.join(source_lines(components, stamp)) + '\n')


def source_lines(components, stamp):
    """What tools/windows/copy-corresponding-sources.sh publishes: Qt's sources as its cache
    holds them, the libraries', the runtime's from Debian, and the
    installer stub's (Debian's, or the one NSIS was built from)."""
    lines = []
    libraries = sorted(cid for cid, c in components.items() if c.holds)
    for cid in ['qtbase'] + libraries + ['gcc-runtime', 'winpthreads']:
        for s in components[cid].sources:
            if s.kind == 'dsc':
                lines.append(f"dsc {s.path}")
            elif s.kind == 'file':
                lines.append(f"file {s.path} {s.file}")
            else:
                lines.append(f"debian {s.package} {s.version}")
    nsis = components['nsis']
    if nsis.sources:
        lines += [f"debian {s.package} {s.version}" for s in nsis.sources]
    else:
        cache = os.environ.get('KESTRUNE_WINDOWS_CACHE', os.path.expanduser('~/.cache/kestrune-windows'))
        found = [dsc for dsc in sorted(glob.glob(os.path.join(cache, '**', 'nsis_*.dsc'), recursive=True))
                 if stamp in (used.dsc_field(dsc, 'Version'), used.dsc_field(dsc, 'Version').split('-')[0])]
        if not found:
            raise Refused(f'the installer was made by NSIS {stamp}, and no nsis_*.dsc of that version is in {cache}')
        lines.append(f'dsc {found[0]}')
    return lines


def check(sbom_path, listing_path, folder):
    """Every file under FOLDER has a line in COMPONENTS.txt and a file
    component in the SBOM, with its SHA-256 where the SBOM gives one."""
    listed = listed_paths(read(listing_path))
    in_sbom = cyclonedx.file_hashes(json.loads(read(sbom_path)))
    files = tree_files(folder)
    problems = []
    for path in files:
        if path not in listed:
            problems.append(f'{path}: not in COMPONENTS.txt')
        if path not in in_sbom:
            problems.append(f'{path}: not in {os.path.basename(sbom_path)}')
        elif in_sbom[path] and in_sbom[path] != sha256(os.path.join(folder, path)):
            problems.append(f'{path}: its SHA-256 is not the one {os.path.basename(sbom_path)} gives')
    if problems:
        raise Refused('\n  '.join([f'{folder}:'] + problems))
    print(f'{len(files)} files of {folder}: each in COMPONENTS.txt and in {os.path.basename(sbom_path)}, '
          f'{sum(1 for p in files if in_sbom[p])} with their SHA-256')
