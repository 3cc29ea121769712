# Install rules: the program, its glyph set and what a Linux desktop needs to list it, start it
# from the menu and offer it for .smv files, under the GNU folders.
include(GNUInstallDirs)
if(NOT PADLOOM_UI)
  return()
endif()

set(PADLOOM_HOMEPAGE "https://padloom.example.org" CACHE STRING
  "The project's home page, named in the metainfo and the package")
set(PADLOOM_SCREENSHOT_URL "${PADLOOM_HOMEPAGE}/docs/main-window.png" CACHE STRING
  "Where the metainfo finds the README's screenshot (docs/main-window.png)")

# Text looks for glyph files in the installed set when the current folder has none: the program
# knows where that is, and where it lies from the installed program in case the tree was moved.
set(PADLOOM_GLYPH_DESTINATION ${CMAKE_INSTALL_DATADIR}/padloom/glyphs)
file(RELATIVE_PATH padloom_glyphs_from_program
  ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/padloom/glyphs)
set_property(SOURCE src/app/InstalledGlyphFolder.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  PADLOOM_INSTALLED_GLYPH_DIR="${CMAKE_INSTALL_FULL_DATADIR}/padloom/glyphs"
  PADLOOM_GLYPH_DIR_FROM_PROGRAM="${padloom_glyphs_from_program}")

set(padloom_linux ${PROJECT_SOURCE_DIR}/data/linux)
set(padloom_generated ${PROJECT_BINARY_DIR}/linux)
configure_file(${padloom_linux}/padloom.desktop.in ${padloom_generated}/${PADLOOM_APP_ID}.desktop
  @ONLY)
configure_file(${padloom_linux}/padloom.metainfo.xml.in
  ${padloom_generated}/${PADLOOM_APP_ID}.metainfo.xml @ONLY)
configure_file(${padloom_linux}/padloom.1.in ${padloom_generated}/padloom.1 @ONLY)
configure_file(${padloom_linux}/padloom-cli.1.in ${padloom_generated}/padloom-cli.1 @ONLY)

# Manual pages and the changelog go compressed, as Debian wants them: gzip -9 without a name or a
# time in the header, so that every build packs the same bytes.
find_program(PADLOOM_GZIP gzip REQUIRED)
set(padloom_compressed)
foreach(source padloom.1 padloom-cli.1 changelog)
  if(source STREQUAL "changelog")
    set(input ${padloom_linux}/changelog)
  else()
    set(input ${padloom_generated}/${source})
  endif()
  set(staged ${padloom_generated}/compressed/${source})
  add_custom_command(OUTPUT ${staged}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${input} ${staged}
    COMMAND ${PADLOOM_GZIP} -9 -n -f ${staged}
    DEPENDS ${input} VERBATIM)
  list(APPEND padloom_compressed ${staged}.gz)
endforeach()
add_custom_target(padloom_compressed_docs ALL DEPENDS ${padloom_compressed})

install(TARGETS padloom RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/data/glyphs/ DESTINATION ${PADLOOM_GLYPH_DESTINATION}
  FILES_MATCHING PATTERN "*.pat")
install(FILES ${padloom_generated}/${PADLOOM_APP_ID}.desktop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${padloom_generated}/${PADLOOM_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${padloom_linux}/padloom-mime.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME padloom.xml)
install(FILES ${PADLOOM_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PADLOOM_ICON_PNG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/256x256/apps)
install(FILES ${padloom_generated}/compressed/padloom.1.gz
  ${padloom_generated}/compressed/padloom-cli.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${padloom_generated}/compressed/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)
