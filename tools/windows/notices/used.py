"""What the build used, each as a component: this build, the font, Qt for
Windows and what it compiles in, the libraries linked into Qt, the
cross compiler's runtime DLLs and the NSIS that made the installer. Read from
the build's own files, the Qt prefix and the qt6-base source in its cache,
and the Debian packages installed here."""
import glob
import json
import os
import re
import shutil
import subprocess

from . import ids
from .records import Component, Part, Refused, Source
from .rules import qt_rule, read
from .stage import copy_text


def dpkg(package, fields):
    fmt = '\\t'.join('${' + f + '}' for f in fields)
    out = subprocess.run(['dpkg-query', '-W', '-f=' + fmt, package], capture_output=True, text=True, check=True).stdout
    return dict(zip(fields, out.split('\t')))


def owning_package(path):
    out = subprocess.run(['dpkg', '-S', os.path.realpath(path)], capture_output=True, text=True)
    if out.returncode != 0:
        raise Refused(f'{path} belongs to no Debian package')
    return out.stdout.split(':', 1)[0].strip()


def dsc_field(dsc, name):
    m = re.search(r'^' + name + r':\s*(.*)$', read(dsc), re.M)
    return m.group(1).strip() if m else ''


def version_of(build):
    """The version and vendor CMake told the installer."""
    nsh = os.path.join(build, 'generated', 'installer.nsh')
    m = re.search(r'^!define KESTRUNE_VERSION "(.*)"$', read(nsh), re.M)
    vendor = re.search(r'^!define KESTRUNE_VENDOR "(.*)"$', read(nsh), re.M)
    if not m or not vendor:
        raise Refused(f'no version or vendor in {nsh}')
    return m.group(1), vendor.group(1)


def kestrune(version, vendor, licence):
    return Component(name='Kestrune', version=version, supplier=vendor, licence=licence,
                     sources=[Source('archive', file=f'kestrune-{version}.tar.gz')], texts=['LICENSE.txt'],
                     parts=[], purl=ids.purl_generic('kestrune', version))


def debian_component(package, licence, texts):
    """A component taken whole from a Debian binary package."""
    info = dpkg(package, ['Version', 'source:Package', 'source:Version', 'Maintainer', 'Built-Using', 'Homepage'])
    # The GCC runtime is built from the gcc-N source that the package names
    # (Built-Using), with the scripts of its own source package.
    sources = re.findall(r'([a-z0-9.+-]+) \(= ([^)]+)\)', info['Built-Using'])
    sources.append((info['source:Package'], info['source:Version']))
    return Component(
        name=package, version=info['Version'], supplier=info['Maintainer'], licence=licence,
        purl=ids.purl_deb(info['source:Package'], info['source:Version']),
        source_package=(info['source:Package'], info['source:Version']),
        homepage=info['Homepage'], debian=f"Debian package {package} {info['Version']}",
        sources=[Source('debian', package=n, version=v, dsc=f"{n}_{v.split(':')[-1]}.dsc") for n, v in sources],
        texts=texts)


def font(licence):
    c = debian_component('fonts-liberation2', licence, ['LiberationSans-LICENSE.txt'])
    c.name = 'Liberation Sans (fonts-liberation2), compiled into kestrune.exe'
    c.sources = []
    c.source_package = None
    return c


# --- Qt for Windows -------------------------------------------------------------
def qt_features(prefix):
    enabled, disabled = set(), set()
    for pri in glob.glob(os.path.join(prefix, 'mkspecs', 'modules', 'qt_lib_*.pri')):
        for line in read(pri).splitlines():
            m = re.match(r'\s*QT\.\w+\.(enabled|disabled)_features\s*=(.*)', line)
            if m:
                (enabled if m.group(1) == 'enabled' else disabled).update(m.group(2).split())
    if not enabled:
        raise Refused(f'no Qt features in {prefix}/mkspecs/modules')
    return enabled, disabled


