#!/usr/bin/env python3
"""The record of what the Windows build's cache holds, and its check.

  cache-sums.py check RECORD CACHE ENTRY...
  cache-sums.py write RECORD CACHE TITLE ENTRY...

A cache entry that build-qt.sh, build-libs.sh or build-nsis.sh built is
used by every later build without being built again: check holds it to the
RECORD that a build from an empty cache wrote (write, from make
windows-cache-sums), and fails, naming each file, where a file differs, is
missing, is a link or is one the record does not name. It fails too where
another user could change the cache between the check and the build that
uses it (see trust_folder), and where there is no RECORD.

ENTRY is a path relative to CACHE, with its kind:
  dir:PATH      a folder a build installed: every file and link under it
  file:PATH     one file
  sources:PATH  a folder of fetched sources: the files at its top (the
                .dsc, the tarballs, the archive's index entry); its logs,
                its marks and the tree unpacked below it are not checked

The RECORD holds a line a file, paths relative to CACHE, in byte order:
  SHA256  PATH      a file (sha256sum's format)
  ->TARGET  PATH    a symbolic link and what it points to
A text file that names the cache's own path (CMake's and pkg-config's
files, Qt for Windows' qmake and qtpaths scripts, the configure and scons
lines) is hashed with that path read as /kestrune-windows, as the
compilers' -ffile-prefix-map writes it in the DLLs: the record is then the
same wherever the cache lies. write refuses a program or library that
names it (its bytes would differ from one machine to another). A cache
copied or moved from another folder still names that folder (and would use
its files): it fails the check.
"""
import fnmatch
import hashlib
import os
import stat
import sys

PLACEHOLDER = '/kestrune-windows'
# In a built folder, what changes with each build and nothing reads.
NOT_CHECKED = {'.kestrune-build-seconds'}
# At the top of a sources folder, what the fetch and the unpack write.
NOT_SOURCES = ['*.log', '.kestrune-*']


class Untrusted(Exception):
    pass


def not_mine(name, st):
    """Why another user could change NAME, which lstat gave as ST, or None:
    it must be this user's, and writable by no one else (a link's own mode
    means nothing)."""
    if st.st_uid != os.geteuid() or (not stat.S_ISLNK(st.st_mode) and st.st_mode & (stat.S_IWGRP | stat.S_IWOTH)):
        return (f'{name}: owned by uid {st.st_uid} with mode {stat.S_IMODE(st.st_mode):o}; it must be owned by '
                f'uid {os.geteuid()} and writable by no one else')
    return None


def trust_folder(cache):
    """The cache folder, and each folder above it, can be changed by no other
    user: the cache is this user's and writable by no one else; each folder
    above it (as named, and where a link leads) is this user's or root's and
    not writable by group or others, unless sticky, as /tmp is. With that,
    no other user can swap a file between the check and its use."""
    problems = []
    path = os.path.realpath(cache)
    why = not_mine(path, os.lstat(path))
    if why:
        problems.append(f'the cache folder {why}')
    above = set()
    for start in (os.path.dirname(os.path.abspath(cache)), os.path.dirname(path)):
        up = start
        while up not in above:
            above.add(up)
            up = os.path.dirname(up)
    for up in sorted(above):
        st = os.stat(up)
        if st.st_uid not in (0, os.geteuid()) or (st.st_mode & (stat.S_IWGRP | stat.S_IWOTH) and not st.st_mode & stat.S_ISVTX):
            problems.append(f'{up}: above the cache, owned by uid {st.st_uid} with mode {stat.S_IMODE(st.st_mode):o}: '
                            'another user can replace the cache')
    return problems


def read_file(path, st):
    """The bytes of the regular file PATH, which lstat gave as ST: opened
    without following a link, and the same file as the one listed."""
    fd = os.open(path, os.O_RDONLY | os.O_NOFOLLOW)
    with open(fd, 'rb') as f:
        now = os.fstat(f.fileno())
        if (now.st_dev, now.st_ino) != (st.st_dev, st.st_ino):
            raise Untrusted(f'{path}: changed while it was checked')
        return f.read()


def sha256_of(data, cache):
    """The SHA-256 of DATA, with the path CACHE read as PLACEHOLDER."""
    return hashlib.sha256(data.replace(os.fsencode(cache), PLACEHOLDER.encode())).hexdigest()


