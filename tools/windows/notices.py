#!/usr/bin/env python3
"""The licences, notices and bill of materials of the Windows packages.

  notices.py tree BUILD STAGE QT_PREFIX
      Lays into the installed tree STAGE the licence texts of every
      component it holds (licenses/), NOTICES.txt (each third-party
      component's copyright, notices and acknowledgements) and COMPONENTS.txt
      (each file of the tree, its component, version, licence and source),
      and writes BUILD/generated/components.json for the SBOMs. The rules are
      packaging/windows/components.txt; a file of the tree that no rule names
      fails, by name, and so does a Qt attribution entry that none names.
  notices.py release BUILD ZIP INSTALLER DIST
      Writes DIST/<package>.cdx.json, a CycloneDX 1.5 SBOM of each package
      (every file it holds with its SHA-256: the zip's as packed, the
      installer's from the tree it was made from), and BUILD/generated/
      sources.txt, the source packages tools/windows/sources.sh puts beside
      them.
  notices.py check SBOM COMPONENTS_TXT FOLDER
      Fails unless every file under FOLDER (an unpacked or installed
      package) is in COMPONENTS.txt and in the SBOM, with the SBOM's SHA-256.

Everything is read from what the build used: the Qt prefix and the
qt6-base source in its cache, the Debian packages of the cross compiler's
runtime DLLs, the installer's NSIS stamp.
"""
import fnmatch
import glob
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import uuid
import zipfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
RULES = os.path.join(ROOT, 'packaging', 'windows', 'components.txt')
PINS = os.path.join(ROOT, 'packaging', 'windows', 'debian-sources.txt')


def fail(message):
    sys.exit('notices.py: ' + message)


def read(path):
    with open(path, encoding='utf-8', errors='replace') as f:
        return f.read()


def sha256(path):
    h = hashlib.sha256()
    with open(path, 'rb') as f:
        for block in iter(lambda: f.read(1 << 20), b''):
            h.update(block)
    return h.hexdigest()


# --- the rules ----------------------------------------------------------------
def read_rules():
    rules = {'components': {}, 'files': [], 'qt': {}, 'libraries': {}}
    section = None
    for number, line in enumerate(read(RULES).splitlines(), 1):
        line = line.split('#', 1)[0].strip()
        if not line:
            continue
        if line.startswith('['):
            section = line.strip('[]')
            continue
        words = line.split()
        where = f'{RULES}:{number}'
        if section == 'components':
            rules['components'][words[0]] = ' '.join(words[1:])
        elif section == 'files':
            if len(words) != 2 or words[1] not in rules['components']:
                fail(f'{where}: want PATH COMPONENT, with a component of [components]')
            rules['files'].append((words[0], words[1]))
        elif section == 'libraries':
            if len(words) < 4 or words[0] not in rules['components']:
                fail(f'{where}: want ID FILES FEATURE TEXT..., with an ID of [components]')
            rules['libraries'][words[0]] = {'files': words[1].split(','), 'feature': words[2], 'texts': words[3:]}
        elif section == 'qt':
            licence = None
            rest = ' '.join(words[2:])
            if 'licence=' in rest:
                rest, licence = rest.split('licence=', 1)
                licence = licence.strip()
            files = [] if words[1] == '-' else words[1].split(',')
            rules['qt'][words[0]] = {'files': files, 'features': [f for f in rest.split() if f != '-'] if files else [],
                                     'licence': licence}
        else:
            fail(f'{where}: outside any section')
    return rules


# What a library's code carries of its version, found in the shipped files
# that hold it and in no other: {v} is the upstream version.
VERSION_MARKS = {
    'zlib': 'inflate {v} Copyright',
    'libpng': 'libpng version {v}',
    'pcre2': '\x00{v} 20',
    'libjpeg-turbo': 'libjpeg-turbo version {v} ',
}


def check_marks(stage, components):
    """Each library whose code stamps its version is in the files said to
    hold it, at the version built, and in no other shipped program or DLL."""
    binaries = [f for f in tree_files(stage) if f.endswith(('.dll', '.exe'))]
    for ident, mark in VERSION_MARKS.items():
        c = components[ident]
        needle = mark.format(v=c['upstream']).encode()
        loose = re.compile(re.escape(mark.split('{v}')[0].lstrip('\x00')).encode() + rb'\d')
        for f in binaries:
            with open(os.path.join(stage, f), 'rb') as fh:
                data = fh.read()
            if f in c['holds'] and needle not in data:
                fail(f'{f} does not carry {ident} {c["upstream"]} ({needle!r}), which {RULES} says it holds')
            if f not in c['holds'] and (needle in data or (not mark.startswith('\x00') and loose.search(data))):
                fail(f'{f} carries {ident}, and {RULES} does not say it holds it')


def read_pins():
    """packaging/windows/debian-sources.txt: ID -> package, version, suites,
    the NVD's vendor:product (None where it names none), and what of the
    source is built (dsc, or orig: its upstream tarball alone)."""
    pins = {}
    section = None
    for line in read(PINS).splitlines():
        line = line.split('#', 1)[0].strip()
        if line.startswith('['):
            section = line.strip('[]')
        elif line and section == 'sources':
            words = line.split()
            ident, package, version, suites, cpe = words[:5]
            pins[ident] = {'package': package, 'version': version, 'suites': suites.split(','),
                           'cpe': None if cpe == '-' else cpe, 'from': words[5] if len(words) > 5 else 'dsc'}
    return pins


