# Installation and the Debian package (scripts/package runs `cpack -G DEB` on a Release tree).
# Nothing here adds to what the build compiles: install rules, the package settings, and a
# staging step (the end of this file) that runs at install time only.

if(LANXI_PACKAGE_STAGE)
    # Staging, run from cmake_install.cmake: the PNG icons rendered from the SVG and the gzipped
    # manual page and changelog, into LANXI_STAGE_OUT.
    find_program(LANXI_RSVG_CONVERT rsvg-convert)
    if(NOT LANXI_RSVG_CONVERT)
        message(FATAL_ERROR "rsvg-convert (package librsvg2-bin) is needed to render the icons")
    endif()
    foreach(size 16 32 48 64 128 256)
        file(MAKE_DIRECTORY ${LANXI_STAGE_OUT}/icons/${size}x${size})
        execute_process(COMMAND ${LANXI_RSVG_CONVERT} -w ${size} -h ${size}
                                ${LANXI_STAGE_IN}/lanxi.svg -o ${LANXI_STAGE_OUT}/icons/${size}x${size}/lanxi.png
                        COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
    foreach(name lanxi.1 changelog)
        execute_process(COMMAND gzip -n -9 -c ${LANXI_STAGE_OUT}/${name}
                        OUTPUT_FILE ${LANXI_STAGE_OUT}/${name}.gz
                        COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
    return()
endif()

include(GNUInstallDirs)

set(LANXI_APP_ID io.github.lanxi.Lanxi)
set(LANXI_PACKAGE_MAINTAINER "Lanxi maintainers <maintainers@lanxi.example.org>"
    CACHE STRING "Maintainer field of the Debian package")
set(lanxi_pkg_in ${CMAKE_SOURCE_DIR}/packaging)
set(lanxi_pkg_out ${CMAKE_BINARY_DIR}/packaging)

configure_file(${lanxi_pkg_in}/lanxi.1.in ${lanxi_pkg_out}/lanxi.1 @ONLY)
configure_file(${lanxi_pkg_in}/${LANXI_APP_ID}.metainfo.xml.in
               ${lanxi_pkg_out}/${LANXI_APP_ID}.metainfo.xml @ONLY)
configure_file(${lanxi_pkg_in}/changelog.in ${lanxi_pkg_out}/changelog @ONLY)

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

install(CODE "set(LANXI_PACKAGE_STAGE ON)
set(LANXI_STAGE_IN \"${lanxi_pkg_in}\")
set(LANXI_STAGE_OUT \"${lanxi_pkg_out}\")
include(\"${CMAKE_CURRENT_LIST_FILE}\")")

install(TARGETS lanxi RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${lanxi_pkg_in}/${LANXI_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${lanxi_pkg_out}/${LANXI_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${lanxi_pkg_in}/lanxi.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
foreach(size 16 32 48 64 128 256)
    install(FILES ${lanxi_pkg_out}/icons/${size}x${size}/lanxi.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${lanxi_pkg_out}/lanxi.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/README.md ${lanxi_pkg_in}/copyright ${lanxi_pkg_out}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/lanxi)

set(CPACK_PACKAGE_NAME lanxi)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Lanxi developers")
set(CPACK_PACKAGE_CONTACT "${LANXI_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "disc and book rental and sales shop counter")
# The extended description, in lines of fewer than 80 characters.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
    "The counter and back-office program of a small shop that rents out and sells"
    "discs, books and similar goods: members with prepaid cards, walk-in customers"
    "with deposits, rentals, returns, sales, purchasing, wholesale, receipts and a"
    "cash drawer, operators with rights, and reports."
    ""
    "One counter works on an embedded SQLite database; several counters share one"
    "PostgreSQL server. Receipts go to an ESC/POS printer or a printer queue."
    "The windows are in Chinese.")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
set(CPACK_DEBIAN_PACKAGE_NAME lanxi)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${LANXI_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Used at run time without being linked: the SQL driver plugins, the libraries loaded when the
# export or the card reader first needs them, the printer queues and the fonts.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "libqt6sql6-sqlite, libqt6sql6-psql, libxlsxwriter4, libpcsclite1, cups-client, fonts-noto-cjk, fonts-wqy-microhei")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "postgresql-client, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "pcscd")
include(CPack)