def qt_version(prefix):
    m = re.search(r'^QT_VERSION\s*=\s*(\S+)', read(os.path.join(prefix, 'mkspecs', 'qconfig.pri')), re.M)
    if not m:
        raise Refused(f'no QT_VERSION in {prefix}/mkspecs/qconfig.pri')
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
        raise Refused(f'want one qt6-base {version} source in {cache}/*/, found {found or "none"}')
    tree = found[0]
    debian_version = subprocess.run(['dpkg-parsechangelog', '-l', os.path.join(tree, 'debian', 'changelog'), '-S', 'Version'],
                                    capture_output=True, text=True, check=True).stdout.strip()
    dsc = os.path.join(os.path.dirname(tree), f"qt6-base_{debian_version.split(':')[-1]}.dsc")
    if not os.path.isfile(dsc):
        raise Refused(f'no {dsc} beside the Qt source {tree}')
    return tree, debian_version, dsc


def qt_configure_line(prefix):
    """The saved configure line of the Qt in PREFIX (build-qt.sh writes it)."""
    cache = os.path.dirname(prefix)
    candidates = glob.glob(os.path.join(cache, '*configure-line*.txt')) + \
        glob.glob(os.path.join(cache, '*', '*configure-line*.txt')) + glob.glob(os.path.join(prefix, '*configure-line*.txt'))
    for path in sorted(set(candidates)):
        if re.search(r'-prefix ' + re.escape(prefix) + r'(\s|$)', read(path)):
            return path
    raise Refused(f'no saved configure line of {prefix} in {cache}')


def qt_attributions(tree):
    """Every entry of the source's qt_attribution.json files, each with the
    folder and the file it came from."""
    entries = []
    for path in sorted(glob.glob(os.path.join(tree, '**', 'qt_attribution.json'), recursive=True)):
        data = json.loads(read(path), strict=False)
        for entry in data if isinstance(data, list) else [data]:
            entries.append((entry, os.path.dirname(path), os.path.relpath(path, tree)))
    if not entries:
        raise Refused(f'no qt_attribution.json in {tree}')
    return entries


def text_of(value):
    """An attribution field as text: Qt 6.8 writes some as a list of lines."""
    if isinstance(value, list):
        return '\n'.join(str(v).strip() for v in value).strip()
    return (value or '').strip()


def qt_parts(src, qt_ver, rules, enabled, disabled, stage):
    """What Qt compiles into the shipped files under attributions of its
    own, each with its licence texts laid into the tree."""
    parts = []
    unnamed = []
    for entry, folder, attribution in qt_attributions(src):
        rule = qt_rule(rules, entry.get('Id'))
        if rule is None:
            unnamed.append(f"{entry.get('Id')} ({attribution})")
            continue
        if not rule.files:
            continue
        wanted = [f for f in rule.features if not f.startswith('!')]
        unwanted = [f[1:] for f in rule.features if f.startswith('!')]
        for f in wanted + unwanted:
            if f not in enabled and f not in disabled:
                raise Refused(f"{rules.path}: the Qt build knows no feature {f} (rule for {entry['Id']})")
        if any(f not in enabled for f in wanted) or any(f in enabled for f in unwanted):
            continue
        licence = entry.get('LicenseId')
        if not ids.spdx_shaped(licence):
            if not rule.licence:
                raise Refused(f"{rules.path}: {entry['Id']}'s LicenseId {licence!r} is no SPDX expression: give licence=")
            licence = rule.licence
        texts = []
        listed = entry.get('LicenseFiles') or ([entry['LicenseFile']] if entry.get('LicenseFile') else [])
        for name in listed:
            path = os.path.normpath(os.path.join(folder, name))
            if not os.path.isfile(path):
                raise Refused(f"{attribution}: no licence file {name}")
            texts.append(copy_text(path, stage, f"licenses/qtbase/{entry['Id']}"))
        if not listed:
            for i in re.findall(r'[A-Za-z0-9.+-]+', licence):
                path = os.path.join(src, 'LICENSES', f'{i}.txt')
                if i not in ('AND', 'OR', 'WITH') and os.path.isfile(path):
                    texts.append(copy_text(path, stage, f"licenses/qtbase/{entry['Id']}"))
        parts.append(Part(
            id=entry['Id'], name=entry.get('Name', entry['Id']), version=entry.get('Version') or f'as in Qt {qt_ver}',
            licence=licence, copyright=text_of(entry.get('Copyright')),
            homepage=entry.get('Homepage') or entry.get('DownloadLocation') or '',
            files=rule.files, texts=texts, attribution=attribution,
            purl=ids.purl_generic(entry['Id'], entry.get('Version'))))
    if unnamed:
        raise Refused(f'Qt attribution entries that {rules.path} does not name: ' + ', '.join(unnamed))
    return parts