def pin(pins, ident, package=None, version=None):
    """The pin ID, which must be the package and version the build used."""
    if ident not in pins:
        fail(f'{PINS} names no {ident}')
    p = pins[ident]
    if (package and package != p['package']) or (version and version != p['version']):
        fail(f"{ident}: the build used {package} {version}, {PINS} pins {p['package']} {p['version']}")
    return p


# --- what a scanner matches: package URLs and CPE names -------------------------
def upstream_version(debian_version):
    """The upstream part of a Debian version: no epoch, no Debian revision,
    no repack suffix (1:1.3.dfsg+really1.3.1-1+deb13u1 is 1.3.1,
    2.13.3+dfsg-1+deb13u1 is 2.13.3)."""
    v = debian_version.split(':', 1)[-1]
    if '-' in v:
        v = v.rsplit('-', 1)[0]
    if 'really' in v:
        v = v.split('really', 1)[1]
    return re.split(r'[+~](?:dfsg|ds|repack)', v)[0]


def purl_deb(package, version):
    """A Debian source package's purl (the version's + encoded, as purl's
    own rules ask; its : stays)."""
    return f"pkg:deb/debian/{package}@{version.replace('+', '%2B')}?arch=source"


def purl_generic(name, version=None):
    name = re.sub(r'[^A-Za-z0-9._-]', '-', name)
    if version and re.fullmatch(r'[A-Za-z0-9.+~_-]+', version):
        return f"pkg:generic/{name}@{version.replace('+', '%2B')}"
    return f'pkg:generic/{name}'


def cpe23(vendor_product, version):
    """A CPE 2.3 name of an application, vendor:product as the NVD has it."""
    vendor, product = vendor_product.split(':')
    return f'cpe:2.3:a:{vendor}:{product}:{version}:*:*:*:*:*:*:*'


def qt_rule(rules, ident):
    """The [qt] line of an attribution Id: its own, or the first whose
    pattern (fnmatch) it matches."""
    if ident in rules['qt']:
        return rules['qt'][ident]
    for pattern, rule in rules['qt'].items():
        if any(c in pattern for c in '*?[') and fnmatch.fnmatchcase(ident or '', pattern):
            return rule
    return None


def component_of(path, rules):
    for pattern, component in rules['files']:
        if fnmatch.fnmatchcase(path, pattern):
            return component
    return None


# An SPDX expression as far as its shape goes (ids and LicenseRefs joined by
# AND, OR, WITH); the release check's validator checks the ids themselves.
def spdx_shaped(expression):
    if not expression:
        return False
    tokens = expression.replace('(', ' ').replace(')', ' ').split()
    for i, token in enumerate(tokens):
        if i % 2:
            if token not in ('AND', 'OR', 'WITH'):
                return False
        elif not re.fullmatch(r'[A-Za-z0-9.+-]+(:[A-Za-z0-9.+-]+)?', token) or token.lower() in ('and', 'or', 'with'):
            return False
    return len(tokens) % 2 == 1


# --- what the build used ------------------------------------------------------
def dpkg(package, fields):
    fmt = '\\t'.join('${' + f + '}' for f in fields)
    out = subprocess.run(['dpkg-query', '-W', '-f=' + fmt, package], capture_output=True, text=True, check=True).stdout
    return dict(zip(fields, out.split('\t')))


def owning_package(path):
    out = subprocess.run(['dpkg', '-S', os.path.realpath(path)], capture_output=True, text=True)
    if out.returncode != 0:
        fail(f'{path} belongs to no Debian package')
    return out.stdout.split(':', 1)[0].strip()


def debian_component(package, licence, texts):
    """A component taken whole from a Debian binary package."""
    info = dpkg(package, ['Version', 'source:Package', 'source:Version', 'Maintainer', 'Built-Using', 'Homepage'])
    # The GCC runtime is built from the gcc-N source that the package names
    # (Built-Using), with the scripts of its own source package.
    sources = re.findall(r'([a-z0-9.+-]+) \(= ([^)]+)\)', info['Built-Using'])
    sources.append((info['source:Package'], info['source:Version']))
    return {
        'version': info['Version'],
        'purl': purl_deb(info['source:Package'], info['source:Version']),
        'source_package': (info['source:Package'], info['source:Version']),
        'supplier': info['Maintainer'],
        'licence': licence,
        'homepage': info['Homepage'],
        'debian': f"Debian package {package} {info['Version']}",
        'sources': [{'kind': 'debian', 'package': n, 'version': v, 'dsc': f"{n}_{v.split(':')[-1]}.dsc"} for n, v in sources],
        'texts': texts,
    }


def compiler(build):
    for path in glob.glob(os.path.join(build, 'CMakeFiles', '*', 'CMakeCXXCompiler.cmake')):
        m = re.search(r'^set\(CMAKE_CXX_COMPILER "([^"]+)"\)', read(path), re.M)
        if m:
            return m.group(1)
    fail(f'no C++ compiler in {build}/CMakeFiles/*/CMakeCXXCompiler.cmake')


def runtime_dll(build, name):
    path = subprocess.run([compiler(build), '-print-file-name=' + name], capture_output=True, text=True).stdout.strip()
    if not os.path.isabs(path) or not os.path.exists(path):
        fail(f'the cross compiler knows no {name}')
    return path


def qt_features(prefix):
    enabled, disabled = set(), set()
    for pri in glob.glob(os.path.join(prefix, 'mkspecs', 'modules', 'qt_lib_*.pri')):
        for line in read(pri).splitlines():
            m = re.match(r'\s*QT\.\w+\.(enabled|disabled)_features\s*=(.*)', line)
            if m:
                (enabled if m.group(1) == 'enabled' else disabled).update(m.group(2).split())
    if not enabled:
        fail(f'no Qt features in {prefix}/mkspecs/modules')
    return enabled, disabled


