"""The installed tree (the stage): its files, the licence texts laid into
it, and the version marks its programs and DLLs carry."""
import os
import re
import shutil

from .records import Refused

# What a library's code carries of its version, found in the shipped files
# that hold it and in no other: {v} is the upstream version.
VERSION_MARKS = {
    'zlib': 'inflate {v} Copyright',
    'libpng': 'libpng version {v}',
    'pcre2': '\x00{v} 20',
    'libjpeg-turbo': 'libjpeg-turbo version {v} ',
}


def tree_files(stage):
    files = []
    for dirpath, _, names in os.walk(stage):
        for name in names:
            files.append(os.path.relpath(os.path.join(dirpath, name), stage).replace(os.sep, '/'))
    return sorted(files)


def clear(stage):
    """What an earlier run laid into the tree."""
    for old in ('licenses', 'NOTICES.txt', 'COMPONENTS.txt'):
        target = os.path.join(stage, old)
        if os.path.isdir(target):
            shutil.rmtree(target)
        elif os.path.exists(target):
            os.remove(target)


def copy_text(source, stage, folder, name=None, wanted_by=None):
    """SOURCE into the tree as FOLDER/NAME; its path there. WANTED_BY names
    the rule that asks for it, for the failure where it is not there."""
    if not os.path.isfile(source):
        raise Refused(f'{wanted_by or "a licence text"}: no licence text {source}')
    os.makedirs(os.path.join(stage, folder), exist_ok=True)
    target = f'{folder}/{name or os.path.basename(source)}'
    shutil.copyfile(source, os.path.join(stage, target))
    return target


def check_texts(stage, components):
    """Every licence text a component names is in the tree."""
    for cid, c in components.items():
        for t in c.texts:
            if not os.path.isfile(os.path.join(stage, t)):
                raise Refused(f'{cid}: its licence text {t} is not in {stage}')


def check_marks(stage, components, rules_path, marks=VERSION_MARKS):
    """Each library whose code stamps its version is in the files said to
    hold it, at the version built, and in no other shipped program or DLL."""
    binaries = [f for f in tree_files(stage) if f.endswith(('.dll', '.exe'))]
    for ident, mark in marks.items():
        c = components[ident]
        needle = mark.format(v=c.upstream).encode()
        loose = re.compile(re.escape(mark.split('{v}')[0].lstrip('\x00')).encode() + rb'\d')
        for f in binaries:
            with open(os.path.join(stage, f), 'rb') as fh:
                data = fh.read()
            if f in c.holds and needle not in data:
                raise Refused(f'{f} does not carry {ident} {c.upstream} ({needle!r}), which {rules_path} says it holds')
            if f not in c.holds and (needle in data or (not mark.startswith('\x00') and loose.search(data))):
                raise Refused(f'{f} carries {ident}, and {rules_path} does not say it holds it')


def set_modes(stage):
    """The modes the install gives, whatever the caller's umask (the zip
    keeps them)."""
    os.chmod(os.path.join(stage, 'NOTICES.txt'), 0o644)
    os.chmod(os.path.join(stage, 'COMPONENTS.txt'), 0o644)
    for dirpath, _, names in os.walk(os.path.join(stage, 'licenses')):
        os.chmod(dirpath, 0o755)
        for name in names:
            os.chmod(os.path.join(dirpath, name), 0o644)
