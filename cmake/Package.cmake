# The Debian package, built by `cpack` from an install of the build (scripts/package).
if(NOT PADLOOM_UI)
  return()
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME padloom)
set(CPACK_PACKAGE_VENDOR "The Padloom developers")
set(CPACK_PACKAGE_CONTACT "The Padloom developers <padloom@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Editor that draws controller input into SNES9x movies")
# Lines of at most 80 characters, as Debian's control files want them.
set(CPACK_PACKAGE_DESCRIPTION
  "Padloom edits SNES9x movie files (.smv) in place. You draw an on/off picture
in a grid of five controllers by fifteen buttons, choose a range of frames, and
Padloom writes the picture into those frames as controller input. It also saves
and loads such pictures, composes text from a glyph set, switches the movie's
option that allows opposite directions together, and copies a movie with
another set of controllers. padloom-cli makes the same edits from a script.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${CPACK_PACKAGE_CONTACT})
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${PADLOOM_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The windows keep their designed look with Liberation Sans, which has Arial's metrics.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS fonts-liberation2)

include(CPack)