def qt_version(prefix):
    m = re.search(r'^QT_VERSION\s*=\s*(\S+)', read(os.path.join(prefix, 'mkspecs', 'qconfig.pri')), re.M)
    if not m:
        fail(f'no QT_VERSION in {prefix}/mkspecs/qconfig.pri')
    return m.group(1)


def qt_source(prefix, version):
    """The unpacked qt6-base source of that version in the cache beside the
    prefix, and the .dsc it was unpacked from."""
    cache = os.path.dirname(prefix)
    found = []
    for conf in glob.glob(os.path.join(cache, '*', '*', '.cmake.conf')):
        tree = os.path.dirname(conf)
        if re.search(r'QT_REPO_MODULE_VERSION\s+"' + re.escape(version) + '"', read(conf)) and \
                os.path.isfile(os.path.join(tree, 'debian', 'changelog')):
            found.append(tree)
    if len(found) != 1:
        fail(f'want one qt6-base {version} source in {cache}/*/, found {found or "none"}')
    tree = found[0]
    debian_version = subprocess.run(['dpkg-parsechangelog', '-l', os.path.join(tree, 'debian', 'changelog'), '-S', 'Version'],
                                    capture_output=True, text=True, check=True).stdout.strip()
    dsc = os.path.join(os.path.dirname(tree), f"qt6-base_{debian_version.split(':')[-1]}.dsc")
    if not os.path.isfile(dsc):
        fail(f'no {dsc} beside the Qt source {tree}')
    return tree, debian_version, dsc


def qt_configure_line(prefix):
    """The saved configure line of the Qt in PREFIX (build-qt.sh writes it)."""
    cache = os.path.dirname(prefix)
    candidates = glob.glob(os.path.join(cache, '*configure-line*.txt')) + \
        glob.glob(os.path.join(cache, '*', '*configure-line*.txt')) + glob.glob(os.path.join(prefix, '*configure-line*.txt'))
    for path in sorted(set(candidates)):
        if re.search(r'-prefix ' + re.escape(prefix) + r'(\s|$)', read(path)):
            return path
    fail(f'no saved configure line of {prefix} in {cache}')


def dsc_field(dsc, field):
    m = re.search(r'^' + field + r':\s*(.*)$', read(dsc), re.M)
    return m.group(1).strip() if m else ''


def qt_attributions(tree):
    entries = []
    for path in sorted(glob.glob(os.path.join(tree, '**', 'qt_attribution.json'), recursive=True)):
        data = json.loads(read(path), strict=False)
        for entry in data if isinstance(data, list) else [data]:
            entry['_dir'] = os.path.dirname(path)
            entry['_file'] = os.path.relpath(path, tree)
            entries.append(entry)
    if not entries:
        fail(f'no qt_attribution.json in {tree}')
    return entries


# --- the tree -----------------------------------------------------------------
def text_of(value):
    """An attribution field as text: Qt 6.8 writes some as a list of lines."""
    if isinstance(value, list):
        return '\n'.join(str(v).strip() for v in value).strip()
    return (value or '').strip()


def tree_files(stage):
    files = []
    for dirpath, _, names in os.walk(stage):
        for name in names:
            files.append(os.path.relpath(os.path.join(dirpath, name), stage).replace(os.sep, '/'))
    return sorted(files)


def copy_text(source, stage, folder, name=None):
    os.makedirs(os.path.join(stage, folder), exist_ok=True)
    target = f'{folder}/{name or os.path.basename(source)}'
    shutil.copyfile(source, os.path.join(stage, target))
    return target


def version_of(build):
    m = re.search(r'^!define KESTRUNE_VERSION "(.*)"$', read(os.path.join(build, 'generated', 'installer.nsh')), re.M)
    vendor = re.search(r'^!define KESTRUNE_VENDOR "(.*)"$', read(os.path.join(build, 'generated', 'installer.nsh')), re.M)
    if not m or not vendor:
        fail(f'no version or vendor in {build}/generated/installer.nsh')
    return m.group(1), vendor.group(1)


def makensis_version():
    out = subprocess.run([os.environ.get('MAKENSIS', 'makensis'), '-VERSION'], capture_output=True, text=True).stdout.strip()
    return out.lstrip('v') or 'unknown'


