# make package: a Debian package through CPack. Its dependencies are what
# dpkg-shlibdeps finds the program linked against, plus the font it asks for.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kestrune)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR ${KESTRUNE_VENDOR})
set(CPACK_PACKAGE_CONTACT "${KESTRUNE_VENDOR} <ask@kestrune.example>")
# Both from packaging/description.txt (cmake/Description.cmake).
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${KESTRUNE_SUMMARY}")
set(CPACK_PACKAGE_DESCRIPTION "${KESTRUNE_DESCRIPTION_DEB}")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://kestrune.example/")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Liberation Sans 2: fonts-liberation itself from version 2.1 on (Debian
# 13, where fonts-liberation2 is only a transitional package), or Debian
# 12's fonts-liberation2.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation (>= 1:2.1) | fonts-liberation2")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# Every member of the package, and the package's own archives, carry the
# commit's time (cmake/Reproducible.cmake) rather than the build's: CPack
# reads SOURCE_DATE_EPOCH, which this file, read by cpack itself, sets when
# the caller has not.
file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/generated/CPackProject.cmake CONTENT [[
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ENV{SOURCE_DATE_EPOCH} @KESTRUNE_SOURCE_DATE@)
endif()
]] @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_BINARY_DIR}/generated/CPackProject.cmake)

include(CPack)
