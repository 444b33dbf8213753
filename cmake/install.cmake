# Install rules of the desktop program and the Debian package (CPack) made
# from them. The program, its two data files, the manual page, the desktop
# entry and icon, and the documents; nothing of the tests, benchmarks or
# content tools.
include(GNUInstallDirs)

# `cmake --install` and CPack take what the build made; scripts/release.sh
# builds only the installed targets, so installing need not build the
# tests and benchmarks first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

# The manual page is written from the program's own --help by help2man, with
# the sections --help has no room for in packaging/hollowmoor.h2m.
find_program(HELP2MAN help2man)
find_program(GZIP gzip)
set(MAN_PAGE ${CMAKE_BINARY_DIR}/hollowmoor.6)
if(HELP2MAN AND GZIP)
  add_custom_command(OUTPUT ${MAN_PAGE} ${MAN_PAGE}.gz
    COMMAND ${HELP2MAN} --no-info --section=6 --version-string=${PROJECT_VERSION}
            "--name=a real-time audiovisual show of a night on the moor"
            --include=${CMAKE_SOURCE_DIR}/packaging/hollowmoor.h2m --output=${MAN_PAGE} $<TARGET_FILE:hollowmoor>
    COMMAND ${GZIP} -9nf -k ${MAN_PAGE}
    DEPENDS hollowmoor ${CMAKE_SOURCE_DIR}/packaging/hollowmoor.h2m
    COMMENT "Writing the manual page hollowmoor.6 from --help")
  add_custom_target(manpage ALL DEPENDS ${MAN_PAGE} ${MAN_PAGE}.gz)
else()
  message(STATUS "help2man or gzip not found: no manual page (scripts/deps.sh installs help2man)")
endif()

install(TARGETS hollowmoor RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
if(TARGET pack AND TARGET song)
  # The folder the program looks in beside its own bin/ (app/data_search.cpp).
  install(FILES ${CMAKE_BINARY_DIR}/hollowmr.dat ${CMAKE_BINARY_DIR}/hollowmr.s3m
          DESTINATION ${CMAKE_INSTALL_DATADIR}/hollowmoor)
endif()
install(FILES README.md LICENSE THIRD_PARTY.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
if(TARGET manpage)
  install(FILES ${MAN_PAGE}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
endif()
install(FILES packaging/hollowmoor.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
if(TARGET icons)
  foreach(size 64 128 256)
    install(FILES ${CMAKE_BINARY_DIR}/icons/${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps RENAME hollowmoor.png)
  endforeach()
endif()

# The Debian package: cpack -G DEB in the build folder (scripts/release.sh).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME hollowmoor)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "mosskind")
set(CPACK_PACKAGE_CONTACT "hollowmoor maintainers <maintainers@users.noreply.c-seed-ab7d970d.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "real-time audiovisual show of a night on the moor")
set(CPACK_PACKAGE_DESCRIPTION
  "Thirteen scenes, about five and three-quarter minutes: software-rendered 3D flights through a night forest, a rotating tunnel, a laboratory, a dungeon and a graveyard in fog, alternating with 2D picture effects, drawn with integer fixed-point arithmetic into a 320x200 picture while a tracker module plays through the program's own software mixer. Run hollowmoor, or find it among the games of the desktop's menu.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the program links, as dpkg-shlibdeps reads them from it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# --capture records through the ffmpeg command.
set(CPACK_DEBIAN_PACKAGE_SUGGESTS ffmpeg)
include(CPack)