def tree(build, stage, prefix):
    rules = read_rules()
    licences = rules['components']
    version, vendor = version_of(build)
    for old in ('licenses', 'NOTICES.txt', 'COMPONENTS.txt'):
        target = os.path.join(stage, old)
        shutil.rmtree(target) if os.path.isdir(target) else os.path.exists(target) and os.remove(target)

    components = {}
    components['kestrune'] = {
        'name': 'Kestrune', 'version': version, 'supplier': vendor, 'licence': licences['kestrune'],
        'sources': [{'kind': 'archive', 'file': f'kestrune-{version}.tar.gz'}], 'texts': ['LICENSE.txt'],
        'parts': [], 'purl': purl_generic('kestrune', version),
    }
    pins = read_pins()
    font = debian_component('fonts-liberation2', licences['fonts-liberation2'], ['LiberationSans-LICENSE.txt'])
    font.update(name='Liberation Sans (fonts-liberation2), compiled into kestrune.exe', sources=[])
    font.pop('source_package')
    components['fonts-liberation2'] = font

    # Qt, and what it builds in.
    qt_ver = qt_version(prefix)
    src, qt_debian, dsc = qt_source(prefix, qt_ver)
    enabled, disabled = qt_features(prefix)
    qt_texts = [copy_text(os.path.join(src, 'LICENSES', f'{i}.txt'), stage, 'licenses/qtbase')
                for i in ('LGPL-3.0-only', 'GPL-3.0-only') if os.path.isfile(os.path.join(src, 'LICENSES', f'{i}.txt'))]
    if len(qt_texts) != 2:
        fail(f'no LGPL-3.0-only.txt and GPL-3.0-only.txt in {src}/LICENSES')
    qt_texts.append(copy_text(os.path.join(src, 'debian', 'copyright'), stage, 'licenses/qtbase', 'debian-copyright.txt'))
    parts = []
    unnamed = []
    for entry in qt_attributions(src):
        rule = qt_rule(rules, entry.get('Id'))
        if rule is None:
            unnamed.append(f"{entry.get('Id')} ({entry['_file']})")
            continue
        if not rule['files']:
            continue
        wanted = [f for f in rule['features'] if not f.startswith('!')]
        unwanted = [f[1:] for f in rule['features'] if f.startswith('!')]
        for f in wanted + unwanted:
            if f not in enabled and f not in disabled:
                fail(f"{RULES}: the Qt build knows no feature {f} (rule for {entry['Id']})")
        if any(f not in enabled for f in wanted) or any(f in enabled for f in unwanted):
            continue
        licence = entry.get('LicenseId')
        if not spdx_shaped(licence):
            if not rule['licence']:
                fail(f"{RULES}: {entry['Id']}'s LicenseId {licence!r} is no SPDX expression: give licence=")
            licence = rule['licence']
        texts = []
        listed = entry.get('LicenseFiles') or ([entry['LicenseFile']] if entry.get('LicenseFile') else [])
        for name in listed:
            path = os.path.normpath(os.path.join(entry['_dir'], name))
            if not os.path.isfile(path):
                fail(f"{entry['_file']}: no licence file {name}")
            texts.append(copy_text(path, stage, f"licenses/qtbase/{entry['Id']}"))
        if not listed:
            for i in re.findall(r'[A-Za-z0-9.+-]+', licence):
                path = os.path.join(src, 'LICENSES', f'{i}.txt')
                if i not in ('AND', 'OR', 'WITH') and os.path.isfile(path):
                    texts.append(copy_text(path, stage, f"licenses/qtbase/{entry['Id']}"))
        parts.append({
            'id': entry['Id'], 'name': entry.get('Name', entry['Id']), 'version': entry.get('Version') or f'as in Qt {qt_ver}',
            'licence': licence, 'copyright': text_of(entry.get('Copyright')),
            'homepage': entry.get('Homepage') or entry.get('DownloadLocation') or '',
            'files': rule['files'], 'texts': texts, 'attribution': entry['_file'],
            'purl': purl_generic(entry['Id'], entry.get('Version')),
        })
    if unnamed:
        fail(f'Qt attribution entries that {RULES} does not name: ' + ', '.join(unnamed))
    qt_pin = pin(pins, 'qt6-base', 'qt6-base', qt_debian)
    components['qtbase'] = {
        'name': 'Qt (qtbase)', 'version': qt_ver,
        'purl': purl_deb('qt6-base', qt_debian), 'cpe': cpe23(qt_pin['cpe'], qt_ver), 'supplier': dsc_field(dsc, 'Maintainer'), 'licence': licences['qtbase'],
        'homepage': dsc_field(dsc, 'Homepage'), 'debian': f'Debian source package qt6-base {qt_debian}',
        'sources': [{'kind': 'dsc', 'path': dsc, 'dsc': os.path.basename(dsc)},
                    {'kind': 'file', 'path': qt_configure_line(prefix), 'file': f'qt6-base-{qt_debian}-windows-configure.txt'}],
        'texts': qt_texts, 'parts': parts,
    }

    # Qt for Windows is built with the UI Automation headers of a later
    # MinGW-w64 (tools/windows/build-qt.sh keeps them beside the prefix):
    # their source, the tarball they were taken from, goes with Qt's.
    uia = prefix.rstrip('/') + '-include'
    if os.path.isdir(uia):
        tarballs = sorted(glob.glob(os.path.join(os.path.dirname(prefix.rstrip('/')), 'mingw-w64-src-*', 'mingw-w64_*.orig.tar.*')))
        tarballs = [t for t in tarballs if not t.endswith('.asc')]
        if not tarballs:
            fail(f'Qt for Windows was built with the headers in {uia}, and no mingw-w64 source tarball is beside it')
        components['qtbase']['sources'].append({'kind': 'file', 'path': tarballs[-1], 'file': os.path.basename(tarballs[-1])})

    # The libraries Qt for Windows is linked against, built from Debian's
    # source packages (tools/windows/build-libs.sh): each one as its record
    # beside the Qt prefix names it, with its licence texts from that source.
    built = {}
    record = os.path.join(prefix, '.kestrune-libraries')
    if not os.path.isfile(record):
        fail(f'no {record}: Qt for Windows was not built by tools/windows/build-qt.sh against its libraries')
    for line in read(record).splitlines():
        ident, package, debian_version = line.split()
        built[ident] = (package, debian_version)
    if set(built) != set(rules['libraries']):
        fail(f"Qt for Windows was built against {', '.join(sorted(built))}; {RULES} names {', '.join(sorted(rules['libraries']))}")
    cache = os.path.dirname(prefix.rstrip('/'))
    for ident, lib in rules['libraries'].items():
        package, debian_version = built[ident]
        p = pin(pins, ident, package, debian_version)
        if lib['feature'] not in enabled:
            fail(f'Qt for Windows was built without {lib["feature"]}: {ident} is not the one built from {package}')
        src = os.path.join(cache, 'debian-libs', ident)
        tree_dir = os.path.join(src, 'tree')
        if p['from'] == 'orig':
            # Its upstream tarball alone, checked against the archive's
            # index, whose entry of the version stands in for the .dsc.
            record = os.path.join(src, f"{package}_{debian_version.split(':')[-1]}.index")
            tarballs = [t for t in sorted(glob.glob(os.path.join(src, f'{package}_*.orig.tar.*'))) if not t.endswith('.asc')]
            if not os.path.isfile(record) or not tarballs or not os.path.isdir(tree_dir):
                fail(f'no {record}, upstream tarball and unpacked source of {package} beside Qt for Windows')
            sources = [{'kind': 'file', 'path': tarballs[-1], 'file': os.path.basename(tarballs[-1])}]
            how = (f'Debian source package {package} {debian_version}, its upstream tarball alone (the archive '
                   'serves no .dsc or Debian changes of this version), built with MinGW-w64 by tools/windows/build-libs.sh')
        else:
            record = os.path.join(src, f"{package}_{debian_version.split(':')[-1]}.dsc")
            if not os.path.isfile(record) or not os.path.isdir(tree_dir):
                fail(f'no {record} and its unpacked source beside Qt for Windows')
            sources = [{'kind': 'dsc', 'path': record, 'dsc': os.path.basename(record)}]
            how = f'Debian source package {package} {debian_version}, built with MinGW-w64 by tools/windows/build-libs.sh'
        texts = [copy_text(os.path.join(tree_dir, t), stage, f'licenses/{ident}') for t in lib['texts']]
        copyright_path = os.path.join(tree_dir, 'debian', 'copyright')
        upstream = upstream_version(debian_version)
        copyright_lines = []
        if os.path.isfile(copyright_path):
            texts.append(copy_text(copyright_path, stage, f'licenses/{ident}', 'debian-copyright.txt'))
            stanza = re.search(r'^Files: \*\n(.*?)(?:\n\n|\Z)', read(copyright_path), re.M | re.S)
            if stanza:
                m = re.search(r'^Copyright:(.*?)(?=^\S)', stanza.group(1) + '\nEnd:', re.M | re.S)
                if m:
                    copyright_lines = [l.strip() for l in m.group(1).splitlines() if l.strip()]
        else:
            # No Debian copyright file: the notice its own licence opens with.
            copyright_lines = re.findall(r'^\s*(Copyright .*?)\s*$', read(os.path.join(tree_dir, lib['texts'][0])), re.M)[:1]
        components[ident] = {
            'name': f'{ident} (Debian source package {package})', 'version': debian_version, 'upstream': upstream,
            'supplier': dsc_field(record, 'Maintainer'), 'licence': licences[ident], 'homepage': dsc_field(record, 'Homepage'),
            'debian': how, 'sources': sources,
            'texts': texts, 'parts': [], 'holds': lib['files'], 'copyright': '\n'.join(copyright_lines),
            'purl': purl_deb(package, debian_version),
            **({'cpe': cpe23(p['cpe'], upstream)} if p['cpe'] else {}),
        }

    # The MinGW runtime: the Debian packages of the DLLs the compiler links.
    for cid, dll in (('gcc-runtime', 'libstdc++-6.dll'), ('winpthreads', 'libwinpthread-1.dll')):
        package = owning_package(runtime_dll(build, dll))
        texts = [copy_text(f'/usr/share/doc/{package}/copyright', stage, f'licenses/{cid}', 'debian-copyright.txt')]
        if cid == 'gcc-runtime':
            texts.append(copy_text('/usr/share/common-licenses/GPL-3', stage, f'licenses/{cid}', 'GPL-3.txt'))
        c = debian_component(package, licences[cid], texts)
        c['name'] = {'gcc-runtime': 'GCC runtime libraries (MinGW-w64)', 'winpthreads': 'MinGW-w64 winpthreads'}[cid]
        c['package'] = package
        p = pin(pins, cid, *c['source_package'])
        if cid == 'gcc-runtime':
            for s in c['sources']:
                if re.fullmatch(r'gcc-\d+', s['package']):
                    pin(pins, 'gcc', s['package'], s['version'])
        if p['cpe']:
            # The runtime's code is GCC's, of the version the package was
            # built from (Built-Using gcc-N).
            gcc = [s for s in c['sources'] if re.fullmatch(r'gcc-\d+', s['package'])]
            if not gcc:
                fail(f'{package} names no gcc-N source it was built from (Built-Using)')
            c['cpe'] = cpe23(p['cpe'], upstream_version(gcc[0]['version']))
        components[cid] = c
    # Every runtime DLL of a component comes from that component's package.
    for path, cid in rules['files']:
        if cid in ('gcc-runtime', 'winpthreads') and path.endswith('.dll'):
            package = owning_package(runtime_dll(build, path))
            if package != components[cid]['package']:
                fail(f'{path} is in {package}, not in {components[cid]["package"]} ({cid})')

    # The NSIS that makes the installer: Debian's package, or one built from
    # a source package (whose .dsc the release finds in the cache).
    makensis = shutil.which(os.environ.get('MAKENSIS', 'makensis'))
    owner = subprocess.run(['dpkg', '-S', os.path.realpath(makensis)], capture_output=True, text=True) if makensis else None
    if owner and owner.returncode == 0:
        nsis = debian_component(owner.stdout.split(':', 1)[0].strip(), licences['nsis'], [])
    else:
        nsis_pin = pin(pins, 'nsis')
        if makensis_version() not in (nsis_pin['version'], upstream_version(nsis_pin['version'])):
            fail(f"makensis is {makensis_version()}; {PINS} pins nsis {nsis_pin['version']}")
        nsis = {'version': makensis_version(), 'supplier': 'NSIS, built here from its source package',
                'licence': licences['nsis'], 'sources': [], 'texts': [],
                'debian': f"built by tools/windows/build-nsis.sh from Debian source package nsis {nsis_pin['version']}",
                'purl': purl_deb('nsis', nsis_pin['version'])}
        if nsis_pin['cpe']:
            nsis['cpe'] = cpe23(nsis_pin['cpe'], upstream_version(nsis_pin['version']))
    nsis.update(name='NSIS (the installer and uninstaller stub)', parts=[])
    nsis.setdefault('homepage', '')
    components['nsis'] = nsis

    check_marks(stage, components)
    # NOTICES.txt and COMPONENTS.txt, then every file checked against the rules.
    write_notices(stage, components)
    files = tree_files(stage) + ['COMPONENTS.txt']
    missing = [f for f in files if component_of(f, rules) is None]
    if missing:
        fail(f'files of {stage} that {RULES} does not name: ' + ', '.join(missing))
    listing = [(f, component_of(f, rules)) for f in sorted(set(files))] + [('Uninstall.exe', 'nsis')]
    write_listing(stage, components, listing)
    # The modes the install gives, whatever the caller's umask (the zip keeps them).
    os.chmod(os.path.join(stage, 'NOTICES.txt'), 0o644)
    os.chmod(os.path.join(stage, 'COMPONENTS.txt'), 0o644)
    for dirpath, _, names in os.walk(os.path.join(stage, 'licenses')):
        os.chmod(dirpath, 0o755)
        for name in names:
            os.chmod(os.path.join(dirpath, name), 0o644)
    with open(os.path.join(build, 'generated', 'components.json'), 'w') as f:
        json.dump({'components': components, 'files': listing, 'version': version, 'vendor': vendor}, f, indent=1, sort_keys=True)