def qtbase(prefix, rules, pins, stage):
    """Qt for Windows, and what it compiles in; the Qt features it was built
    with."""
    qt_ver = qt_version(prefix)
    src, qt_debian, dsc = qt_source(prefix, qt_ver)
    enabled, disabled = qt_features(prefix)
    qt_texts = [copy_text(os.path.join(src, 'LICENSES', f'{i}.txt'), stage, 'licenses/qtbase')
                for i in ('LGPL-3.0-only', 'GPL-3.0-only') if os.path.isfile(os.path.join(src, 'LICENSES', f'{i}.txt'))]
    if len(qt_texts) != 2:
        raise Refused(f'no LGPL-3.0-only.txt and GPL-3.0-only.txt in {src}/LICENSES')
    qt_texts.append(copy_text(os.path.join(src, 'debian', 'copyright'), stage, 'licenses/qtbase', 'debian-copyright.txt'))
    parts = qt_parts(src, qt_ver, rules, enabled, disabled, stage)
    qt_pin = pins.used('qt6-base', 'qt6-base', qt_debian)
    c = Component(
        name='Qt (qtbase)', version=qt_ver, purl=ids.purl_deb('qt6-base', qt_debian), cpe=ids.cpe23(qt_pin.cpe, qt_ver),
        supplier=dsc_field(dsc, 'Maintainer'), licence=rules.licences['qtbase'],
        homepage=dsc_field(dsc, 'Homepage'), debian=f'Debian source package qt6-base {qt_debian}',
        sources=[Source('dsc', path=dsc, dsc=os.path.basename(dsc)),
                 Source('file', path=qt_configure_line(prefix), file=f'qt6-base-{qt_debian}-windows-configure.txt')],
        texts=qt_texts, parts=parts)

    # Qt for Windows is built with the UI Automation headers of a later
    # MinGW-w64 (tools/windows/build-qt.sh keeps them beside the prefix):
    # their source, the tarball they were taken from, goes with Qt's.
    uia = prefix.rstrip('/') + '-include'
    if os.path.isdir(uia):
        tarballs = sorted(glob.glob(os.path.join(os.path.dirname(prefix.rstrip('/')), 'mingw-w64-src-*', 'mingw-w64_*.orig.tar.*')))
        tarballs = [t for t in tarballs if not t.endswith('.asc')]
        if not tarballs:
            raise Refused(f'Qt for Windows was built with the headers in {uia}, and no mingw-w64 source tarball is beside it')
        c.sources.append(Source('file', path=tarballs[-1], file=os.path.basename(tarballs[-1])))
    return c, enabled


# --- the libraries linked into Qt ------------------------------------------------
def built_libraries(prefix, rules):
    """ID -> (package, Debian version): the libraries the record beside the
    Qt prefix says Qt for Windows was built against, which must be those
    of [libraries]."""
    built = {}
    record = os.path.join(prefix, '.kestrune-libraries')
    if not os.path.isfile(record):
        raise Refused(f'no {record}: Qt for Windows was not built by tools/windows/build-qt.sh against its libraries')
    for line in read(record).splitlines():
        ident, package, debian_version = line.split()
        built[ident] = (package, debian_version)
    if set(built) != set(rules.libraries):
        raise Refused(f"Qt for Windows was built against {', '.join(sorted(built))}; "
                      f"{rules.path} names {', '.join(sorted(rules.libraries))}")
    return built


