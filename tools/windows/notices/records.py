"""The records the notices are made of: what packaging/windows/components.txt
and debian-pins.txt say, and each component as the build used it.

A component's record is also what BUILD/generated/components.json holds
between `notices.py tree` and `notices.py release`: a field that is None is
left out of it (a component that has no such thing)."""
import dataclasses
from dataclasses import dataclass, field
from typing import Optional


class Refused(Exception):
    """What the packages hold is not what the rules or the build say; the
    message names the file or line at fault."""


@dataclass
class FileRule:
    pattern: str      # a path of the installed tree, as fnmatch reads it
    component: str
    where: str        # components.txt:LINE


@dataclass
class LibraryRule:
    files: list       # the shipped files that hold it
    feature: str      # the Qt feature that says Qt took it from there
    texts: list       # its licence texts, as paths in its unpacked source
    where: str


@dataclass
class QtRule:
    files: list       # empty: not in what ships
    features: list    # "!feature" for one that must be off
    licence: Optional[str]


@dataclass
class Rules:
    path: str
    licences: dict                              # component id -> SPDX licence
    files: list = field(default_factory=list)   # FileRule, in the file's order
    libraries: dict = field(default_factory=dict)
    qt: dict = field(default_factory=dict)


@dataclass
class Pin:
    package: str
    version: str
    suites: list
    cpe: Optional[str]   # the NVD's vendor:product
    built_from: str      # dsc, or orig: its upstream tarball alone


@dataclass
class Pins:
    path: str
    entries: dict        # ID -> Pin

    def used(self, ident, package=None, version=None):
        """The pin ID, which must be the package and version the build used."""
        if ident not in self.entries:
            raise Refused(f'{self.path} names no {ident}')
        p = self.entries[ident]
        if (package and package != p.package) or (version and version != p.version):
            raise Refused(f"{ident}: the build used {package} {version}, {self.path} pins {p.package} {p.version}")
        return p


@dataclass
class Source:
    """Where a component's source is: kind archive (this build's source
    archive), debian (a Debian source package by name and version), dsc (a
    .dsc in the cache) or file (a file in the cache, published as FILE)."""
    kind: str
    file: Optional[str] = None
    path: Optional[str] = None
    package: Optional[str] = None
    version: Optional[str] = None
    dsc: Optional[str] = None

    @property
    def published(self):
        return self.dsc or self.file


@dataclass
class Part:
    """Code of its own attribution compiled into Qt's files."""
    id: str
    name: str
    version: str
    licence: str
    copyright: str
    homepage: str
    files: list
    texts: list
    attribution: str
    purl: str


@dataclass
class Component:
    name: str
    version: str
    supplier: str
    licence: str
    purl: str
    sources: list = field(default_factory=list)   # Source
    texts: list = field(default_factory=list)     # licence texts, as paths in the tree
    homepage: Optional[str] = None
    debian: Optional[str] = None                  # how Debian or this build made it
    parts: Optional[list] = None                  # Part
    cpe: Optional[str] = None
    upstream: Optional[str] = None
    holds: Optional[list] = None                  # a library: the shipped files it is linked into
    copyright: Optional[str] = None
    package: Optional[str] = None                 # the Debian binary package
    source_package: Optional[tuple] = None

    def source_note(self):
        where = [s.published for s in self.sources]
        return ', '.join(where) if where else (self.debian or '')


def plain(record):
    """A record as JSON: a None field left out."""
    if dataclasses.is_dataclass(record):
        return {f.name: plain(getattr(record, f.name)) for f in dataclasses.fields(record)
                if getattr(record, f.name) is not None}
    if isinstance(record, dict):
        return {k: plain(v) for k, v in record.items()}
    if isinstance(record, (list, tuple)):
        return [plain(x) for x in record]
    return record


def component_from(data):
    data = dict(data)
    data['sources'] = [Source(**s) for s in data.get('sources', [])]
    if data.get('parts') is not None:
        data['parts'] = [Part(**p) for p in data['parts']]
    if data.get('source_package') is not None:
        data['source_package'] = tuple(data['source_package'])
    return Component(**data)