def source_note(c):
    where = []
    for s in c.get('sources', []):
        where.append(s.get('dsc') or s.get('file'))
    return ', '.join(where) if where else c.get('debian', '')


def write_notices(stage, components):
    lines = ['Kestrune for Windows: third-party notices', '',
             'Kestrune is MIT-licensed (LICENSE.txt). It ships, and is built with, the components below;',
             'COMPONENTS.txt says which file holds which. Their licence texts are in licenses/, as their',
             'sources carry them. Their sources are published beside the packages (the Debian source',
             'packages named below, exactly as Debian ships them, and how Qt for Windows was configured).', '']
    libraries = [cid for cid, c in components.items() if c.get('holds')]
    for cid in ['qtbase'] + libraries + ['gcc-runtime', 'winpthreads', 'fonts-liberation2', 'nsis']:
        c = components[cid]
        lines += [f"== {c['name']} {c['version']}", f"Licence: {c['licence']}",
                  f"Source: {source_note(c) or c.get('homepage', '')}"]
        if c.get('holds'):
            lines.append(f"Compiled into {', '.join(c['holds'])}")
        lines += [f'Copyright {l}' for l in c.get('copyright', '').splitlines() if cid in libraries]
        lines += [f'Licence text: {t}' for t in c['texts']]
        if cid == 'freetype':
            years = re.findall(r'(\d{4}(?:-\d{4})?) David Turner', c.get('copyright', ''))
            lines.append(f"Portions of this software are copyright © {years[0] if years else ''} The FreeType Project "
                         '(www.freetype.org). All rights reserved.'.replace('©  ', '© '))
        if cid == 'libjpeg-turbo':
            lines.append('This software is based in part on the work of the Independent JPEG Group.')
        if cid == 'qtbase':
            lines += ['Qt is used under the GNU Lesser General Public License version 3 (LGPL-3.0-only), which',
                      'adds to the GNU General Public License version 3: both texts are in licenses/qtbase/. Qt',
                      'is linked dynamically: you may replace the Qt DLLs with your own build of the same Qt',
                      'version (its source and configure line are published beside the packages).']
        if cid == 'gcc-runtime':
            lines += ['These DLLs are GCC\'s runtime libraries, under the GPL version 3 with the GCC Runtime',
                      'Library Exception, version 3.1 (its text is in licenses/gcc-runtime/debian-copyright.txt).']
        if cid == 'nsis':
            lines += ['The installer and Uninstall.exe are NSIS stubs (zlib licence; the LZMA decoder under the',
                      'CPL with the LZMA SDK exception).']
        lines.append('')
        for p in c.get('parts', []):
            files = ', '.join(p['files'])
            lines += [f"-- {p['name']} {p['version']}, compiled into {files}", f"   Licence: {p['licence']}"]
            if p['homepage']:
                lines.append(f"   Home: {p['homepage']}")
            lines += ['   ' + l for l in p['copyright'].splitlines() if l.strip()]
            lines += [f'   Licence text: {t}' for t in p['texts']]
            if p['id'] == 'freetype':
                years = re.findall(r'(\d{4}(?:-\d{4})?) David Turner, Robert Wilhelm, and Werner Lemberg', p['copyright'])
                lines.append(f"   Portions of this software are copyright © {years[0] if years else ''} The FreeType Project "
                             '(www.freetype.org). All rights reserved.'.replace('©  ', '© '))
            if p['id'] == 'libjpeg':
                lines.append('   This software is based in part on the work of the Independent JPEG Group.')
            lines.append('')
    with open(os.path.join(stage, 'NOTICES.txt'), 'w', newline='\r\n') as f:
        f.write('\n'.join(lines))