def library(ident, rule, licence, package, debian_version, pin, cache, stage):
    """A library built from a Debian source package (tools/windows/
    build-libs.sh unpacks it in CACHE/debian-libs/ID/tree), with its licence
    texts from that source and its copyright lines from its debian/copyright
    (the notice its own licence opens with, where the source has none)."""
    src = os.path.join(cache, 'debian-libs', ident)
    tree_dir = os.path.join(src, 'tree')
    if pin.built_from == 'orig':
        # Its upstream tarball alone, checked against the archive's
        # index, whose entry of the version stands in for the .dsc.
        record = os.path.join(src, f"{package}_{debian_version.split(':')[-1]}.index")
        tarballs = [t for t in sorted(glob.glob(os.path.join(src, f'{package}_*.orig.tar.*'))) if not t.endswith('.asc')]
        if not os.path.isfile(record) or not tarballs or not os.path.isdir(tree_dir):
            raise Refused(f'no {record}, upstream tarball and unpacked source of {package} beside Qt for Windows')
        sources = [Source('file', path=tarballs[-1], file=os.path.basename(tarballs[-1]))]
        how = (f'Debian source package {package} {debian_version}, its upstream tarball alone (the archive '
               'serves no .dsc or Debian changes of this version), built with MinGW-w64 by tools/windows/build-libs.sh')
    else:
        record = os.path.join(src, f"{package}_{debian_version.split(':')[-1]}.dsc")
        if not os.path.isfile(record) or not os.path.isdir(tree_dir):
            raise Refused(f'no {record} and its unpacked source beside Qt for Windows')
        sources = [Source('dsc', path=record, dsc=os.path.basename(record))]
        how = f'Debian source package {package} {debian_version}, built with MinGW-w64 by tools/windows/build-libs.sh'
    texts = [copy_text(os.path.join(tree_dir, t), stage, f'licenses/{ident}', wanted_by=f'{rule.where} ({ident})')
             for t in rule.texts]
    copyright_path = os.path.join(tree_dir, 'debian', 'copyright')
    upstream = ids.upstream_version(debian_version)
    if os.path.isfile(copyright_path):
        texts.append(copy_text(copyright_path, stage, f'licenses/{ident}', 'debian-copyright.txt'))
        copyright_lines = debian_copyright(read(copyright_path))
    else:
        # No Debian copyright file: the notice its own licence opens with.
        copyright_lines = re.findall(r'^\s*(Copyright .*?)\s*$', read(os.path.join(tree_dir, rule.texts[0])), re.M)[:1]
    return Component(
        name=f'{ident} (Debian source package {package})', version=debian_version, upstream=upstream,
        supplier=dsc_field(record, 'Maintainer'), licence=licence, homepage=dsc_field(record, 'Homepage'),
        debian=how, sources=sources, texts=texts, parts=[], holds=rule.files, copyright='\n'.join(copyright_lines),
        purl=ids.purl_deb(package, debian_version), cpe=ids.cpe23(pin.cpe, upstream) if pin.cpe else None)


def debian_copyright(text):
    """The copyright lines of a machine-readable debian/copyright's
    "Files: *" stanza, one holder a line."""
    stanza = re.search(r'^Files: \*\n(.*?)(?:\n\n|\Z)', text, re.M | re.S)
    if not stanza:
        return []
    m = re.search(r'^Copyright:(.*?)(?=^\S)', stanza.group(1) + '\nEnd:', re.M | re.S)
    return [l.strip() for l in m.group(1).splitlines() if l.strip()] if m else []


def libraries(prefix, rules, pins, enabled, stage):
    built = built_libraries(prefix, rules)
    cache = os.path.dirname(prefix.rstrip('/'))
    out = {}
    for ident, rule in rules.libraries.items():
        package, debian_version = built[ident]
        p = pins.used(ident, package, debian_version)
        if rule.feature not in enabled:
            raise Refused(f'Qt for Windows was built without {rule.feature}: {ident} is not the one built from {package}')
        out[ident] = library(ident, rule, rules.licences[ident], package, debian_version, p, cache, stage)
    return out


