"""COMPONENTS.txt: every file of the package, its component, version,
licence and source, then each component."""
import os

HEAD = ['Kestrune for Windows: every file of the folder, the component it belongs to, its version,',
        'its licence and where its source is (the source packages are published beside the',
        'packages). Uninstall.exe is written by the installer. NOTICES.txt has each component\'s',
        'notices, licenses/ the licence texts.', '']


def listing(components, files):
    """The text of COMPONENTS.txt, its lines; FILES is (path, component id)."""
    rows = [('File', 'Component', 'Version', 'Licence (SPDX)', 'Source')]
    for path, cid in files:
        c = components[cid]
        source = c.sources[0].published if c.sources else (c.debian or '')
        rows.append((path, cid, c.version, c.licence, source))
    widths = [max(len(r[i]) for r in rows) for i in range(4)]
    text = list(HEAD)
    text += ['  '.join(r[i].ljust(widths[i]) for i in range(4)) + '  ' + r[4] for r in rows]
    text += ['', 'Components', '']
    for cid, c in components.items():
        text.append(f"{cid}: {c.name} {c.version}, {c.licence}; {c.debian or 'this build'}; "
                    f"source: {c.source_note() or c.homepage or ''}")
        if c.holds:
            text.append(f"  built into {', '.join(c.holds)}")
        for p in c.parts or []:
            text.append(f"  + {p.id} {p.version} ({p.licence}), built into {', '.join(p.files)}")
    return [l.rstrip() for l in text]


def write_listing(stage, components, files):
    with open(os.path.join(stage, 'COMPONENTS.txt'), 'w', newline='\r\n') as f:
        f.write('\n'.join(listing(components, files)) + '\n')


def listed_paths(text):
    """The paths of a COMPONENTS.txt's file rows."""
    return {line.split()[0] for line in text.splitlines() if line.strip() and not line.startswith(' ')}
