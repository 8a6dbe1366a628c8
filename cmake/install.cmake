# cmake --install: the programs and their media in a folder of their own, links in bin/, and a
# menu entry with an icon. The programs find media/ beside the real executable, also through a link.
include(GNUInstallDirs)
set(KALVORA_INSTALL_DIR lib/kalvora)

install(TARGETS kalvora kalvora-recorder RUNTIME DESTINATION ${KALVORA_INSTALL_DIR})
install(DIRECTORY ${KALVORA_MEDIA_DIR} DESTINATION ${KALVORA_INSTALL_DIR} OPTIONAL)
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)
install(FILES docs/kalvora.1 docs/kalvora-recorder.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES packaging/kalvora.desktop packaging/kalvora-recorder.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# KALVORA_ICON is the icon tools/snapshot paints at build time.
if(KALVORA_ICON)
  install(FILES ${KALVORA_ICON} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps
          RENAME kalvora.png)
endif()

foreach(program kalvora kalvora-recorder)
  install(CODE "
    set(bin \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}\")
    file(MAKE_DIRECTORY \"\${bin}\")
    file(RELATIVE_PATH target \"\${bin}\" \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${KALVORA_INSTALL_DIR}/${program}\")
    file(CREATE_LINK \"\${target}\" \"\${bin}/${program}\" SYMBOLIC)
    list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${bin}/${program}\")
    message(STATUS \"Linking: \${bin}/${program} -> \${target}\")
  ")
endforeach()
