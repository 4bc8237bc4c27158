"""What a scanner matches a component by: package URLs and CPE names, and
the versions and licence expressions they are made of."""
import re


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


def spdx_shaped(expression):
    """An SPDX expression as far as its shape goes (ids and LicenseRefs
    joined by AND, OR, WITH); the SBOM validator checks the ids themselves."""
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
