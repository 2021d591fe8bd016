# SPDX-License-Identifier: GPL-3.0-or-later
# Installation and the Debian package: `make package`, or
#   cmake --build BUILD && (cd BUILD && cpack -G DEB)
#
# The program reads its lesson from the working directory, so what ties the
# installed program to the installed lesson is the desktop entry's Path= key.

# On Windows the lab installs as one folder, for the zip and the installer.
if(WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/windows/Windows.cmake)
  return()
endif()

include(GNUInstallDirs)

set(OCKLAB_LESSON_INSTALL_DIR "${CMAKE_INSTALL_DATADIR}/ocklab/lesson")

install(TARGETS ocklab ocklab-lint
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR}
  BUNDLE DESTINATION .)

# Only what the program opens: the RTF texts, the pictures and the report's
# title page. The UTF-8 sources under lesson/src need the generator from a
# source tree anyway.
install(DIRECTORY ${CMAKE_SOURCE_DIR}/lesson/
  DESTINATION ${OCKLAB_LESSON_INSTALL_DIR}
  FILES_MATCHING PATTERN "*.rtf" PATTERN "*.jpg" PATTERN "титульный лист.txt"
  PATTERN "src" EXCLUDE)

install(FILES ${CMAKE_SOURCE_DIR}/src/platform/fonts/LICENSE-Liberation.txt
  DESTINATION ${CMAKE_INSTALL_DOCDIR})

if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
  # The icon, drawn at build time, scalable and in the sizes icon themes look for.
  set(OCKLAB_ICON_SIZES 16 24 32 48 64 128 256)
  add_executable(ocklab-icon ${CMAKE_CURRENT_LIST_DIR}/ocklab-icon.cpp)
  target_link_libraries(ocklab-icon PRIVATE Qt6::Gui)
  set(OCKLAB_ICON_DIR ${CMAKE_BINARY_DIR}/packaging/icons)
  set(OCKLAB_ICON_FILES ${OCKLAB_ICON_DIR}/ocklab.svg)
  foreach(size IN LISTS OCKLAB_ICON_SIZES)
    list(APPEND OCKLAB_ICON_FILES ${OCKLAB_ICON_DIR}/ocklab-${size}.png)
  endforeach()
  add_custom_command(OUTPUT ${OCKLAB_ICON_FILES}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${OCKLAB_ICON_DIR}
    COMMAND ocklab-icon ${OCKLAB_ICON_DIR} ${OCKLAB_ICON_SIZES}
    DEPENDS ocklab-icon
    COMMENT "Drawing the icon")
  add_custom_target(ocklab-icons ALL DEPENDS ${OCKLAB_ICON_FILES})

  install(FILES ${OCKLAB_ICON_DIR}/ocklab.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  foreach(size IN LISTS OCKLAB_ICON_SIZES)
    install(FILES ${OCKLAB_ICON_DIR}/ocklab-${size}.png
      DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
      RENAME ocklab.png)
  endforeach()

  # The desktop entry names /usr, where the Debian package puts everything. The
  # prefix is only known when installing (cpack installs into /usr, a plain
  # `cmake --install` into /usr/local), so the entry is written then.
  set(OCKLAB_DESKTOP_OUT ${CMAKE_BINARY_DIR}/packaging/ocklab.desktop)
  install(CODE "
    set(desktop_prefix \"\${CMAKE_INSTALL_PREFIX}\")
    file(READ \"${CMAKE_CURRENT_LIST_DIR}/ocklab.desktop\" desktop)
    if(NOT desktop_prefix STREQUAL \"/usr\")
      string(REPLACE \"Path=/usr/${OCKLAB_LESSON_INSTALL_DIR}\"
             \"Path=\${desktop_prefix}/${OCKLAB_LESSON_INSTALL_DIR}\" desktop \"\${desktop}\")
      string(REPLACE \"Exec=ocklab\" \"Exec=\${desktop_prefix}/${CMAKE_INSTALL_BINDIR}/ocklab\"
             desktop \"\${desktop}\")
    endif()
    file(WRITE \"${OCKLAB_DESKTOP_OUT}\" \"\${desktop}\")
  ")
  install(FILES ${OCKLAB_DESKTOP_OUT} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
endif()

set(CPACK_PACKAGE_NAME ocklab)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "ocklab")
set(OCKLAB_PACKAGE_MAINTAINER "ocklab maintainers <maintainers@users.noreply.c-seed-cf709a67.example>"
  CACHE STRING "Maintainer field of the Debian package")
set(CPACK_PACKAGE_CONTACT "${OCKLAB_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
  "Laboratory work «Исследование характеристик ОЦК» (PCM primary digital channel)")
set(CPACK_PACKAGE_DESCRIPTION
  "A teaching program for the laboratory work «Исследование характеристик ОЦК»:
an 18-page lesson with pictures on the primary digital channel of PCM
transmission, experiments that follow one test signal through sampling,
quantization, coding, the line and the receiver, and a scored 15-question test.
Includes ocklab-lint, which checks a lesson folder a teacher has edited.")
set(CPACK_PACKAGE_INSTALL_DIRECTORY ocklab)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The Qt libraries are found by dpkg-shlibdeps; the platform plugins are loaded
# at run time, so no library names them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins")
# A Wayland session gets Qt's native platform plugin with it; without it the
# lab runs through XWayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")

include(CPack)