def listing(cache, entries):
    """What the ENTRIES hold: {relative path: (lstat, kind)} with kind 'file',
    'link' or 'special file'; the problems met (a folder or file that another
    user could change, a folder missing); and the folders missing, whose
    files are then not named one by one."""
    found, problems, gone = {}, [], set()

    def mine(name, st):
        why = not_mine(name, st)
        if why:
            problems.append(why)

    def add(rel, st):
        mine(rel, st)
        kind = 'file' if stat.S_ISREG(st.st_mode) else 'link' if stat.S_ISLNK(st.st_mode) else 'special file'
        found[rel] = (st, kind)

    def walk(rel):
        for e in sorted(os.scandir(os.path.join(cache, rel)), key=lambda e: e.name):
            sub = f'{rel}/{e.name}'
            st = e.stat(follow_symlinks=False)
            if stat.S_ISDIR(st.st_mode):
                mine(f'{sub}/', st)
                walk(sub)
            elif e.name not in NOT_CHECKED:
                add(sub, st)

    for entry in entries:
        kind, _, rel = entry.partition(':')
        if kind not in ('dir', 'file', 'sources') or not rel:
            raise SystemExit(f'cache-sums.py: unknown entry {entry!r}')
        try:
            st = os.lstat(os.path.join(cache, rel))
        except FileNotFoundError:
            if kind != 'file':
                problems.append(f'{rel}/: missing, and everything the record names in it')
                gone.add(rel)
            continue
        if kind == 'file':
            add(rel, st)
            continue
        if not stat.S_ISDIR(st.st_mode):
            problems.append(f'{rel}: not a folder')
            gone.add(rel)
            continue
        mine(f'{rel}/', st)
        if kind == 'dir':
            walk(rel)
        else:
            for e in sorted(os.scandir(os.path.join(cache, rel)), key=lambda e: e.name):
                est = e.stat(follow_symlinks=False)
                if not stat.S_ISDIR(est.st_mode) and not any(fnmatch.fnmatch(e.name, p) for p in NOT_SOURCES):
                    add(f'{rel}/{e.name}', est)
    return found, problems, gone


def read_record(record):
    want = {}
    with open(record, encoding='utf-8') as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip('\n')
            if not line or line.startswith('#'):
                continue
            field, sep, rel = line.partition('  ')
            if not sep or not rel:
                raise SystemExit(f'{record}:{number}: not a line of the record: {line!r}')
            want[rel] = field
    return want


def check(record, cache, entries):
    problems = trust_folder(cache)
    want = read_record(record)
    found, more, gone = listing(cache, entries)
    problems += more
    for rel in sorted(set(want) | set(found)):
        field = want.get(rel)
        if rel not in found:
            if field is not None and not any(rel.startswith(g + '/') for g in gone):
                problems.append(f'{rel}: missing')
            continue
        st, kind = found[rel]
        if field is None:
            problems.append(f'{rel}: not in the record (a {kind} the build does not make)')
        elif field.startswith('->'):
            if kind != 'link' or os.readlink(os.path.join(cache, rel)) != field[2:]:
                problems.append(f'{rel}: not the link to {field[2:]} the record names')
        elif kind != 'file':
            problems.append(f'{rel}: a {kind} in place of the file the record names')
        elif sha256_of(read_file(os.path.join(cache, rel), st), cache) != field:
            problems.append(f'{rel}: differs from the record (its SHA-256 is not the one recorded)')
    return problems


def write(record, cache, title, entries):
    found, problems, _ = listing(cache, entries)
    if problems:
        raise SystemExit('\n'.join(['cache-sums.py: cannot record ' + cache] + problems))
    lines = []
    for rel, (st, kind) in sorted(found.items(), key=lambda item: item[0].encode()):
        path = os.path.join(cache, rel)
        if kind == 'link':
            lines.append(f'->{os.readlink(path)}  {rel}')
        elif kind != 'file':
            raise SystemExit(f'cache-sums.py: {path}: neither a file nor a link')
        else:
            data = read_file(path, st)
            if b'\0' in data and os.fsencode(cache) in data:
                raise SystemExit(f'cache-sums.py: {path} names the cache\'s path: its bytes would differ '
                                 'from one machine to another')
            lines.append(f'{sha256_of(data, cache)}  {rel}')
    head = [f'# {title}: every file of the cache that the build runs, links or ships, with its SHA-256',
            '# (tools/windows/cache-sums.py: the cache\'s own path read as /kestrune-windows), paths',
            '# relative to the cache. Written by make windows-cache-sums from an empty cache.']
    tmp = record + '.new'
    with open(tmp, 'w', encoding='utf-8') as f:
        f.write('\n'.join(head + lines) + '\n')
    os.replace(tmp, record)


def main(argv):
    if len(argv) >= 4 and argv[1] == 'check':
        record, cache, entries = argv[2], argv[3], argv[4:]
        if not os.path.isfile(record):
            print(f'cache-sums: no record {record} of what this build makes: its key is new (a pin in '
                  'packaging/windows/debian-pins.txt or a build flag changed, or the record was not '
                  'committed). make windows-cache-sums rebuilds it from an empty cache and writes the '
                  'record; commit it.', file=sys.stderr)
            return 1
        try:
            problems = check(record, cache, entries)
        except Untrusted as e:
            problems = [str(e)]
        if problems:
            print(f'cache-sums: {cache} fails its check against {os.path.basename(record)}:', file=sys.stderr)
            for p in problems:
                print(f'  {p}', file=sys.stderr)
            print('cache-sums: a file that differs, is missing or is not in the record: the cache was changed '
                  'after it was built, or copied or moved from another folder, which its files still name; '
                  "remove the folder named, and the next build builds it anew from Debian's sources. A folder or "
                  'file another user could write to: make the cache yours alone.', file=sys.stderr)
            return 1
        return 0
    if len(argv) >= 5 and argv[1] == 'write':
        write(argv[2], argv[3], argv[4], argv[5:])
        return 0
    sys.exit(__doc__)


if __name__ == '__main__':
    sys.exit(main(sys.argv))