# --- the cross compiler's runtime ------------------------------------------------
def compiler(build):
    for path in glob.glob(os.path.join(build, 'CMakeFiles', '*', 'CMakeCXXCompiler.cmake')):
        m = re.search(r'^set\(CMAKE_CXX_COMPILER "([^"]+)"\)', read(path), re.M)
        if m:
            return m.group(1)
    raise Refused(f'no C++ compiler in {build}/CMakeFiles/*/CMakeCXXCompiler.cmake')


def runtime_dll(build, name):
    path = subprocess.run([compiler(build), '-print-file-name=' + name], capture_output=True, text=True).stdout.strip()
    if not os.path.isabs(path) or not os.path.exists(path):
        raise Refused(f'the cross compiler knows no {name}')
    return path


RUNTIME = {'gcc-runtime': ('libstdc++-6.dll', 'GCC runtime libraries (MinGW-w64)'),
           'winpthreads': ('libwinpthread-1.dll', 'MinGW-w64 winpthreads')}


def runtime(build, rules, pins, stage):
    """The MinGW runtime: the Debian packages of the DLLs the compiler links."""
    out = {}
    for cid, (dll, name) in RUNTIME.items():
        package = owning_package(runtime_dll(build, dll))
        texts = [copy_text(f'/usr/share/doc/{package}/copyright', stage, f'licenses/{cid}', 'debian-copyright.txt')]
        if cid == 'gcc-runtime':
            texts.append(copy_text('/usr/share/common-licenses/GPL-3', stage, f'licenses/{cid}', 'GPL-3.txt'))
        c = debian_component(package, rules.licences[cid], texts)
        c.name = name
        c.package = package
        p = pins.used(cid, *c.source_package)
        gcc = [s for s in c.sources if re.fullmatch(r'gcc-\d+', s.package)]
        if cid == 'gcc-runtime':
            for s in gcc:
                pins.used('gcc', s.package, s.version)
        if p.cpe:
            # The runtime's code is GCC's, of the version the package was
            # built from (Built-Using gcc-N).
            if not gcc:
                raise Refused(f'{package} names no gcc-N source it was built from (Built-Using)')
            c.cpe = ids.cpe23(p.cpe, ids.upstream_version(gcc[0].version))
        out[cid] = c
    # Every runtime DLL of a component comes from that component's package.
    for rule in rules.files:
        if rule.component in RUNTIME and rule.pattern.endswith('.dll'):
            package = owning_package(runtime_dll(build, rule.pattern))
            if package != out[rule.component].package:
                raise Refused(f'{rule.pattern} is in {package}, not in {out[rule.component].package} ({rule.component})')
    return out


# --- the installer's stub --------------------------------------------------------
def makensis_version():
    out = subprocess.run([os.environ.get('MAKENSIS', 'makensis'), '-VERSION'], capture_output=True, text=True).stdout.strip()
    return out.lstrip('v') or 'unknown'


def nsis(pins, licence):
    """The NSIS that makes the installer: Debian's package, or one built
    from a source package (whose .dsc the release finds in the cache)."""
    makensis = shutil.which(os.environ.get('MAKENSIS', 'makensis'))
    owner = subprocess.run(['dpkg', '-S', os.path.realpath(makensis)], capture_output=True, text=True) if makensis else None
    if owner and owner.returncode == 0:
        c = debian_component(owner.stdout.split(':', 1)[0].strip(), licence, [])
    else:
        p = pins.used('nsis')
        if makensis_version() not in (p.version, ids.upstream_version(p.version)):
            raise Refused(f"makensis is {makensis_version()}; {pins.path} pins nsis {p.version}")
        c = Component(name='', version=makensis_version(), supplier='NSIS, built here from its source package',
                      licence=licence, sources=[], texts=[],
                      debian=f"built by tools/windows/build-nsis.sh from Debian source package nsis {p.version}",
                      purl=ids.purl_deb('nsis', p.version),
                      cpe=ids.cpe23(p.cpe, ids.upstream_version(p.version)) if p.cpe else None)
    c.name = 'NSIS (the installer and uninstaller stub)'
    c.parts = []
    if c.homepage is None:
        c.homepage = ''
    return c