def write_listing(stage, components, listing):
    rows = [('File', 'Component', 'Version', 'Licence (SPDX)', 'Source')]
    for path, cid in listing:
        c = components[cid]
        source = c['sources'][0].get('dsc') or c['sources'][0].get('file') if c['sources'] else c.get('debian', '')
        rows.append((path, cid, c['version'], c['licence'], source))
    widths = [max(len(r[i]) for r in rows) for i in range(4)]
    text = ['Kestrune for Windows: every file of the folder, the component it belongs to, its version,',
            'its licence and where its source is (the source packages are published beside the',
            'packages). Uninstall.exe is written by the installer. NOTICES.txt has each component\'s',
            'notices, licenses/ the licence texts.', '']
    text += ['  '.join(r[i].ljust(widths[i]) for i in range(4)) + '  ' + r[4] for r in rows]
    text += ['', 'Components', '']
    for cid, c in components.items():
        text.append(f"{cid}: {c['name']} {c['version']}, {c['licence']}; {c.get('debian') or 'this build'}; "
                    f"source: {source_note(c) or c.get('homepage', '')}")
        if c.get('holds'):
            text.append(f"  built into {', '.join(c['holds'])}")
        for p in c.get('parts', []):
            text.append(f"  + {p['id']} {p['version']} ({p['licence']}), built into {', '.join(p['files'])}")
    with open(os.path.join(stage, 'COMPONENTS.txt'), 'w', newline='\r\n') as f:
        f.write('\n'.join(l.rstrip() for l in text) + '\n')


