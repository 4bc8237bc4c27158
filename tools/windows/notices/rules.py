"""packaging/windows/components.txt (what each shipped file is, and what Qt
and the libraries compile into which) and packaging/windows/
debian-pins.txt (the Debian source packages the build is made from)."""
import fnmatch
import os

from .records import FileRule, LibraryRule, Pin, Pins, QtRule, Refused, Rules

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))
RULES = os.path.join(ROOT, 'packaging', 'windows', 'components.txt')
PINS = os.path.join(ROOT, 'packaging', 'windows', 'debian-pins.txt')


def read(path):
    with open(path, encoding='utf-8', errors='replace') as f:
        return f.read()


def read_rules(path=RULES):
    rules = Rules(path=path, licences={})
    section = None
    for number, line in enumerate(read(path).splitlines(), 1):
        line = line.split('#', 1)[0].strip()
        if not line:
            continue
        if line.startswith('['):
            section = line.strip('[]')
            continue
        words = line.split()
        where = f'{path}:{number}'
        if section == 'components':
            rules.licences[words[0]] = ' '.join(words[1:])
        elif section == 'files':
            if len(words) != 2 or words[1] not in rules.licences:
                raise Refused(f'{where}: want PATH COMPONENT, with a component of [components]')
            rules.files.append(FileRule(words[0], words[1], where))
        elif section == 'libraries':
            if len(words) < 4 or words[0] not in rules.licences:
                raise Refused(f'{where}: want ID FILES FEATURE TEXT..., with an ID of [components]')
            rules.libraries[words[0]] = LibraryRule(words[1].split(','), words[2], words[3:], where)
        elif section == 'qt':
            licence = None
            rest = ' '.join(words[2:])
            if 'licence=' in rest:
                rest, licence = rest.split('licence=', 1)
                licence = licence.strip()
            files = [] if words[1] == '-' else words[1].split(',')
            features = [f for f in rest.split() if f != '-'] if files else []
            rules.qt[words[0]] = QtRule(files, features, licence)
        else:
            raise Refused(f'{where}: outside any section')
    return rules


def file_rule(rules, path):
    """The first [files] line that names PATH, or None."""
    for rule in rules.files:
        if fnmatch.fnmatchcase(path, rule.pattern):
            return rule
    return None


def component_of(rules, path):
    rule = file_rule(rules, path)
    return rule.component if rule else None


def qt_rule(rules, ident):
    """The [qt] line of an attribution Id: its own, or the first whose
    pattern (fnmatch) it matches."""
    if ident in rules.qt:
        return rules.qt[ident]
    for pattern, rule in rules.qt.items():
        if any(c in pattern for c in '*?[') and fnmatch.fnmatchcase(ident or '', pattern):
            return rule
    return None


def account(rules, files, where, written=()):
    """FILES (the tree's paths) each with its component, in byte order, then
    WRITTEN ((path, component) that the installer writes): every file named
    by a [files] line, and every line naming one of them."""
    unnamed = [f for f in files if file_rule(rules, f) is None]
    if unnamed:
        raise Refused(f'files of {where} that {rules.path} does not name: ' + ', '.join(unnamed))
    shipped = list(files) + [p for p, _ in written]
    idle = [r for r in rules.files if not any(fnmatch.fnmatchcase(f, r.pattern) for f in shipped)]
    if idle:
        raise Refused('\n  '.join([f'lines of {rules.path} that name no file of {where}:'] +
                                  [f'{r.where}: {r.pattern}' for r in idle]))
    return [(f, component_of(rules, f)) for f in sorted(set(files))] + list(written)


def read_pins(path=PINS):
    """Each ID's Pin: package, version, suites, the NVD's vendor:product (None
    where it names none), and what of the source is built (dsc, or orig:
    its upstream tarball alone)."""
    pins = Pins(path, {})
    section = None
    for line in read(path).splitlines():
        line = line.split('#', 1)[0].strip()
        if line.startswith('['):
            section = line.strip('[]')
        elif line and section == 'sources':
            words = line.split()
            ident, package, version, suites, cpe = words[:5]
            pins.entries[ident] = Pin(package, version, suites.split(','), None if cpe == '-' else cpe,
                              words[5] if len(words) > 5 else 'dsc')
    return pins
