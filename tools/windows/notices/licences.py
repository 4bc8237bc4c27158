"""NOTICES.txt: each third-party component's version, licence, source,
copyright lines, licence texts and the acknowledgements its licence asks
for."""
import os
import re

HEAD = ['Kestrune for Windows: third-party notices', '',
        'Kestrune is MIT-licensed (LICENSE.txt). It ships, and is built with, the components below;',
        'COMPONENTS.txt says which file holds which. Their licence texts are in licenses/, as their',
        'sources carry them. Their sources are published beside the packages (the Debian source',
        'packages named below, exactly as Debian ships them, and how Qt for Windows was configured).', '']

# What a component's licence asks the notices to say, beside its copyright.
SAYS = {
    'qtbase': ['Qt is used under the GNU Lesser General Public License version 3 (LGPL-3.0-only), which',
               'adds to the GNU General Public License version 3: both texts are in licenses/qtbase/. Qt',
               'is linked dynamically: you may replace the Qt DLLs with your own build of the same Qt',
               'version (its source and configure line are published beside the packages).'],
    'gcc-runtime': ['These DLLs are GCC\'s runtime libraries, under the GPL version 3 with the GCC Runtime',
                    'Library Exception, version 3.1 (its text is in licenses/gcc-runtime/debian-copyright.txt).'],
    'nsis': ['The installer and Uninstall.exe are NSIS stubs (zlib licence; the LZMA decoder under the',
             'CPL with the LZMA SDK exception).'],
}
IJG = 'This software is based in part on the work of the Independent JPEG Group.'


def freetype_credit(copyright, holders):
    """The credit FreeType's licence asks for, with the years of its
    copyright line."""
    years = re.findall(r'(\d{4}(?:-\d{4})?) ' + holders, copyright)
    return (f"Portions of this software are copyright © {years[0] if years else ''} The FreeType Project "
            '(www.freetype.org). All rights reserved.').replace('©  ', '© ')


def notices(components):
    """The text of NOTICES.txt, its lines."""
    lines = list(HEAD)
    libraries = [cid for cid, c in components.items() if c.holds]
    for cid in ['qtbase'] + libraries + ['gcc-runtime', 'winpthreads', 'fonts-liberation2', 'nsis']:
        if cid not in components:
            continue
        c = components[cid]
        lines += [f"== {c.name} {c.version}", f"Licence: {c.licence}",
                  f"Source: {c.source_note() or c.homepage or ''}"]
        if c.holds:
            lines.append(f"Compiled into {', '.join(c.holds)}")
        if cid in libraries:
            lines += [f'Copyright {l}' for l in (c.copyright or '').splitlines()]
        lines += [f'Licence text: {t}' for t in c.texts]
        if cid == 'freetype':
            lines.append(freetype_credit(c.copyright or '', 'David Turner'))
        if cid == 'libjpeg-turbo':
            lines.append(IJG)
        lines += SAYS.get(cid, [])
        lines.append('')
        for p in c.parts or []:
            files = ', '.join(p.files)
            lines += [f"-- {p.name} {p.version}, compiled into {files}", f"   Licence: {p.licence}"]
            if p.homepage:
                lines.append(f"   Home: {p.homepage}")
            lines += ['   ' + l for l in p.copyright.splitlines() if l.strip()]
            lines += [f'   Licence text: {t}' for t in p.texts]
            if p.id == 'freetype':
                lines.append('   ' + freetype_credit(p.copyright, 'David Turner, Robert Wilhelm, and Werner Lemberg'))
            if p.id == 'libjpeg':
                lines.append('   ' + IJG)
            lines.append('')
    return lines


def write_notices(stage, components):
    with open(os.path.join(stage, 'NOTICES.txt'), 'w', newline='\r\n') as f:
        f.write('\n'.join(notices(components)))
