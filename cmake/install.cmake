# cmake --install: the programs and their media in a folder of their own, links in bin/, and a
# menu entry with an icon. The programs find media/ beside the real executable, also through a link.
include(GNUInstallDirs)
set(KALVORA_INSTALL_DIR lib/kalvora)

install(TARGETS kalvora kalvora-recorder RUNTIME DESTINATION ${KALVORA_INSTALL_DIR})
install(TARGETS kalvora-beats RUNTIME DESTINATION ${KALVORA_INSTALL_DIR})
install(DIRECTORY ${KALVORA_MEDIA_DIR} DESTINATION ${KALVORA_INSTALL_DIR} OPTIONAL)
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)
# Man pages are installed gzipped, as Debian wants them; -n leaves out the time, so the same page
# gives the same bytes.
set(man_pages "")
foreach(page kalvora kalvora-recorder kalvora-beats)
  set(compressed ${CMAKE_BINARY_DIR}/man/${page}.1.gz)
  add_custom_command(
    OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/docs/${page}.1 ${CMAKE_BINARY_DIR}/man/${page}.1
    COMMAND gzip -9nf ${CMAKE_BINARY_DIR}/man/${page}.1
    DEPENDS ${CMAKE_SOURCE_DIR}/docs/${page}.1
    VERBATIM)
  list(APPEND man_pages ${compressed})
endforeach()
add_custom_target(kalvora_man_pages ALL DEPENDS ${man_pages})
install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# The release notes in Debian's changelog format, which the package's tools read.
configure_file(packaging/changelog.in ${CMAKE_BINARY_DIR}/doc/changelog @ONLY)
set(changelog ${CMAKE_BINARY_DIR}/doc/changelog.gz)
add_custom_command(
  OUTPUT ${changelog}
  COMMAND gzip -9nkf ${CMAKE_BINARY_DIR}/doc/changelog
  DEPENDS ${CMAKE_BINARY_DIR}/doc/changelog
  VERBATIM)
add_custom_target(kalvora_changelog ALL DEPENDS ${changelog})
install(FILES ${changelog} DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The menu entries, the metainfo and the icon are named after the program's id, org.kalvora.kalvora.
install(FILES packaging/org.kalvora.kalvora.desktop packaging/org.kalvora.recorder.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES packaging/org.kalvora.kalvora.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# KALVORA_ICON is the icon tools/snapshot paints at build time.
if(KALVORA_ICON)
  install(FILES ${KALVORA_ICON} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps
          RENAME org.kalvora.kalvora.png)
endif()

foreach(program kalvora kalvora-recorder kalvora-beats)
  install(CODE "
    set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    file(MAKE_DIRECTORY \"\${bin}\")
    file(RELATIVE_PATH target \"\${bin}\" \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${KALVORA_INSTALL_DIR}/${program}\")
    file(CREATE_LINK \"\${target}\" \"\${bin}/${program}\" SYMBOLIC)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${bin}/${program}\")
    message(STATUS \"Linking: \${bin}/${program} -> \${target}\")
  ")
endforeach()
