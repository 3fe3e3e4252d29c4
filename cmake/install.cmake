# What `cmake --install` puts where: the three programs, the start-up picture in the
# data folder they look in, a menu entry for each edition, the icon in the hicolor
# theme's sizes and the manual page. CPack makes a .deb of the same.
include(GNUInstallDirs)

set(edition_programs ${PAYCALC_EDITIONS})
list(TRANSFORM edition_programs PREPEND paycalc_)
install(TARGETS ${edition_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_BINARY_DIR}/apps/LOGO.PIC DESTINATION ${CMAKE_INSTALL_DATADIR}/paycalc)

# What each edition is for, in English and in Thai: a clerk picks the entry by it.
set(edition_comment_a "Yearly pay and income tax on the pay-step ladder, for staff who pay into the fund")
set(edition_comment_b "As edition A, with the fund under its other name and a longer fund total")
set(edition_comment_c "Yearly pay and income tax on the pay-step ladder, for staff who do not pay into the fund")
set(edition_comment_th_a "คำนวณเงินเดือนทั้งปีและภาษีเงินได้ตามบัญชีขั้นเงินเดือน สำหรับผู้ที่ส่งเงินสะสมเข้ากองทุน")
set(edition_comment_th_b "เหมือนรุ่น A แต่ใช้ชื่อกองทุนอีกแบบหนึ่ง และแสดงยอดรวมกองทุนได้หลายหลักกว่า")
set(edition_comment_th_c "คำนวณเงินเดือนทั้งปีและภาษีเงินได้ตามบัญชีขั้นเงินเดือน สำหรับผู้ที่ไม่ได้ส่งเงินสะสมเข้ากองทุน")
foreach(EDITION IN LISTS PAYCALC_EDITIONS)
  string(TOUPPER ${EDITION} EDITION_LETTER)
  set(EDITION_COMMENT "${edition_comment_${EDITION}}")
  set(EDITION_COMMENT_TH "${edition_comment_th_${EDITION}}")
  if(NOT EDITION_COMMENT)
    set(EDITION_COMMENT "Yearly pay and income tax on the pay-step ladder (edition ${EDITION_LETTER})")
    set(EDITION_COMMENT_TH "${EDITION_COMMENT}")
  endif()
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

# One page for the three programs; each program's own name leads to it. Manual
# pages and the changelog are installed compressed, as a distribution keeps them
# (gzip -n: no name or time inside, so the same sources give the same bytes).
set(doc_dir ${PROJECT_BINARY_DIR}/doc)
file(MAKE_DIRECTORY ${doc_dir})
set(compressed_docs "")
function(paycalc_gzip source target)
  add_custom_command(OUTPUT ${target} COMMAND gzip -9nc ${source} > ${target} DEPENDS ${source} VERBATIM)
endfunction()
paycalc_gzip(${PROJECT_SOURCE_DIR}/docs/paycalc.1 ${doc_dir}/paycalc.1.gz)
list(APPEND compressed_docs ${doc_dir}/paycalc.1.gz)
foreach(edition IN LISTS PAYCALC_EDITIONS)
  file(WRITE ${doc_dir}/paycalc_${edition}.1 ".so man1/paycalc.1\n")
  paycalc_gzip(${doc_dir}/paycalc_${edition}.1 ${doc_dir}/paycalc_${edition}.1.gz)
  list(APPEND compressed_docs ${doc_dir}/paycalc_${edition}.1.gz)
endforeach()
paycalc_gzip(${PROJECT_SOURCE_DIR}/assets/debian/changelog ${doc_dir}/changelog.gz)
list(APPEND compressed_docs ${doc_dir}/changelog.gz)
add_custom_target(compressed_docs ALL DEPENDS ${compressed_docs})
install(FILES ${doc_dir}/paycalc.1.gz ${doc_dir}/paycalc_a.1.gz ${doc_dir}/paycalc_b.1.gz ${doc_dir}/paycalc_c.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${PROJECT_SOURCE_DIR}/assets/debian/copyright ${doc_dir}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/paycalc)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME paycalc)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Keyboard-driven pay and income-tax calculator (editions A, B and C)")
# The extended description; CPack puts the summary above it and indents each line.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A calculator of the yearly pay and income tax of employees on the graded
pay-step ladder (grades 1 to 11). The clerk types a person's grade, monthly
pay, allowance, family status, dependants and deductions; the program projects
the year's pay, works out the yearly tax sheet, shows it full screen with its
own Thai bitmap font and keyboard layout, and prints it as a page (PDF, a
printer device or the print spooler).

Edition A is for staff who pay into the fund, edition B is the same with the
fund under its other name, edition C is for staff who do not pay into it.
A --batch mode computes the sheets of a whole staff list from a CSV file.")
# Who answers for the package; a setting, so that a distributor puts their own.
set(PAYCALC_MAINTAINER "Pay and tax calculator team <paycalc@example.org>"
    CACHE STRING "The maintainer named in the .deb (name <address>)")
set(CPACK_PACKAGE_CONTACT "${PAYCALC_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${PAYCALC_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