# --- the release: SBOMs and sources ---------------------------------------------
def licence_choice(expression):
    if re.fullmatch(r'[A-Za-z0-9.+-]+', expression) and not expression.startswith('LicenseRef-'):
        return [{'license': {'id': expression}}]
    return [{'expression': expression}]


def sbom(data, package, files, nsis_stamp):
    comps = data['components']
    version = data['version']
    by_component = {}
    for path, cid, _ in files:
        by_component.setdefault(cid, []).append(path)
    shipped = {path for path, _, _ in files}
    # Which shipped file holds which component: its own, and the libraries
    # linked into it.
    holds = {path: [cid] for path, cid, _ in files}
    out = []
    for cid, c in sorted(comps.items()):
        if c.get('holds'):
            inside = [f for f in c['holds'] if f in shipped]
            if not inside:
                continue
            for f in inside:
                holds[f].append(cid)
        elif cid not in by_component:
            continue
        entry = {
            'type': 'application' if cid in ('kestrune', 'nsis') else 'library', 'bom-ref': cid,
            'name': c['name'], 'version': c['version'] if cid != 'nsis' else nsis_stamp,
            'supplier': {'name': c['supplier']}, 'licenses': licence_choice(c['licence']),
            'purl': c['purl'],
        }
        if c.get('cpe'):
            entry['cpe'] = c['cpe']
        refs = [{'type': 'distribution', 'url': s.get('dsc') or s.get('file'), 'comment': 'published beside the packages'}
                for s in c.get('sources', [])]
        if c.get('homepage'):
            refs.append({'type': 'website', 'url': c['homepage']})
        if refs:
            entry['externalReferences'] = refs
        if c.get('debian'):
            entry['description'] = c['debian']
        if c.get('copyright'):
            entry['copyright'] = c['copyright']
        nested = []
        for path in by_component.get(cid, []):
            # A file's purl: the path inside the package that ships it.
            f = {'type': 'file', 'bom-ref': f'file:{path}', 'name': path, 'version': entry['version'],
                 'purl': f"{comps['kestrune']['purl']}#{path}"}
            if files[path_index(files, path)][2]:
                f['hashes'] = [{'alg': 'SHA-256', 'content': files[path_index(files, path)][2]}]
            else:
                f['description'] = 'written by the installer when it runs'
            nested.append(f)
        for p in c.get('parts', []):
            if not any(x in by_component[cid] for x in p['files']):
                continue
            part = {'type': 'library', 'bom-ref': f"{cid}:{p['id']}", 'name': p['id'], 'version': p['version'],
                    'supplier': {'name': c['supplier']}, 'licenses': licence_choice(p['licence']),
                    'description': f"{p['name']}, built into {', '.join(p['files'])} ({p['attribution']})",
                    'purl': p['purl']}
            if p['copyright']:
                part['copyright'] = p['copyright']
            if p['homepage']:
                part['externalReferences'] = [{'type': 'website', 'url': p['homepage']}]
            nested.append(part)
        entry['components'] = nested
        out.append(entry)
    name = os.path.basename(package)
    return {
        'bomFormat': 'CycloneDX', 'specVersion': '1.5',
        'serialNumber': 'urn:uuid:' + str(uuid.uuid5(uuid.NAMESPACE_URL, f'kestrune:{name}:{sha256(package)}')),
        'version': 1,
        'metadata': {
            'timestamp': __import__('datetime').datetime.fromtimestamp(int(os.environ.get('SOURCE_DATE_EPOCH', '0')),
                                                                      __import__('datetime').timezone.utc).strftime('%Y-%m-%dT%H:%M:%SZ'),
            'tools': {'components': [{'type': 'application', 'name': 'tools/windows/notices.py', 'version': version}]},
            'component': {'type': 'application', 'bom-ref': 'package', 'name': name, 'version': version,
                          'supplier': {'name': data['vendor']},
                          'hashes': [{'alg': 'SHA-256', 'content': sha256(package)}]},
            'supplier': {'name': data['vendor']},
        },
        'components': out,
        # The package holds its files; each file the components compiled
        # into it (Qt's own parts and the libraries linked into it); the
        # components hold nothing else.
        'dependencies': [{'ref': 'package', 'dependsOn': [f'file:{p}' for p, _, _ in files]}] +
                        [{'ref': f'file:{p}', 'dependsOn': sorted(set(holds[p]) | {
                            f"{cid}:{part['id']}" for part in comps[cid].get('parts', []) if p in part['files']})}
                         for p, cid, _ in files] +
                        [{'ref': ref, 'dependsOn': []} for ref in sorted(bom_refs(out)) if not ref.startswith('file:')],
    }


