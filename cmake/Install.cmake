# cmake --install: the programs in bin, their language files and help in
# share/veltrax, and what the desktop needs (menu entry, icons, AppStream
# entry, data file type), manual pages, bash completion and the udev rule,
# all below the prefix: /usr for the Debian package, ~/.local for one user.
include(GNUInstallDirs)

install(TARGETS veltrax veltrax-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

set(VELTRAX_DATA_DIR ${CMAKE_INSTALL_DATADIR}/veltrax)
install(FILES ${PROJECT_SOURCE_DIR}/resources/lang/English.Ini
              ${PROJECT_SOURCE_DIR}/resources/lang/Chinese.Ini
        DESTINATION ${VELTRAX_DATA_DIR})
foreach(language English Chinese)
    install(FILES ${PROJECT_SOURCE_DIR}/resources/help/${language}/index.html
            DESTINATION ${VELTRAX_DATA_DIR}/help/${language})
endforeach()
if(CHMCMD)
    install(FILES ${CMAKE_BINARY_DIR}/bin/VX_English.chm ${CMAKE_BINARY_DIR}/bin/VX_Chinese.chm
            DESTINATION ${VELTRAX_DATA_DIR})
endif()

# Pictures of the program, for software centres and the dealer's own pages.
install(FILES ${PROJECT_SOURCE_DIR}/resources/screenshots/channels.png
              ${PROJECT_SOURCE_DIR}/resources/screenshots/clone-station.png
              ${PROJECT_SOURCE_DIR}/resources/screenshots/import.png
        DESTINATION ${VELTRAX_DATA_DIR}/screenshots)

install(FILES ${PROJECT_SOURCE_DIR}/resources/org.veltrax.veltrax.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/resources/metainfo/org.veltrax.veltrax.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${PROJECT_SOURCE_DIR}/resources/mime/veltrax.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
foreach(size 16 32 48 64 128 256)
    install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/veltrax-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME veltrax.png)
endforeach()
install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/veltrax.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PROJECT_SOURCE_DIR}/resources/completion/veltrax-cli
        DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions)
install(FILES ${PROJECT_SOURCE_DIR}/resources/udev/70-veltrax-programming-cable.rules
        DESTINATION lib/udev/rules.d)

# Manual pages and the changelog, compressed as Debian keeps them.
find_program(GZIP gzip REQUIRED)
set(man_pages)
foreach(page veltrax.1 veltrax-cli.1)
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/man/${page}.gz
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/man
                       COMMAND ${GZIP} -9nc ${PROJECT_SOURCE_DIR}/resources/man/${page}
                               > ${CMAKE_BINARY_DIR}/man/${page}.gz
                       DEPENDS ${PROJECT_SOURCE_DIR}/resources/man/${page}
                       VERBATIM)
    list(APPEND man_pages ${CMAKE_BINARY_DIR}/man/${page}.gz)
endforeach()
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/doc/changelog.gz
                   COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/doc
                   COMMAND ${GZIP} -9nc ${PROJECT_SOURCE_DIR}/resources/debian/changelog
                           > ${CMAKE_BINARY_DIR}/doc/changelog.gz
                   DEPENDS ${PROJECT_SOURCE_DIR}/resources/debian/changelog
                   VERBATIM)
add_custom_target(veltrax_docs ALL DEPENDS ${man_pages} ${CMAKE_BINARY_DIR}/doc/changelog.gz)
install(FILES ${man_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/resources/debian/copyright
              ${CMAKE_BINARY_DIR}/doc/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/veltrax)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME veltrax)
set(CPACK_PACKAGE_VENDOR "Veltrax developers")
set(CPACK_PACKAGE_CONTACT "Veltrax developers <dev@veltrax.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "programming tool for the Veltrax 5520 and 5510 FM radios")
# The extended description; CPack puts the summary before it and indents it.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "Veltrax reads the memory of a Veltrax UHF (5520) or VHF (5510) handheld
radio over its programming cable, shows its 16 channels in a grid and its
radio-wide settings in a dialog, saves and opens data files, prints or
previews the lists, and writes everything back to the radio.

Edits can be undone, channels copied to and from spreadsheets, channel lists
of other programmers imported after a preview, and a copy of every radio
read is kept. Channel plans for common services start a new file, and a
channel that breaks its service's rules is marked and asked about before it
is written. Compare and Verify Radio show what differs between two files or
a file and a radio.

Clone Station (veltrax-cli station on the command line) writes one plan into
many radios at once, one cable per bench: each radio is written, read back,
logged and, if wished, stamped with its own number, and a radio left on its
cable is never written twice. The log is printed as a job report.

The windows speak English and Chinese; veltrax-cli does the same work from
the command line.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION hamradio)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-qpa-plugins, qt6-translations-l10n, fonts-wqy-microhei, libqt6sql6-sqlite")
# PostgreSQL for a shop whose benches share one inventory.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "libqt6sql6-psql")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xchm, xdg-utils")
include(CPack)
