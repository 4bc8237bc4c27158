"""The licence notices, COMPONENTS.txt and SBOMs of the Windows packages.

  rules       packaging/windows/components.txt and debian-pins.txt, read
  records     the typed records everything else passes around
  ids         package URLs, CPE names, upstream versions, SPDX shapes
  used        what the build used: each component as the build's own files,
              Debian's packages and Qt's source tell it
  stage       the installed tree: its files, the licence texts laid in, the
              version marks, each file held to its [files] line
  licences    NOTICES.txt
  listing     COMPONENTS.txt
  cyclonedx   the CycloneDX 1.5 SBOM of a package
  commands    tree, release and check, as tools/windows/notices.py runs them
"""