def bom_refs(components):
    for c in components:
        yield c['bom-ref']
        yield from bom_refs(c.get('components', []))


def path_index(files, path):
    for i, f in enumerate(files):
        if f[0] == path:
            return i
    raise KeyError(path)


def release(build, zip_path, installer, dist):
    data = json.loads(read(os.path.join(build, 'generated', 'components.json')))
    rules = read_rules()
    listed = {p for p, _ in data['files']}
    stamp = re.search(rb'Nullsoft Install System v([^<]+)<', open(installer, 'rb').read())
    if not stamp:
        fail(f'{installer} carries no NSIS stamp')
    stamp = stamp.group(1).decode()
    if data['components']['nsis']['version'] != stamp:
        fail(f"COMPONENTS.txt names NSIS {data['components']['nsis']['version']}, the installer was made by {stamp}")

    def check(path, package):
        if path not in listed or component_of(path, rules) is None:
            fail(f'{path} of {package} is not in COMPONENTS.txt')
    zip_files = []
    with zipfile.ZipFile(zip_path) as z:
        for info in sorted(z.infolist(), key=lambda i: i.filename):
            if info.is_dir():
                continue
            path = info.filename.split('/', 1)[1]
            check(path, os.path.basename(zip_path))
            zip_files.append((path, component_of(path, rules), hashlib.sha256(z.read(info)).hexdigest()))
    stage = os.path.join(build, 'stage')
    installer_files = []
    for path in tree_files(stage):
        check(path, os.path.basename(installer))
        installer_files.append((path, component_of(path, rules), sha256(os.path.join(stage, path))))
    installer_files.append(('Uninstall.exe', 'nsis', None))

    for package, files in ((zip_path, zip_files), (installer, installer_files)):
        with open(os.path.join(dist, os.path.basename(package) + '.cdx.json'), 'w') as f:
            json.dump(sbom(data, package, files, stamp), f, indent=1, sort_keys=True)
            f.write('\n')

    # The sources: Qt's as its cache holds them, the runtime's from Debian,
    # and the installer stub's (Debian's, or the one NSIS was built from).
    lines = []
    libraries = sorted(cid for cid, c in data['components'].items() if c.get('holds'))
    for cid in ['qtbase'] + libraries + ['gcc-runtime', 'winpthreads']:
        for s in data['components'][cid]['sources']:
            if s['kind'] == 'dsc':
                lines.append(f"dsc {s['path']}")
            elif s['kind'] == 'file':
                lines.append(f"file {s['path']} {s['file']}")
            else:
                lines.append(f"debian {s['package']} {s['version']}")
    nsis = data['components']['nsis']
    if nsis['sources']:
        lines += [f"debian {s['package']} {s['version']}" for s in nsis['sources']]
    else:
        cache = os.environ.get('KESTRUNE_WINDOWS_CACHE', os.path.expanduser('~/.cache/kestrune-windows'))
        found = [dsc for dsc in sorted(glob.glob(os.path.join(cache, '**', 'nsis_*.dsc'), recursive=True))
                 if stamp in (dsc_field(dsc, 'Version'), dsc_field(dsc, 'Version').split('-')[0])]
        if not found:
            fail(f'the installer was made by NSIS {stamp}, and no nsis_*.dsc of that version is in {cache}')
        lines.append(f'dsc {found[0]}')
    with open(os.path.join(build, 'generated', 'sources.txt'), 'w') as f:
        f.write('\n'.join(lines) + '\n')


def check(sbom_path, listing_path, folder):
    """Every file under FOLDER has a line in COMPONENTS.txt and a file
    component in the SBOM, with its SHA-256 where the SBOM gives one."""
    listed = {line.split()[0] for line in read(listing_path).splitlines() if line.strip() and not line.startswith(' ')}
    in_sbom = {}

    def walk(node):
        for c in node.get('components', []):
            if c.get('type') == 'file':
                in_sbom[c['name']] = next((h['content'] for h in c.get('hashes', []) if h['alg'] == 'SHA-256'), None)
            walk(c)
    walk(json.loads(read(sbom_path)))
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
        fail('\n  '.join([f'{folder}:'] + problems))
    print(f'{len(files)} files of {folder}: each in COMPONENTS.txt and in {os.path.basename(sbom_path)}, '
          f'{sum(1 for p in files if in_sbom[p])} with their SHA-256')


if __name__ == '__main__':
    if len(sys.argv) == 5 and sys.argv[1] == 'tree':
        tree(os.path.abspath(sys.argv[2]), os.path.abspath(sys.argv[3]), os.path.abspath(sys.argv[4]))
    elif len(sys.argv) == 5 and sys.argv[1] == 'check':
        check(*sys.argv[2:])
    elif len(sys.argv) == 6 and sys.argv[1] == 'release':
        release(*(os.path.abspath(a) for a in sys.argv[2:]))
    else:
        sys.exit(__doc__)
