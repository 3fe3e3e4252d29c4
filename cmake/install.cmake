# What `cmake --install` puts where: the three programs, the start-up picture in the
# data folder they look in, a menu entry for each edition, the icon in the hicolor
# theme's sizes and the manual page. CPack makes a .deb of the same.
include(GNUInstallDirs)

install(TARGETS paycalc_a paycalc_b paycalc_c RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_BINARY_DIR}/apps/LOGO.PIC DESTINATION ${CMAKE_INSTALL_DATADIR}/paycalc)

set(edition_comment_a "Yearly pay and income tax on the pay-step ladder, with the fund contribution")
set(edition_comment_b "Yearly pay and income tax on the pay-step ladder, with the fund contribution (edition B wording)")
set(edition_comment_c "Yearly pay and income tax on the pay-step ladder, without the fund contribution")
foreach(EDITION a b c)
  string(TOUPPER ${EDITION} EDITION_LETTER)
  set(EDITION_COMMENT "${edition_comment_${EDITION}}")
  configure_file(${PROJECT_SOURCE_DIR}/assets/desktop/paycalc.desktop.in ${PROJECT_BINARY_DIR}/desktop/paycalc-${EDITION}.desktop @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/desktop/paycalc-${EDITION}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
endforeach()

# The icon, drawn from the start-up picture's art at build time.
set(icon_sizes 16 22 24 32 48 64 128 256)
set(icon_dir ${PROJECT_BINARY_DIR}/icons)
set(icon_files "")
foreach(size IN LISTS icon_sizes)
  list(APPEND icon_files ${icon_dir}/${size}x${size}/apps/paycalc.png)
endforeach()
add_custom_command(
  OUTPUT ${icon_files}
  COMMAND make_icons ${PROJECT_SOURCE_DIR}/assets/logo.txt ${icon_dir} ${icon_sizes}
  DEPENDS make_icons ${PROJECT_SOURCE_DIR}/assets/logo.txt
  COMMENT "Drawing the desktop icon from assets/logo.txt"
  VERBATIM)
add_custom_target(desktop_icons ALL DEPENDS ${icon_files})
target_link_libraries(make_icons PRIVATE paycalc_picture_encode)
install(DIRECTORY ${icon_dir}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor)

# One page for the three programs; each program's own name leads to it.
install(FILES ${PROJECT_SOURCE_DIR}/docs/paycalc.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
foreach(edition a b c)
  file(WRITE ${PROJECT_BINARY_DIR}/desktop/paycalc_${edition}.1 ".so man1/paycalc.1\n")
  install(FILES ${PROJECT_BINARY_DIR}/desktop/paycalc_${edition}.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endforeach()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME paycalc)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Keyboard-driven pay and income-tax calculator (editions A, B and C)")
set(CPACK_PACKAGE_CONTACT "Pay and tax calculator developers <paycalc@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
